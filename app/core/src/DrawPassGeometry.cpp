// Boxes of drawn geometry from entity values.
#include "DrawPassGeometry.h"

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
            const double bulge = v.a(3)[i];
            extent.Add(v.a(0)[i], v.a(1)[i]);
            if (bulge != 0.0 && n > 1) {
                const double chord = std::hypot(v.a(0)[next] - v.a(0)[i], v.a(1)[next] - v.a(1)[i]);
                const double radius = chord * (1.0 + bulge * bulge) / (4.0 * std::fabs(bulge));
                const double mx = (v.a(0)[i] + v.a(0)[next]) / 2.0, my = (v.a(1)[i] + v.a(1)[next]) / 2.0;
                // The arc lies within the radius of its centre, which is within one radius of the chord's
                // middle.
                extent.AddCircle(mx, my, 2.0 * radius);
            }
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
