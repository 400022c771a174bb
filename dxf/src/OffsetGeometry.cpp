// Segment geometry by travel fraction: points, pieces, meetings of two segments and their distance.
#include "OffsetGeometry.h"
#include "kw/PlaneGeometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kw::offset {

namespace {

// The radius decides how the other fields are read: f1 to f4 are start and end coordinates of a
// straight segment, but centre and two angles in degrees of an arc.
bool IsStraight(const NORMAL_PARAM& segment) {
    return segment.radius <= 0.0;
}

double Length(double dx, double dy) {
    return std::sqrt(dx * dx + dy * dy);
}

double Distance(PathPoint a, PathPoint b) {
    return Length(b.x - a.x, b.y - a.y);
}

PathPoint Start(const NORMAL_PARAM& line) {
    return {line.f1, line.f2};
}

PathPoint Center(const NORMAL_PARAM& arc) {
    return {arc.f1, arc.f2};
}

PathPoint ArcPointAt(const NORMAL_PARAM& arc, double degrees) {
    const double radians = degrees / kDegreesPerRadian;
    return {arc.f1 + arc.radius * std::cos(radians), arc.f2 + arc.radius * std::sin(radians)};
}

// Brings an angle into one turn from 0; fmod keeps the sign of its input, so -90 stays -90 until
// the turn is added and gives 270.
double Normalized(double degrees) {
    double value = std::fmod(degrees, 360.0);
    if (value < 0.0)
        value += 360.0;
    return value;
}

// Travel fraction of the point of an arc's circle at the given angle. Angles outside the sweep are
// counted from the nearer end, so that they come out below 0 or above 1.
double ArcFraction(const NORMAL_PARAM& arc, double sweep, double degrees) {
    // Travel starts at f3 when sense is positive and at f4 otherwise, so the angle is measured
    // from that end in the direction of travel.
    double along = arc.sense > 0.0 ? Normalized(degrees - arc.f3) : Normalized(arc.f4 - degrees);
    // The uncovered part of the circle is split in the middle. For an arc from 0 to 90 degrees
    // with positive sense the limit is 225: an angle of 100 gives 1.11, just past the end, while
    // 350 becomes -10 and gives -0.11, just before the start.
    if (along > sweep + 0.5 * (360.0 - sweep))
        along -= 360.0;
    // An arc without sweep has a single point: its own angle gives 0, and any other gives 2, which
    // lies beyond the slack of a short tolerance.
    return sweep > 0.0 ? along / sweep : (std::fabs(along) == 0.0 ? 0.0 : 2.0);
}

// Fraction of the foot of the perpendicular from p, not limited to 0 to 1. It says nothing of how
// far p lies beside the line; callers that need this must measure it.
double LineFraction(const NORMAL_PARAM& line, PathPoint p) {
    const double dx = line.f3 - line.f1;
    const double dy = line.f4 - line.f2;
    const double lengthSquared = dx * dx + dy * dy;
    if (lengthSquared == 0.0)
        return 0.0;
    return ((p.x - line.f1) * dx + (p.y - line.f2) * dy) / lengthSquared;
}

// The fraction of a point on the segment's line or circle; false when it lies beyond the segment by
// more than the tolerance. Fractions just beyond an end are moved onto it.
bool FractionWithin(const NORMAL_PARAM& segment, PathPoint p, double tolerance, double& fraction) {
    if (IsStraight(segment)) {
        const double length = SegmentLength(segment);
        fraction = LineFraction(segment, p);
        // The tolerance is a length and has to be turned into a share of the segment: 0.01 on a
        // length of 10 allows fractions from -0.001 to 1.001.
        const double slack = length > 0.0 ? tolerance / length : 0.0;
        if (length == 0.0)
            fraction = 0.0;
        // Written as a negated range so that a fraction that is not a number is turned away too.
        if (!(fraction >= -slack && fraction <= 1.0 + slack))
            return false;
    } else {
        const double sweep = ArcSweep(segment);
        fraction = ArcFraction(segment, sweep, kw::AngleDegrees({segment.f1, segment.f2}, {p.x, p.y}));
        const double arcLength = segment.radius * sweep / kDegreesPerRadian;
        const double slack = arcLength > 0.0 ? tolerance / arcLength : 0.0;
        if (!(fraction >= -slack && fraction <= 1.0 + slack))
            return false;
    }
    // Moving the fraction onto exactly 0 or 1 matters later: ArcPointAtFraction and ArcPiece
    // compare with these values to return an arc's end angle unrounded.
    fraction = std::clamp(fraction, 0.0, 1.0);
    return true;
}

// Crossings of the unbounded line or full circles, at most two. Whether they lie on the segments
// is left to FractionWithin.
struct Candidates {
    PathPoint points[2];
    int count = 0;
};

// Crossings of the full line through a straight segment with a full circle.
Candidates LineCircle(const NORMAL_PARAM& line, PathPoint center, double radius, double tolerance) {
    Candidates result;
    const double vx = line.f3 - line.f1;
    const double vy = line.f4 - line.f2;
    const double lengthSquared = vx * vx + vy * vy;
    // A segment without length is a point, which meets the circle only when it lies on it within
    // the tolerance. Leaving here also keeps the divisions below from dividing by zero.
    if (lengthSquared == 0.0) {
        if (std::fabs(Distance(Start(line), center) - radius) <= tolerance)
            result.points[result.count++] = Start(line);
        return result;
    }
    const double foot = ((center.x - line.f1) * vx + (center.y - line.f2) * vy) / lengthSquared;
    const PathPoint footPoint = {line.f1 + foot * vx, line.f2 + foot * vy};
    const double height = Distance(footPoint, center);
    if (height > radius + tolerance)
        return result;
    // Within the tolerance of touching, the foot stands for both crossings. This also ensures that
    // height is below radius for the square root that follows, given a tolerance of 0 or more.
    if (std::fabs(height - radius) <= tolerance) {
        result.points[result.count++] = footPoint;
        return result;
    }
    // Half the chord as a fraction of the segment's length, since vx and vy are not unit vectors.
    // For a line from (0, 0) to (10, 0) and a circle of radius 5 about (5, 3), height is 3 and
    // half is 0.4, so the crossings are at x = 1 and x = 9.
    const double half = std::sqrt((radius - height) * (radius + height)) / std::sqrt(lengthSquared);
    result.points[result.count++] = {footPoint.x - half * vx, footPoint.y - half * vy};
    result.points[result.count++] = {footPoint.x + half * vx, footPoint.y + half * vy};
    return result;
}

// Measured from the smaller circle's centre, with the differences of squares written as products:
// the squares of a nearly straight arc's radius (1e5 and more) would round off the half chord.
Candidates CircleCircle(PathPoint c1, double r1, PathPoint c2, double r2, double tolerance) {
    Candidates result;
    if (r2 < r1) {
        std::swap(c1, c2);
        std::swap(r1, r2);
    }
    const double dx = c2.x - c1.x;
    const double dy = c2.y - c1.y;
    const double between = Length(dx, dy);
    // No crossing when the centres coincide, when the circles lie too far apart, or when one lies
    // inside the other. The first test also protects the division by between.
    if (between == 0.0 || between > r1 + r2 + tolerance || between < std::fabs(r1 - r2) - tolerance)
        return result;
    // Distance from the smaller circle's centre to the chord both circles share. Radii 3 and 4
    // with centres 5 apart give (1 * 9 + 9) / 10 = 1.8, then halfSquared = 1.2 * 4.8 = 5.76 and a
    // half chord of 2.4.
    const double along = ((between - r2) * (between + r2) + r1 * r1) / (2.0 * between);
    const double halfSquared = (r1 - along) * (r1 + along);
    const double ux = dx / between;
    const double uy = dy / between;
    const PathPoint base = {c1.x + along * ux, c1.y + along * uy};
    // Circles that just touch, or miss each other within the tolerance, can give a slightly
    // negative value here. They get a single point, and the square root below sees positive values
    // only.
    if (halfSquared <= tolerance * tolerance) {
        result.points[result.count++] = base;
        return result;
    }
    const double half = std::sqrt(halfSquared);
    result.points[result.count++] = {base.x - half * uy, base.y + half * ux};
    result.points[result.count++] = {base.x + half * uy, base.y - half * ux};
    return result;
}

// Keeps a candidate only when both segments cover it. The fractions follow the order of one and
// two, whichever of them is the arc, and the limit of 4 is the size of the callers' array.
void AddMeeting(const NORMAL_PARAM& one, const NORMAL_PARAM& two, PathPoint p, double tolerance,
                Meeting meetings[4], int& count) {
    if (count >= 4)
        return;
    Meeting m;
    if (FractionWithin(one, p, tolerance, m.first) && FractionWithin(two, p, tolerance, m.second))
        meetings[count++] = m;
}

// The fraction of a point lying on the segment within the tolerance.
bool FractionOn(const NORMAL_PARAM& segment, PathPoint p, double tolerance, double& fraction) {
    // The fraction alone would accept a point far to the side of the segment, so the distance to
    // the point at that fraction is checked as well.
    return FractionWithin(segment, p, tolerance, fraction) &&
           Distance(p, PointAtFraction(segment, fraction)) <= tolerance;
}

// The ends of each segment that lie on the other: the meetings of two segments on one line or circle.
void AddEndsOnEachOther(const NORMAL_PARAM& one, const NORMAL_PARAM& two, double tolerance,
                        Meeting meetings[4], int& count) {
    // For lines along X from 0 to 10 and from 5 to 15 the result is (0.5, 0) and (1, 0.5), the two
    // ends of the shared stretch. Segments that merely touch end to end are found by both loops,
    // so the same meeting can appear twice.
    for (double end : {0.0, 1.0}) {
        Meeting m{0.0, end};
        if (count < 4 && FractionOn(one, PointAtFraction(two, end), tolerance, m.first))
            meetings[count++] = m;
    }
    for (double end : {0.0, 1.0}) {
        Meeting m{end, 0.0};
        if (count < 4 && FractionOn(two, PointAtFraction(one, end), tolerance, m.second))
            meetings[count++] = m;
    }
}

int LineLineMeetings(const NORMAL_PARAM& one, const NORMAL_PARAM& two, double tolerance,
                     Meeting meetings[4]) {
    int count = 0;
    const double d1x = one.f3 - one.f1;
    const double d1y = one.f4 - one.f2;
    const double d2x = two.f3 - two.f1;
    const double d2y = two.f4 - two.f2;
    const double l1 = Length(d1x, d1y);
    const double l2 = Length(d2x, d2y);
    const double cross = d1x * d2y - d1y * d2x;
    // The cross product is l1 * l2 times the sine of the angle between the lines, so scaling the
    // limit by both lengths makes this a test of the angle alone, whatever the segments' size.
    if (l1 > 0.0 && l2 > 0.0 && std::fabs(cross) > 1e-12 * l1 * l2) {
        const double wx = two.f1 - one.f1;
        const double wy = two.f2 - one.f2;
        // Solves for both fractions at once. A line from (0, 0) to (10, 0) and one from (4, -2) to
        // (4, 6) have cross = 80, t = 32 / 80 = 0.4 and u = 20 / 80 = 0.25, which is the point (4,
        // 0) on either.
        const double t = (wx * d2y - wy * d2x) / cross;
        const double u = (wx * d1y - wy * d1x) / cross;
        const double slack1 = tolerance / l1;
        const double slack2 = tolerance / l2;
        if (t >= -slack1 && t <= 1.0 + slack1 && u >= -slack2 && u <= 1.0 + slack2)
            meetings[count++] = {std::clamp(t, 0.0, 1.0), std::clamp(u, 0.0, 1.0)};
        return count;
    }
    // Parallel, or a segment without length: they meet where an end of one lies on the other.
    AddEndsOnEachOther(one, two, tolerance, meetings, count);
    return count;
}

} // namespace

