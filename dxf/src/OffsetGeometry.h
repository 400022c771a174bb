// Geometry of path segments by travel fraction (0 at the travel start, 1 at the travel end): points,
// pieces between two fractions, the points where two segments meet, and the distance between two
// segments. Used by the offset to cut its path at every meeting and to measure the clearance.
#pragma once

#include "kw/OffsetPath.h"

#include <vector>

namespace kw::offset {

struct PathPoint {
    double x = 0.0;
    double y = 0.0;
};

// Counter-clockwise sweep of an arc from A to B in degrees, in [0, 360).
double ArcSweep(const NORMAL_PARAM& arc);
PathPoint PointAtFraction(const NORMAL_PARAM& segment, double fraction);
// The part of a segment between two travel fractions, travelled the same way.
NORMAL_PARAM SegmentPiece(const NORMAL_PARAM& segment, double from, double to);
double SegmentLength(const NORMAL_PARAM& segment);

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
