// Boxes of drawn geometry from entity values.
#include "DrawPassGeometry.h"

#include "kw/PlaneGeometry.h"

#include <algorithm>
#include <cmath>

namespace quadrel {

namespace {

struct Extent {
    PickBox box{0, 0, 0, 0};
    bool any = false;

    void Add(double x, double y) {
        if (!any) {
            box = {x, y, x, y};
            any = true;
            return;
        }
        box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x), std::max(box.y1, y)};
    }
    // The whole circle: a conservative box for any arc of it.
    void AddCircle(double cx, double cy, double radius) {
        radius = std::fabs(radius);
        Add(cx - radius, cy - radius);
        Add(cx + radius, cy + radius);
    }
};

std::size_t Count(double value, std::size_t capacity) {
    if (!(value >= 1.0))
        return 0;
    return static_cast<std::size_t>(std::min(value, static_cast<double>(capacity)));
}

} // namespace

bool DrawnBox(unsigned type, unsigned count, ValueBuffers& v, PickBox& box) {
    Extent extent;
    const std::size_t n = std::min<std::size_t>(count, v.capacity);
    switch (type) {
    case 1: // LINE
        for (std::size_t i = 0; i < n; ++i) {
            extent.Add(v.a(0)[i], v.a(1)[i]);
            extent.Add(v.a(3)[i], v.a(4)[i]);
        }
        break;
    case 2: // ARC
    case 3: // CIRCLE
        for (std::size_t i = 0; i < n; ++i)
            extent.AddCircle(v.a(0)[i], v.a(1)[i], v.a(6)[i]);
        break;
    case 4: // POINT
        for (std::size_t i = 0; i < n; ++i)
            extent.Add(v.a(0)[i], v.a(1)[i]);
        break;
    case 5: // ELLIPSE: within the circle of its major radius
        for (std::size_t i = 0; i < n; ++i)
            extent.AddCircle(v.a(0)[i], v.a(1)[i], std::hypot(v.a(3)[i], v.a(4)[i]));
        break;
    case 6: // LWPOLYLINE
    case 7: // POLYLINE: a bulged segment stays within the circle its arc lies on
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t next = i + 1 < n ? i + 1 : 0;
            extent.Add(v.a(0)[i], v.a(1)[i]);
            if (n < 2)
                continue;
            // The drawing takes its arc from the same function, so a segment it draws straight needs
            // no more than its vertices.
            const auto arc = kw::ArcOfBulge({v.a(0)[i], v.a(1)[i]}, {v.a(0)[next], v.a(1)[next]}, v.a(3)[i]);
            if (arc)
                extent.AddCircle(arc->centre.x, arc->centre.y, arc->radius);
        }
        break;
    case 8: { // SPLINE: drawn as a plain B-spline, it stays within its control points' hull
        const std::size_t controls = Count(v.a(5)[0], v.capacity);
        for (std::size_t i = 0; i < controls; ++i)
            extent.Add(v.a(6)[i], v.a(7)[i]);
        break;
    }
    default:
        return false;
    }
    if (!extent.any || !std::isfinite(extent.box.x0) || !std::isfinite(extent.box.y0) ||
        !std::isfinite(extent.box.x1) || !std::isfinite(extent.box.y1))
        return false;
    box = extent.box;
    return true;
}

} // namespace quadrel
