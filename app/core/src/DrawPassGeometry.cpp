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

} // namespace

bool DrawnBox(unsigned type, unsigned count, const kw::ValueBuffers& v, PickBox& box) {
    Extent extent;
    const std::size_t n = std::min<std::size_t>(count, v.Capacity());
    switch (type) {
    case kw::kTypeLine: {
        using V = kw::LineValues;
        for (std::size_t i = 0; i < n; ++i) {
            extent.Add(v.a(V::kStartX)[i], v.a(V::kStartY)[i]);
            extent.Add(v.a(V::kEndX)[i], v.a(V::kEndY)[i]);
        }
        break;
    }
    case kw::kTypeArc:
    case kw::kTypeCircle: {
        using V = kw::ArcValues;
        for (std::size_t i = 0; i < n; ++i)
            extent.AddCircle(v.a(V::kCentreX)[i], v.a(V::kCentreY)[i], v.a(V::kRadius)[i]);
        break;
    }
    case kw::kTypePoint: {
        using V = kw::PointValues;
        for (std::size_t i = 0; i < n; ++i)
            extent.Add(v.a(V::kX)[i], v.a(V::kY)[i]);
        break;
    }
    case kw::kTypeEllipse: { // within the circle of its major radius
        using V = kw::EllipseValues;
        for (std::size_t i = 0; i < n; ++i)
            extent.AddCircle(v.a(V::kCentreX)[i], v.a(V::kCentreY)[i],
                             std::hypot(v.a(V::kMajorX)[i], v.a(V::kMajorY)[i]));
        break;
    }
    case kw::kTypeLWPolyLine:
    case kw::kTypePolyLine: { // a bulged segment stays within the circle its arc lies on
        const double* x = v.a(kw::PolylineValues::kX);
        const double* y = v.a(kw::PolylineValues::kY);
        const double* bulges = v.a(kw::PolylineValues::kBulge);
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t next = i + 1 < n ? i + 1 : 0;
            extent.Add(x[i], y[i]);
            if (n < 2)
                continue;
            // The drawing takes its arc from the same function, so a segment it draws straight needs
            // no more than its vertices.
            const auto arc = kw::ArcOfBulge({x[i], y[i]}, {x[next], y[next]}, bulges[i]);
            if (arc)
                extent.AddCircle(arc->centre.x, arc->centre.y, arc->radius);
        }
        break;
    }
    case kw::kTypeSpline: { // drawn as a plain B-spline, it stays within its control points' hull
        using V = kw::SplineValues;
        const std::size_t controls =
            std::min<std::size_t>(kw::CountOfValue(v.a(V::kControlCount)[0]), v.Capacity());
        for (std::size_t i = 0; i < controls; ++i)
            extent.Add(v.a(V::kControlX)[i], v.a(V::kControlY)[i]);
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
