// Plane geometry of {x, y, bulge} paths: segment arcs, lengths, areas, containment, reversal.
#pragma once

#include <kw/Cam.h>

#include <cmath>
#include <cstddef>

namespace kw::cam {

struct Point {
    double x = 0.0;
    double y = 0.0;
};

inline Point VertexPoint(const kw::offset::PolylineVertex& vertex) {
    return {vertex.x, vertex.y};
}

// Drawing coordinates stay far from where the squares could overflow, so the plain root serves; it is
// several times quicker than hypot.
inline double Distance(Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

// True when the bulge may make an arc: not 0, and a number (ArcOfChord decides the rest).
inline bool IsArcBulge(double bulge) {
    return bulge != 0.0 && std::isfinite(bulge);
}

// The circle a bulged segment runs on; false where the segment is straight. It answers no arc exactly
// where kw::ArcOfBulge (kw/PlaneGeometry.h) answers none, so the drawing, its explode, extents and
// offset and the program all take the same segments as straight: ends that coincide, a radius above
// kw::kLargestBulgeRadiusPerChord chords, a centre or radius that is not a finite number.
// It keeps its own algebraic form (the centre from the chord's middle, no trigonometry) because the
// export asks it about 90 times per part: it takes about 40 ns where ArcOfBulge takes 155, and with
// ArcOfBulge the sheet benchmark (bench_cam_export) ran 7 % (10 000 parts) to 18 % (1 000) slower.
// Its centre also differs from ArcOfBulge's in the last bits (neither is the nearer one in general),
// which moves the written I or J of about one arc in 370 by one unit of the last decimal.
// The straight ones are told apart inline: most segments of most contours are straight.
bool ArcOfChord(Point start, Point end, double bulge, Point& centre, double& radius);
inline bool SegmentArc(Point start, Point end, double bulge, Point& centre, double& radius) {
    return IsArcBulge(bulge) && ArcOfChord(start, end, bulge, centre, radius);
}

// Number of segments: n for a closed path of n vertices, n - 1 for an open one.
inline std::size_t SegmentCount(const Path& path) {
    const std::size_t n = path.vertices.size();
    if (n < 2)
        return 0;
    return path.closed ? n : n - 1;
}
// The end of segment i.
inline Point SegmentEnd(const Path& path, std::size_t segment) {
    return VertexPoint(path.vertices[segment + 1 < path.vertices.size() ? segment + 1 : 0]);
}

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
