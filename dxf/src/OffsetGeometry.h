// Geometry of path segments by travel fraction (0 at the travel start, 1 at the travel end): points,
// pieces between two fractions, the points where two segments meet, and the distance between two
// segments. Used by the offset to cut its path at every meeting and to measure the clearance.
#pragma once

#include "kw/OffsetPath.h"

#include <cmath>
#include <vector>

namespace kw::offset {

struct PathPoint {
    double x = 0.0;
    double y = 0.0;
};

// Counter-clockwise sweep of an arc from A to B in degrees, in [0, 360).
double ArcSweep(const NORMAL_PARAM& arc);
// The arc cases of the functions below; the straight cases, which the cutting and the clearance test
// take for almost every piece, are inline.
PathPoint ArcPointAtFraction(const NORMAL_PARAM& arc, double fraction);
NORMAL_PARAM ArcPiece(const NORMAL_PARAM& arc, double from, double to);
double ArcLength(const NORMAL_PARAM& arc);

inline PathPoint PointAtFraction(const NORMAL_PARAM& segment, double fraction) {
    if (segment.radius > 0.0)
        return ArcPointAtFraction(segment, fraction);
    if (fraction == 0.0)
        return {segment.f1, segment.f2};
    if (fraction == 1.0)
        return {segment.f3, segment.f4};
    return {segment.f1 + fraction * (segment.f3 - segment.f1),
            segment.f2 + fraction * (segment.f4 - segment.f2)};
}

// The part of a segment between two travel fractions, travelled the same way.
inline NORMAL_PARAM SegmentPiece(const NORMAL_PARAM& segment, double from, double to) {
    if (segment.radius > 0.0)
        return ArcPiece(segment, from, to);
    NORMAL_PARAM piece = segment;
    if (from == 0.0 && to == 1.0)
        return piece;
    const PathPoint a = PointAtFraction(segment, from);
    const PathPoint b = PointAtFraction(segment, to);
    piece.f1 = a.x;
    piece.f2 = a.y;
    piece.f3 = b.x;
    piece.f4 = b.y;
    return piece;
}

inline double SegmentLength(const NORMAL_PARAM& segment) {
    if (segment.radius > 0.0)
        return ArcLength(segment);
    const double dx = segment.f3 - segment.f1;
    const double dy = segment.f4 - segment.f2;
    return std::sqrt(dx * dx + dy * dy);
}

// A point where two segments meet: its travel fraction on each, both within [0, 1].
struct Meeting {
    double first = 0.0;
    double second = 0.0;
};

// The points where the two segments meet within the length tolerance, segment ends included:
// crossings, touching points, and the ends of stretches where they overlap (at most four).
int FindMeetings(const NORMAL_PARAM& one, const NORMAL_PARAM& two, double tolerance, Meeting meetings[4]);
// Travel fractions on `segment` where it meets a full circle.
void FindCircleMeetings(const NORMAL_PARAM& segment, double centerX, double centerY, double radius,
                        double tolerance, std::vector<double>& fractions);

// SetJoin without its first test: the two are joined also where their ends lie closer than the gap
// that counts as joined.
void JoinAtCrossing(unsigned int& keepFirst, unsigned int& keepSecond, NORMAL_PARAM& first,
                    NORMAL_PARAM& second);

// The smallest distance from a point to any point of the segment.
double PointDistance(PathPoint p, const NORMAL_PARAM& segment);
// The smallest distance between any point of one segment and any point of the other.
double SegmentDistance(const NORMAL_PARAM& one, const NORMAL_PARAM& two);

} // namespace kw::offset
