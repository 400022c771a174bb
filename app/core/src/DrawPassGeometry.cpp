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

bool Finite(const PickBox& box) {
    return std::isfinite(box.x0) && std::isfinite(box.y0) && std::isfinite(box.x1) && std::isfinite(box.y1);
}

PickBox BoxOfTwo(double x0, double y0, double x1, double y1) {
    return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

bool Meets(const PickBox& a, const PickBox& b) {
    return a.x0 <= b.x1 && a.x1 >= b.x0 && a.y0 <= b.y1 && a.y1 >= b.y0;
}

// The part of the segment from p to q within the box, as parameters from 0 (p) to 1 (q); false when
// none of it is.
bool ClipSegment(kw::PlanePoint p, kw::PlanePoint q, const PickBox& within, double& t0, double& t1) {
    t0 = 0.0;
    t1 = 1.0;
    const double d[2] = {q.x - p.x, q.y - p.y};
    const double low[2] = {within.x0 - p.x, within.y0 - p.y};
    const double high[2] = {within.x1 - p.x, within.y1 - p.y};
    for (int axis = 0; axis < 2; ++axis) {
        if (d[axis] == 0.0) {
            if (low[axis] > 0.0 || high[axis] < 0.0)
                return false;
            continue;
        }
        double enter = low[axis] / d[axis], leave = high[axis] / d[axis];
        if (enter > leave)
            std::swap(enter, leave);
        t0 = std::max(t0, enter);
        t1 = std::min(t1, leave);
    }
    return t0 <= t1;
}

// The pieces of one polyline segment (or line) from p to q that lie within a box. Straight, the part
// within it, cut so that no piece's box is larger than pieceLength both ways (a diagonal becomes a row
// of small boxes, an axis-parallel segment stays one thin box). Bulged, the box of its arc: drawn as
// chords of the arc, it stays within the arc's convex hull, which up to a half circle lies within the
// chord's box grown by the arc's height, and past a half circle within the whole circle.
bool AddSegment(kw::PlanePoint p, kw::PlanePoint q, double bulge, double pieceLength, const PickBox& within,
                std::size_t maxBoxes, std::vector<PickBox>& boxes) {
    if (const auto arc = kw::ArcOfBulge(p, q, bulge)) {
        const double radius = std::fabs(arc->radius);
        PickBox box{arc->centre.x - radius, arc->centre.y - radius, arc->centre.x + radius,
                    arc->centre.y + radius};
        if (std::fabs(bulge) <= 1.0) {
            const double height = std::fabs(bulge) * std::hypot(q.x - p.x, q.y - p.y) / 2.0;
            const PickBox chord = BoxOfTwo(p.x, p.y, q.x, q.y);
            box = {chord.x0 - height, chord.y0 - height, chord.x1 + height, chord.y1 + height};
        }
        if (Meets(box, within))
            boxes.push_back(box);
        return boxes.size() <= maxBoxes;
    }
    double t0 = 0, t1 = 1;
    if (!ClipSegment(p, q, within, t0, t1))
        return true;
    const kw::PlanePoint a{p.x + (q.x - p.x) * t0, p.y + (q.y - p.y) * t0};
    const kw::PlanePoint b{p.x + (q.x - p.x) * t1, p.y + (q.y - p.y) * t1};
    const double pieces = std::ceil(std::min(std::fabs(b.x - a.x), std::fabs(b.y - a.y)) / pieceLength);
    if (!(pieces <= static_cast<double>(maxBoxes - std::min(maxBoxes, boxes.size()))))
        return false;
    const int n = std::max(1, static_cast<int>(pieces));
    kw::PlanePoint from = a;
    for (int i = 1; i <= n; ++i) {
        const double t = static_cast<double>(i) / n;
        const kw::PlanePoint to = i == n ? b : kw::PlanePoint{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        boxes.push_back(BoxOfTwo(from.x, from.y, to.x, to.y));
        from = to;
    }
    return boxes.size() <= maxBoxes;
}

} // namespace

bool StrokeBoxes(unsigned type, unsigned count, const kw::ValueBuffers& v, double pieceLength,
                 const PickBox& within, std::size_t maxBoxes, std::vector<PickBox>& boxes) {
    boxes.clear();
    if (!(pieceLength > 0) || !std::isfinite(pieceLength))
        return false;
    const std::size_t n = std::min<std::size_t>(count, v.Capacity());
    bool ok = true;
    if (type == kw::kTypeLine) {
        using V = kw::LineValues;
        for (std::size_t i = 0; i < n && ok; ++i)
            ok = AddSegment({v.a(V::kStartX)[i], v.a(V::kStartY)[i]}, {v.a(V::kEndX)[i], v.a(V::kEndY)[i]},
                            0.0, pieceLength, within, maxBoxes, boxes);
    } else if (type == kw::kTypeLWPolyLine || type == kw::kTypePolyLine) {
        // Closed or not, the segment back to the first vertex is counted, as DrawnBox does.
        const double* x = v.a(kw::PolylineValues::kX);
        const double* y = v.a(kw::PolylineValues::kY);
        const double* bulges = v.a(kw::PolylineValues::kBulge);
        for (std::size_t i = 0; i < n && ok; ++i) {
            const std::size_t next = i + 1 < n ? i + 1 : 0;
            ok = AddSegment({x[i], y[i]}, {x[next], y[next]}, n < 2 ? 0.0 : bulges[i], pieceLength, within,
                            maxBoxes, boxes);
        }
    } else {
        return false;
    }
    ok = ok && std::all_of(boxes.begin(), boxes.end(), Finite);
    if (!ok)
        boxes.clear();
    return ok;
}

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