// Counter-clockwise angle from f3 to f4 whatever the sense of travel: 350 to 10 gives 20. Whole
// turns come out as 0, so a sweep stays below 360.
double ArcSweep(const NORMAL_PARAM& arc) {
    return Normalized(arc.f4 - arc.f3);
}

double ArcLength(const NORMAL_PARAM& arc) {
    return arc.radius * ArcSweep(arc) / kDegreesPerRadian;
}

// At fraction 1 the stored end angle is used as it is, because adding the sweep could round it or
// go past a turn: from 350 to 10 the sum would be 370. Neighbouring segments that share an end
// thus keep meeting there.
PathPoint ArcPointAtFraction(const NORMAL_PARAM& segment, double fraction) {
    const double sweep = ArcSweep(segment);
    if (segment.sense > 0.0)
        return ArcPointAt(segment, fraction == 1.0 ? segment.f4 : segment.f3 + fraction * sweep);
    return ArcPointAt(segment, fraction == 1.0 ? segment.f3 : segment.f4 - fraction * sweep);
}

// Cuts a piece by travel fractions and keeps the sense, so with a negative sense `from` sets f4
// and `to` sets f3. An arc of 0 to 90 travelled backwards, cut from 0 to 0.5, becomes 45 to 90.
// Angles may go past 360; ArcSweep brings their difference back into one turn.
NORMAL_PARAM ArcPiece(const NORMAL_PARAM& segment, double from, double to) {
    NORMAL_PARAM piece = segment;
    if (from == 0.0 && to == 1.0)
        return piece;
    const double sweep = ArcSweep(segment);
    if (segment.sense > 0.0) {
        piece.f3 = segment.f3 + from * sweep;
        piece.f4 = to == 1.0 ? segment.f4 : segment.f3 + to * sweep;
    } else {
        piece.f4 = segment.f4 - from * sweep;
        piece.f3 = to == 1.0 ? segment.f3 : segment.f4 - to * sweep;
    }
    return piece;
}

