#include "PathGeometry.h"

#include "kw/PlaneGeometry.h"

#include <algorithm>
#include <cmath>

namespace kw::cam {

bool ArcOfChord(Point start, Point end, double bulge, Point& centre, double& radius) {
    const double chord = Distance(start, end);
    if (chord == 0.0 || !(std::fabs(1.0 / bulge + bulge) / 4.0 <= kw::kLargestBulgeRadiusPerChord))
        return false;
    // The centre lies on the chord's perpendicular bisector, at (1/b - b)/4 chord lengths to the left
    // of the travel for a positive (counter-clockwise) bulge.
    const double offset = (1.0 / bulge - bulge) / 4.0;
    centre = {(start.x + end.x) / 2.0 - offset * (end.y - start.y),
              (start.y + end.y) / 2.0 + offset * (end.x - start.x)};
    radius = chord * (1.0 + bulge * bulge) / (4.0 * std::fabs(bulge));
    return std::isfinite(centre.x) && std::isfinite(centre.y) && std::isfinite(radius);
}

double SegmentLength(Point start, Point end, double bulge) {
    Point centre;
    double radius;
    if (!SegmentArc(start, end, bulge, centre, radius))
        return Distance(start, end);
    return radius * 4.0 * std::atan(std::fabs(bulge));
}

double PathLength(const Path& path) {
    double length = 0.0;
    for (std::size_t i = 0; i < SegmentCount(path); ++i)
        length += SegmentLength(VertexPoint(path.vertices[i]), SegmentEnd(path, i), path.vertices[i].bulge);
    return length;
}

double SignedArea(const Path& path) {
    double area = 0.0;
    for (std::size_t i = 0; i < SegmentCount(path); ++i) {
        const Point a = VertexPoint(path.vertices[i]);
        const Point b = SegmentEnd(path, i);
        area += (a.x * b.y - b.x * a.y) / 2.0;
        Point centre;
        double radius;
        const double bulge = path.vertices[i].bulge;
        if (SegmentArc(a, b, bulge, centre, radius)) {
            // The circular segment between chord and arc, on the bulge's side.
            const double sweep = 4.0 * std::atan(std::fabs(bulge));
            area += std::copysign(radius * radius * (sweep - std::sin(sweep)) / 2.0, bulge);
        }
    }
    return area;
}

namespace {

// True when a ray from point toward +x crosses the straight segment a-b (half-open in y).
bool RayCrosses(Point a, Point b, Point point) {
    if ((a.y > point.y) == (b.y > point.y))
        return false;
    const double x = a.x + (point.y - a.y) * (b.x - a.x) / (b.y - a.y);
    return x > point.x;
}

// True when point lies between the chord a-b and its arc.
bool InCircularSegment(Point a, Point b, double bulge, Point point) {
    Point centre;
    double radius;
    if (!SegmentArc(a, b, bulge, centre, radius) || Distance(centre, point) >= radius)
        return false;
    // On the bulge's side of the chord: right of the travel for a positive (counter-clockwise) bulge.
    const double cross = (b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x);
    return bulge > 0 ? cross < 0 : cross > 0;
}

} // namespace

bool Contains(const Path& path, Point point) {
    bool inside = false;
    for (std::size_t i = 0; i < SegmentCount(path); ++i) {
        const Point a = VertexPoint(path.vertices[i]);
        const Point b = SegmentEnd(path, i);
        if (RayCrosses(a, b, point))
            inside = !inside;
        if (InCircularSegment(a, b, path.vertices[i].bulge, point))
            inside = !inside;
    }
    return inside;
}

Point SegmentMidpoint(const Path& path, std::size_t segment) {
    const Point a = VertexPoint(path.vertices[segment]);
    const Point b = SegmentEnd(path, segment);
    const double bulge = path.vertices[segment].bulge;
    Point mid{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
    Point centre;
    double radius;
    if (!SegmentArc(a, b, bulge, centre, radius))
        return mid;
    // The sagitta is bulge * chord / 2, to the right of the travel for a positive bulge.
    return {mid.x + bulge * (b.y - a.y) / 2.0, mid.y - bulge * (b.x - a.x) / 2.0};
}

Point SegmentStartDirection(const Path& path, std::size_t segment) {
    const Point a = VertexPoint(path.vertices[segment]);
    const Point b = SegmentEnd(path, segment);
    const double length = Distance(a, b);
    if (length == 0.0)
        return {1.0, 0.0};
    const Point chord{(b.x - a.x) / length, (b.y - a.y) / length};
    const double bulge = path.vertices[segment].bulge;
    Point centre;
    double radius;
    if (!SegmentArc(a, b, bulge, centre, radius))
        return chord;
    // The tangent leaves the chord by half the sweep, clockwise of it for a positive bulge.
    const double turn = -2.0 * std::atan(bulge);
    return {chord.x * std::cos(turn) - chord.y * std::sin(turn),
            chord.x * std::sin(turn) + chord.y * std::cos(turn)};
}

Box PathBox(const Path& path) {
    Box box{path.vertices[0].x, path.vertices[0].y, path.vertices[0].x, path.vertices[0].y};
    auto add = [&](Point point) {
        box.x0 = std::min(box.x0, point.x);
        box.y0 = std::min(box.y0, point.y);
        box.x1 = std::max(box.x1, point.x);
        box.y1 = std::max(box.y1, point.y);
    };
    for (const auto& vertex : path.vertices)
        add(VertexPoint(vertex));
    for (std::size_t i = 0; i < SegmentCount(path); ++i) {
        const Point a = VertexPoint(path.vertices[i]);
        const Point b = SegmentEnd(path, i);
        const double bulge = path.vertices[i].bulge;
        Point centre;
        double radius;
        if (!SegmentArc(a, b, bulge, centre, radius))
            continue;
        // Each quadrant point of the circle that the arc passes: it lies on the arc when it lies on
        // the bulge's side of the chord.
        const Point quadrants[4] = {{centre.x + radius, centre.y},
                                    {centre.x, centre.y + radius},
                                    {centre.x - radius, centre.y},
                                    {centre.x, centre.y - radius}};
        for (Point quadrant : quadrants) {
            const double cross = (b.x - a.x) * (quadrant.y - a.y) - (b.y - a.y) * (quadrant.x - a.x);
            if (bulge > 0 ? cross < 0 : cross > 0)
                add(quadrant);
        }
    }
    return box;
}

Path Reversed(const Path& path) {
    Path reversed;
    reversed.closed = path.closed;
    const std::size_t n = path.vertices.size();
    reversed.vertices.resize(n);
    for (std::size_t j = 0; j < n; ++j) {
        const auto& vertex = path.vertices[n - 1 - j];
        reversed.vertices[j] = {vertex.x, vertex.y, 0.0};
    }
    // Segment j of the reversed path is segment n - 2 - j of the source run backward (for a closed
    // path the wrap-around segment n - 1 becomes the last one).
    for (std::size_t j = 0; j + 1 < n; ++j)
        reversed.vertices[j].bulge = -path.vertices[n - 2 - j].bulge;
    if (path.closed && n > 0)
        reversed.vertices[n - 1].bulge = -path.vertices[n - 1].bulge;
    return reversed;
}

Path StartedAt(const Path& path, std::size_t first) {
    Path started = path;
    std::rotate(started.vertices.begin(), started.vertices.begin() + static_cast<std::ptrdiff_t>(first),
                started.vertices.end());
    return started;
}

} // namespace kw::cam
