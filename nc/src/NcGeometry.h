// Plane geometry of the NC reader, shared by both dialects: coordinate words, the arc through three
// points and the extents of a counter-clockwise arc.
#pragma once

#include "kw/PlaneGeometry.h"

namespace kw::nc {

using Point = kw::PlanePoint;

struct Box {
    double minX, minY, maxX, maxY;
};

// An arc as stored: counter-clockwise from startAngle to endAngle (degrees) about centre.
struct StoredArc {
    Point centre;
    double radius = 0.0;
    double startAngle = 0.0;
    double endAngle = 0.0;
};

// The value a coordinate word gives an axis that stood at start: the word's value in absolute mode,
// start plus it in incremental mode, start where the word is missing.
inline double Coordinate(bool given, double value, double start, bool absolute) {
    if (!given)
        return start;
    return absolute ? value : start + value;
}

// The arc from start through pass to end as stored, and whether it runs clockwise (the path turns
// right at the pass point). False when the three points lie on one line or the centre is not a
// finite number.
bool ThreePointArc(Point start, Point pass, Point end, StoredArc& arc, bool& clockwise);

// The box of a counter-clockwise arc from startAngle to endAngle (degrees) about centre: its end
// points and every multiple of 90 degrees strictly between them; equal angles count as a full turn.
Box ArcBox(Point centre, double radius, double startAngle, double endAngle);

} // namespace kw::nc