// Writes up to four meetings and returns their number; `first` is always the fraction on one and
// `second` that on two. They come in no promised order of travel.
int FindMeetings(const NORMAL_PARAM& one, const NORMAL_PARAM& two, double tolerance, Meeting meetings[4]) {
    const bool straightOne = IsStraight(one);
    const bool straightTwo = IsStraight(two);
    if (straightOne && straightTwo)
        return LineLineMeetings(one, two, tolerance, meetings);
    int count = 0;
    if (straightOne != straightTwo) {
        const NORMAL_PARAM& line = straightOne ? one : two;
        const NORMAL_PARAM& arc = straightOne ? two : one;
        const Candidates points = LineCircle(line, Center(arc), arc.radius, tolerance);
        for (int k = 0; k < points.count; ++k)
            AddMeeting(one, two, points.points[k], tolerance, meetings, count);
        return count;
    }
    // Two arcs of the same circle have no separate crossings to solve for, and CircleCircle finds
    // none for equal centres. They meet along a stretch, which is reported by the ends that lie on
    // the other arc.
    if (Distance(Center(one), Center(two)) <= tolerance && std::fabs(one.radius - two.radius) <= tolerance) {
        AddEndsOnEachOther(one, two, tolerance, meetings, count);
        return count;
    }
    const Candidates points = CircleCircle(Center(one), one.radius, Center(two), two.radius, tolerance);
    for (int k = 0; k < points.count; ++k)
        AddMeeting(one, two, points.points[k], tolerance, meetings, count);
    return count;
}

