// Plane geometry of {x, y, bulge} paths: segment arcs, lengths, areas, containment, reversal.
#pragma once

#include <kw/Cam.h>

#include <cstddef>

namespace kw::cam {

struct Point {
    double x = 0.0;
    double y = 0.0;
};

// Bulges below this are straight: their arc's centre would lie beyond any drawing.
constexpr double kStraightBulge = 1e-12;

// The circle a bulged segment runs on; false for a straight segment (or one whose ends coincide).
bool SegmentArc(Point start, Point end, double bulge, Point& centre, double& radius);

inline Point VertexPoint(const kw::offset::PolylineVertex& vertex) {
    return {vertex.x, vertex.y};
}
double Distance(Point a, Point b);

// Number of segments: n for a closed path of n vertices, n - 1 for an open one.
std::size_t SegmentCount(const Path& path);
// The end of segment i.
Point SegmentEnd(const Path& path, std::size_t segment);

double SegmentLength(Point start, Point end, double bulge);
double PathLength(const Path& path);
// Enclosed area of a closed path, positive when it runs counter-clockwise.
double SignedArea(const Path& path);
// True when point lies inside the closed path (even-odd rule, arcs exact).
bool Contains(const Path& path, Point point);
// The midpoint of segment i, on its arc for a bulged one.
Point SegmentMidpoint(const Path& path, std::size_t segment);
// Travel direction (unit) at the start of segment i.
Point SegmentStartDirection(const Path& path, std::size_t segment);

struct Box {
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    bool Holds(Point point) const { return point.x >= x0 && point.x <= x1 && point.y >= y0 && point.y <= y1; }
};
// The smallest box around the path, arcs included.
Box PathBox(const Path& path);

// The same path travelled the other way.
Path Reversed(const Path& path);
// A closed path started at vertex first.
Path StartedAt(const Path& path, std::size_t first);

} // namespace kw::cam