// Treats the given circle as a full one and checks only the segment's extent. Fractions are
// appended to what the vector already holds, neither sorted nor cleared.
void FindCircleMeetings(const NORMAL_PARAM& segment, double centerX, double centerY, double radius,
                        double tolerance, std::vector<double>& fractions) {
    const PathPoint center = {centerX, centerY};
    const Candidates points = IsStraight(segment)
                                  ? LineCircle(segment, center, radius, tolerance)
                                  : CircleCircle(Center(segment), segment.radius, center, radius, tolerance);
    for (int k = 0; k < points.count; ++k) {
        double fraction = 0.0;
        if (FractionWithin(segment, points.points[k], tolerance, fraction))
            fractions.push_back(fraction);
    }
}

// Limits the foot on a straight segment to its ends. On an arc, a point in a direction the arc
// covers is measured along the radius, so 8 from the centre of a radius of 5 gives 3; in other
// directions the nearer end counts.
double PointDistance(PathPoint p, const NORMAL_PARAM& segment) {
    if (IsStraight(segment)) {
        const double t = std::clamp(LineFraction(segment, p), 0.0, 1.0);
        return Distance(p, PointAtFraction(segment, t));
    }
    const double sweep = ArcSweep(segment);
    const double fraction =
        ArcFraction(segment, sweep, kw::AngleDegrees({segment.f1, segment.f2}, {p.x, p.y}));
    if (fraction >= 0.0 && fraction <= 1.0)
        return std::fabs(Distance(p, Center(segment)) - segment.radius);
    return std::min(Distance(p, PointAtFraction(segment, 0.0)), Distance(p, PointAtFraction(segment, 1.0)));
}

namespace {

// Distance to `other` from the points of an arc in the direction of `toward` and opposite to it,
// where the arc covers them: where two curves come nearest inside both, the line between the two
// points passes through the arc's centre.
double RadialDistance(const NORMAL_PARAM& arc, PathPoint toward, const NORMAL_PARAM& other) {
    // Stays infinite when the arc covers neither direction, so that the callers' minimum passes
    // over it.
    double nearest = INFINITY;
    const double sweep = ArcSweep(arc);
    const double angle = kw::AngleDegrees({arc.f1, arc.f2}, {toward.x, toward.y});
    // Both directions are needed because the nearest stretch may lie on the far side of the
    // centre, as with a small arc inside a larger one. ArcFraction brings angles past 360 back
    // into one turn.
    for (double degrees : {angle, angle + 180.0}) {
        const double fraction = ArcFraction(arc, sweep, degrees);
        if (fraction >= 0.0 && fraction <= 1.0)
            nearest = std::min(nearest, PointDistance(ArcPointAt(arc, degrees), other));
    }
    return nearest;
}

} // namespace

// Segments that meet are 0 apart. Otherwise the smallest distance lies at an end of one of them or
// at a place inside both where the joining line is square to both; the ends are measured first,
// and the inner places only where an arc is involved.
double SegmentDistance(const NORMAL_PARAM& one, const NORMAL_PARAM& two) {
    Meeting meetings[4];
    if (FindMeetings(one, two, 0.0, meetings) > 0)
        return 0.0;
    double nearest = std::min(
        {PointDistance(PointAtFraction(one, 0.0), two), PointDistance(PointAtFraction(one, 1.0), two),
         PointDistance(PointAtFraction(two, 0.0), one), PointDistance(PointAtFraction(two, 1.0), one)});
    const bool straightOne = IsStraight(one);
    const bool straightTwo = IsStraight(two);
    // Two straight segments that do not meet are always nearest at an end of one of them, so the
    // four distances above are enough.
    if (straightOne && straightTwo)
        return nearest;
    if (straightOne != straightTwo) {
        const NORMAL_PARAM& line = straightOne ? one : two;
        const NORMAL_PARAM& arc = straightOne ? two : one;
        // The inner place nearest to an arc lies on the perpendicular from its centre to the line.
        // The foot is kept on the segment, as the line beyond it does not count.
        const double foot = std::clamp(LineFraction(line, Center(arc)), 0.0, 1.0);
        return std::min(nearest, RadialDistance(arc, PointAtFraction(line, foot), line));
    }
    // The joining line of two arcs runs through both centres, so each arc is tried in the
    // direction of the other's centre and opposite to it.
    nearest = std::min(nearest, RadialDistance(one, Center(two), two));
    return std::min(nearest, RadialDistance(two, Center(one), one));
}

} // namespace kw::offset
