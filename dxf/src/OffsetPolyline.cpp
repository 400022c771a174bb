// Offset of a polyline with bulges: segment records from the vertices, the side from the segment
// nearest the pick point, every segment moved by the signed distance, neighbours joined or rounded.
#include "CutterCompensationIndex.h"
#include "OffsetCorners.h"
#include "OffsetGeometry.h"
#include "OffsetWorkingMemory.h"
#include "kw/OffsetPath.h"
#include "kw/PlaneGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace kw::offset {

namespace {

// An arc shrunk to less than this fraction of its radius and the distance has vanished; shrunk
// through its centre to less than that, it gives nothing for its neighbours to meet. Left out, a
// small arc still moves its neighbours' meeting: at 1e-5 a fillet shrunk to 7.8e-6 let them meet
// 3.2e-6 nearer the fillet than the distance.
constexpr double kVanishedRadius = 1e-9;
// Below this gap, relative to the largest coordinate of the outline's vertices (or the distance, when
// larger), two segment ends count as joined: 1e-5 at 10 000.
constexpr double kJoinedGap = 1e-9;
constexpr double kInitialNearest = 9999999999.0;
// Relative size of the sine (and of the offset) below which two straight segments lie on one line.
constexpr double kCollinear = 1e-12;

// A segment of the path being joined, with the direction its straight offset had when it was made:
// a join can leave a straight segment without length, and its line is still needed for the next
// join (the shoulder beside a tooth exactly twice the distance wide, for one).
// An arc shrunk through its centre (radius below the distance, offset toward the centre) is kept
// reflected: the points at the distance from its points on the far side of the centre, an arc of
// radius distance - radius whose travel runs against the source arc's.
struct PathSegment {
    NORMAL_PARAM segment;
    double directionX = 0.0;
    double directionY = 0.0;
    bool reflected = false;
    // The index of the source segment it came from.
    std::size_t source = 0;
};

// Faster than std::hypot; the coordinates of drawings are far from overflow.
double Length(double dx, double dy) {
    return std::sqrt(dx * dx + dy * dy);
}

bool IsStraight(const NORMAL_PARAM& segment) {
    return segment.radius <= 0.0;
}

double Distance(double x1, double y1, double x2, double y2) {
    return Length(x2 - x1, y2 - y1);
}

void TravelPoint(double& x, double& y, const NORMAL_PARAM& segment, unsigned int which) {
    GetStartEndPoint(x, y, segment.f1, segment.f2, segment.f3, segment.f4, segment.radius, segment.sense,
                     which);
}

double Gap(const NORMAL_PARAM& first, const NORMAL_PARAM& second) {
    double endX = 0.0;
    double endY = 0.0;
    double startX = 0.0;
    double startY = 0.0;
    TravelPoint(endX, endY, first, 1);
    TravelPoint(startX, startY, second, 0);
    return Distance(endX, endY, startX, startY);
}

// The point of a segment nearest the pick point: its distance, and which travel end it is (0 the
// start, 1 the end, -1 a point inside). On a straight segment it is the foot of the perpendicular
// from the pick point when that falls inside the segment. It must be the true nearest point: the
// side comes from the nearest segment, and a point merely close to it (say, one found along X
// alone) lets a small outline take the side from the wrong segment and offset away from the pick.
struct NearestPoint {
    double distance = kInitialNearest;
    int end = -1;
};

NearestPoint NearestOf(const NORMAL_PARAM& segment, double pickX, double pickY) {
    if (IsStraight(segment)) {
        const double dx = segment.f3 - segment.f1;
        const double dy = segment.f4 - segment.f2;
        const double fraction = ((pickX - segment.f1) * dx + (pickY - segment.f2) * dy) / (dx * dx + dy * dy);
        if (fraction > 0.0 && fraction < 1.0)
            return {Distance(segment.f1 + fraction * dx, segment.f2 + fraction * dy, pickX, pickY), -1};
    } else {
        const double pickAngle = kw::AngleDegrees({segment.f1, segment.f2}, {pickX, pickY});
        unsigned int inside = 0;
        GetInArc(inside, segment.f3, segment.f4, pickAngle);
        if (inside == 1) {
            const double radians = pickAngle / kDegreesPerRadian;
            return {Distance(segment.f1 + segment.radius * std::cos(radians),
                             segment.f2 + segment.radius * std::sin(radians), pickX, pickY),
                    -1};
        }
    }
    double startX = 0.0;
    double startY = 0.0;
    double endX = 0.0;
    double endY = 0.0;
    TravelPoint(startX, startY, segment, 0);
    TravelPoint(endX, endY, segment, 1);
    const double toStart = Distance(startX, startY, pickX, pickY);
    const double toEnd = Distance(endX, endY, pickX, pickY);
    return toStart <= toEnd ? NearestPoint{toStart, 0} : NearestPoint{toEnd, 1};
}

// The unit normal to the right of the travel of a source segment at its travel start or end.
void RightNormal(const NORMAL_PARAM& segment, unsigned int which, double& x, double& y) {
    if (IsStraight(segment)) {
        const double dx = segment.f3 - segment.f1;
        const double dy = segment.f4 - segment.f2;
        const double length = Length(dx, dy);
        x = dy / length;
        y = -dx / length;
        return;
    }
    // Right of a counter-clockwise travel is away from the centre.
    double px = 0.0;
    double py = 0.0;
    TravelPoint(px, py, segment, which);
    x = segment.sense * (px - segment.f1) / segment.radius;
    y = segment.sense * (py - segment.f2) / segment.radius;
}

// +1 or -1 times the sense of the segment nearest the pick point: the sign of the distance that
// moves the path toward the pick point, positive meaning right of the travel. Where the nearest
// point is a vertex between two segments, either segment alone may put the pick on either side
// (outside a corner that turns by more than 90 degrees, the pick can lie behind the line of one
// of its sides): the side is that of the sum of both segments' normals there, the same whichever
// way the path runs.
double GetSideOfPick(const SegmentPath& source, bool pathClosed, double pickX, double pickY) {
    NearestPoint nearest;
    std::size_t nearestIndex = 0;
    for (std::size_t k = 0; k < source.size(); ++k) {
        const NearestPoint candidate = NearestOf(source[k], pickX, pickY);
        if (candidate.distance < nearest.distance) {
            nearest = candidate;
            nearestIndex = k;
        }
    }
    const std::size_t count = source.size();
    const bool hasNeighbour =
        nearest.end >= 0 && count >= 2 &&
        (pathClosed || (nearest.end == 0 ? nearestIndex > 0 : nearestIndex + 1 < count));
    if (hasNeighbour) {
        const std::size_t before = nearest.end == 0 ? (nearestIndex + count - 1) % count : nearestIndex;
        const std::size_t after = nearest.end == 0 ? nearestIndex : (nearestIndex + 1) % count;
        double vertexX = 0.0;
        double vertexY = 0.0;
        TravelPoint(vertexX, vertexY, source[nearestIndex], static_cast<unsigned int>(nearest.end));
        double n1x = 0.0;
        double n1y = 0.0;
        double n2x = 0.0;
        double n2y = 0.0;
        RightNormal(source[before], 1, n1x, n1y);
        RightNormal(source[after], 0, n2x, n2y);
        const double side = (pickX - vertexX) * (n1x + n2x) + (pickY - vertexY) * (n1y + n2y);
        if (side != 0.0 && std::isfinite(side))
            return side > 0.0 ? 1.0 : -1.0;
    }
    double direction = 1.0;
    const NORMAL_PARAM& segment = source[nearestIndex];
    if (IsStraight(segment))
        ModifyOffset_GetDirection_LINE(direction, segment.f1, segment.f2, 0.0, segment.f3, segment.f4, 0.0,
                                       pickX, pickY, 0.0);
    else
        ModifyOffset_GetDirection_ARC(direction, segment.f1, segment.f2, 0.0, segment.f3, segment.f4,
                                      segment.radius, pickX, pickY, 0.0);
    return direction * segment.sense;
}

// Moves a segment by d to the right of its travel; false for an arc that vanishes.
bool Shift(NORMAL_PARAM segment, double d, PathSegment& path) {
    path.reflected = false;
    if (IsStraight(segment)) {
        const double dx = segment.f3 - segment.f1;
        const double dy = segment.f4 - segment.f2;
        const double length = Length(dx, dy);
        const double moveX = d * dy / length;
        const double moveY = -d * dx / length;
        segment.f1 += moveX;
        segment.f2 += moveY;
        segment.f3 += moveX;
        segment.f4 += moveY;
        path.directionX = dx / length;
        path.directionY = dy / length;
    } else {
        const double radius = segment.radius + segment.sense * d;
        const double vanished = kVanishedRadius * (segment.radius + std::fabs(d));
        if (radius > vanished) {
            segment.radius = radius;
        } else if (-radius > vanished) {
            // Its points may come nearer other points of the arc than the distance, where nothing of
            // the path meets it: its pieces are measured one by one.
            segment.radius = -radius;
            const double turn = segment.f3 >= 0.0 ? -180.0 : 180.0;
            segment.f3 += turn;
            segment.f4 += turn;
            segment.flag = kUnsureSegment;
            path.reflected = true;
        } else {
            return false;
        }
    }
    path.segment = segment;
    return true;
}

// The source segment a shifted one came from.
NORMAL_PARAM Unshifted(const PathSegment& path, double d) {
    NORMAL_PARAM source = path.segment;
    if (IsStraight(source)) {
        source.f1 -= d * path.directionY;
        source.f2 += d * path.directionX;
        source.f3 -= d * path.directionY;
        source.f4 += d * path.directionX;
    } else if (path.reflected) {
        source.radius = -source.radius - source.sense * d;
        const double turn = source.f3 >= 0.0 ? -180.0 : 180.0;
        source.f3 += turn;
        source.f4 += turn;
    } else {
        source.radius -= source.sense * d;
    }
    return source;
}

// Moves every segment by d to the right of its travel; arcs that vanish are left out.
void GetShiftedSegments(const SegmentPath& source, double d, std::vector<PathSegment>& shifted) {
    shifted.reserve(source.size());
    PathSegment path;
    for (std::size_t k = 0; k < source.size(); ++k)
        if (Shift(source[k], d, path)) {
            path.source = k;
            shifted.push_back(path);
        }
}

// Tangent direction of the source segment at its travel end (which = 1) or travel start (which = 0).
void Tangent(const PathSegment& path, unsigned int which, double& x, double& y) {
    const NORMAL_PARAM& s = path.segment;
    if (IsStraight(s)) {
        x = path.directionX;
        y = path.directionY;
        return;
    }
    const bool atB = (which == 1) == (s.sense > 0.0);
    const double radians = (atB ? s.f4 : s.f3) / kDegreesPerRadian;
    const double sense = path.reflected ? -s.sense : s.sense;
    x = -sense * std::sin(radians);
    y = sense * std::cos(radians);
}

// A corner is convex on the side of the offset when the travel turns toward the other side there:
// the offsets of its two segments move apart and need a rounding arc between them.
bool IsConvexCorner(const PathSegment& first, const PathSegment& second, double d) {
    double t1x = 0.0;
    double t1y = 0.0;
    double t2x = 0.0;
    double t2y = 0.0;
    Tangent(first, 1, t1x, t1y);
    Tangent(second, 0, t2x, t2y);
    const double cross = t1x * t2y - t1y * t2x;
    if (std::fabs(cross) <= kCollinear)
        return t1x * t2x + t1y * t2y < 0.0;
    return cross * d > 0.0;
}

// An arc of the given radius about (centerX, centerY) from `from` to `to`, counter-clockwise for a
// right-hand offset (d > 0) and clockwise for a left-hand one: the way the offset turns round a
// convex corner.
NORMAL_PARAM RoundingArc(double centerX, double centerY, double radius, double fromX, double fromY,
                         double toX, double toY, double d) {
    const double a1 = kw::AngleDegrees({centerX, centerY}, {fromX, fromY});
    const double a2 = kw::AngleDegrees({centerX, centerY}, {toX, toY});
    NORMAL_PARAM arc;
    arc.f1 = centerX;
    arc.f2 = centerY;
    arc.radius = radius;
    arc.f3 = d > 0.0 ? a1 : a2;
    arc.f4 = d > 0.0 ? a2 : a1;
    arc.sense = d > 0.0 ? 1.0 : -1.0;
    return arc;
}

// The source corner between two shifted segments whose joint ends are still where the shift put
// them: the unshifted end of the arc among them, or of the first straight segment.
void SourceCorner(const PathSegment& first, const PathSegment& second, double d, double& x, double& y) {
    if (IsStraight(first.segment) && !IsStraight(second.segment))
        TravelPoint(x, y, Unshifted(second, d), 0);
    else
        TravelPoint(x, y, Unshifted(first, d), 1);
}

// A straight connector runs nearer the source than the distance, also where it meets nothing of the
// path: its pieces are measured one by one.
NORMAL_PARAM Connector(const NORMAL_PARAM& first, const NORMAL_PARAM& second) {
    NORMAL_PARAM line;
    TravelPoint(line.f1, line.f2, first, 1);
    TravelPoint(line.f3, line.f4, second, 0);
    line.flag = kUnsureSegment;
    return line;
}

// What goes between two segments whose offsets do not meet: a rounding arc about the source corner
// when the corner is convex and both ends keep the distance from it, else a straight connector.
// A connector runs closer to the source than the distance; the crossing removal throws it away with
// whatever else of the path comes too close.
NORMAL_PARAM Bridge(const PathSegment& first, const PathSegment& second, double d, double joinedGap) {
    double cornerX = 0.0;
    double cornerY = 0.0;
    double endX = 0.0;
    double endY = 0.0;
    double startX = 0.0;
    double startY = 0.0;
    TravelPoint(endX, endY, first.segment, 1);
    TravelPoint(startX, startY, second.segment, 0);
    const double distance = std::fabs(d);
    SourceCorner(first, second, d, cornerX, cornerY);
    if (IsConvexCorner(first, second, d) &&
        std::fabs(Distance(endX, endY, cornerX, cornerY) - distance) < joinedGap &&
        std::fabs(Distance(startX, startY, cornerX, cornerY) - distance) < joinedGap)
        return RoundingArc(cornerX, cornerY, distance, endX, endY, startX, startY, d);
    return Connector(first.segment, second.segment);
}

// Two straight segments: both run on to the crossing of their lines (a convex corner) or are cut
// back to it (a concave one), unless that would put the first one's end behind its start or the
// second one's start past its end.
bool JoinStraight(PathSegment& first, PathSegment& second) {
    const double cross = first.directionX * second.directionY - first.directionY * second.directionX;
    if (std::fabs(cross) <= kCollinear)
        return false;
    NORMAL_PARAM& a = first.segment;
    NORMAL_PARAM& b = second.segment;
    const double wx = b.f1 - a.f1;
    const double wy = b.f2 - a.f2;
    const double t = (wx * second.directionY - wy * second.directionX) / cross;
    const double u = (wx * first.directionY - wy * first.directionX) / cross;
    if (t < 0.0 || u > Length(b.f3 - b.f1, b.f4 - b.f2))
        return false;
    a.f3 = a.f1 + t * first.directionX;
    a.f4 = a.f2 + t * first.directionY;
    b.f1 = a.f3;
    b.f2 = a.f4;
    return true;
}

// An arc whose joint end moved stays the same arc, shortened or run on: its moved end did not pass
// its other end.
bool ArcKeepsItsCourse(const NORMAL_PARAM& before, const NORMAL_PARAM& after, unsigned int movedEnd) {
    if (IsStraight(before))
        return true;
    double x = 0.0;
    double y = 0.0;
    TravelPoint(x, y, after, movedEnd);
    const double sweep = std::fmod(std::fmod(before.f4 - before.f3, 360.0) + 360.0, 360.0);
    const double angle = kw::AngleDegrees({before.f1, before.f2}, {x, y});
    double along = before.sense > 0.0 ? angle - before.f3 : before.f4 - angle;
    along = std::fmod(std::fmod(along, 360.0) + 360.0, 360.0);
    if (along > sweep + 0.5 * (360.0 - sweep))
        along -= 360.0;
    return movedEnd == 1 ? along > 0.0 : along < sweep;
}

// A segment and an arc, or two arcs, at a corner that is not convex: both are cut back to the
// crossing of their lines or circles nearest the joint, unless that undoes one of them.
bool JoinWithArc(PathSegment& first, PathSegment& second) {
    NORMAL_PARAM a = first.segment;
    NORMAL_PARAM b = second.segment;
    unsigned int keepFirst = 1;
    unsigned int keepSecond = 1;
    JoinAtCrossing(keepFirst, keepSecond, a, b);
    if (keepFirst == 0 || keepSecond == 0 || !ArcKeepsItsCourse(first.segment, a, 1) ||
        !ArcKeepsItsCourse(second.segment, b, 0))
        return false;
    first.segment = a;
    second.segment = b;
    return true;
}

// Joins the travel end of first to the travel start of second; what has to go between them when
// they cannot be joined is returned in bridge. Apart says that something of the source between them
// was left out (an arc that vanished); ends closer than joinedGap are joined.
bool Join(PathSegment& first, PathSegment& second, double d, bool apart, double joinedGap,
          NORMAL_PARAM& bridge) {
    // Neighbours in the source whose shifted ends lie this close meet there (a side and its tangent
    // fillet). Segments with something left out between them have their ends from two vertices, close
    // only where that something shrank to about nothing (a fillet just smaller than the distance):
    // they still meet where their offsets cross, and their ends would lie nearer the fillet than the
    // distance.
    const double gap = Gap(first.segment, second.segment);
    if (gap <= joinedGap && !(apart && gap > 0.0))
        return false;
    // Two straight segments meeting at a convex corner run on to the crossing of their lines (a
    // mitre). Where an arc meets a convex corner, the ends lie at the distance from the corner and
    // the points between them nearest the corner are the offset: the rounding arc about the corner.
    // Running the arc on to the crossing of its circle would put the path beyond the distance (and
    // which crossing is "on" depended on whether its other end was joined first, so that the outline
    // run the other way got the other join).
    const bool straight = IsStraight(first.segment) && IsStraight(second.segment);
    const bool roundAlways = !straight && IsConvexCorner(first, second, d);
    if (!roundAlways && (straight ? JoinStraight(first, second) : JoinWithArc(first, second)))
        return false;
    if (gap <= joinedGap)
        return false;
    bridge = Bridge(first, second, d, joinedGap);
    return true;
}

// A run from a shifted end on to the meeting point goes on along the travel: a straight run keeps the
// segment's direction, an arc run turns less than half a circle. A join that cut a segment back
// instead leaves no run.
bool RunsOn(const NORMAL_PARAM& run, const PathSegment& shifted) {
    if (IsStraight(run))
        return (run.f3 - run.f1) * shifted.directionX + (run.f4 - run.f2) * shifted.directionY >= 0.0;
    return ArcSweep(run) <= 180.0;
}

} // namespace

NORMAL_PARAM GetChordSegment(double x1, double y1, double x2, double y2, double bulge) {
    NORMAL_PARAM segment;
    const auto arc = ArcOfBulge({x1, y1}, {x2, y2}, bulge);
    if (!arc) {
        segment.f1 = x1;
        segment.f2 = y1;
        segment.f3 = x2;
        segment.f4 = y2;
        return segment;
    }
    segment.f1 = arc->centre.x;
    segment.f2 = arc->centre.y;
    segment.f3 = arc->startAngle;
    segment.f4 = arc->endAngle;
    segment.radius = arc->radius;
    segment.sense = arc->clockwise ? -1.0 : 1.0;
    return segment;
}

bool IsOnePoint(double x1, double y1, double x2, double y2) {
    constexpr double kRounding = 1e-12;
    const double size = std::max({1.0, std::fabs(x1), std::fabs(y1), std::fabs(x2), std::fabs(y2)});
    return std::fabs(x2 - x1) <= kRounding * size && std::fabs(y2 - y1) <= kRounding * size;
}

namespace {

// The segment records of a polyline into segments (see GetPolylineSegments).
void GetPolylineSegments(const std::vector<PolylineVertex>& vertices, bool closedFlag, bool& pathClosed,
                         SegmentPath& segments) {
    segments.clear();
    pathClosed = false;
    if (vertices.size() < 2)
        return;
    segments.reserve(vertices.size() + 1);
    // Vertices without finite coordinates describe no place and are left out; a bulge that is not a
    // finite number describes no arc, so its segment is straight.
    PolylineVertex first;
    PolylineVertex previous;
    std::size_t walked = 0;
    auto addSegment = [&segments](const PolylineVertex& from, const PolylineVertex& to) {
        // A segment without length has no direction to offset along, so it adds nothing to the path.
        if (!IsOnePoint(from.x, from.y, to.x, to.y))
            segments.push_back(GetChordSegment(from.x, from.y, to.x, to.y, from.bulge));
    };
    for (const PolylineVertex& v : vertices) {
        if (!(std::isfinite(v.x) && std::isfinite(v.y)))
            continue;
        const PolylineVertex vertex{v.x, v.y, std::isfinite(v.bulge) ? v.bulge : 0.0};
        if (walked++ == 0)
            first = vertex;
        else
            addSegment(previous, vertex);
        previous = vertex;
    }
    if (walked < 2)
        return;
    pathClosed = closedFlag || IsOnePoint(first.x, first.y, previous.x, previous.y);
    if (closedFlag)
        addSegment(previous, first);
}

} // namespace

SegmentPath GetPolylineSegments(const std::vector<PolylineVertex>& vertices, bool closedFlag,
                                bool& pathClosed) {
    SegmentPath segments;
    GetPolylineSegments(vertices, closedFlag, pathClosed, segments);
    return segments;
}

namespace {

// The corner region of a join that ran two shifted segments on to meet at a convex corner: from
// the source corner to the ends the shift gave them (before, taken before the join) and along their
// runs to the meeting point (after, taken after it).
void AddCornerRegion(const PathSegment& firstBefore, const PathSegment& secondBefore,
                     const PathSegment& firstAfter, const PathSegment& secondAfter, double d,
                     double joinedGap, std::vector<CornerRegion>& regions) {
    if (!IsConvexCorner(firstBefore, secondBefore, d) ||
        Gap(firstBefore.segment, secondBefore.segment) <= joinedGap)
        return;
    CornerRegion region;
    SourceCorner(firstBefore, secondBefore, d, region.corner.x, region.corner.y);
    TravelPoint(region.firstEnd.x, region.firstEnd.y, firstBefore.segment, 1);
    TravelPoint(region.secondStart.x, region.secondStart.y, secondBefore.segment, 0);
    NORMAL_PARAM& run1 = region.firstRun = firstAfter.segment;
    SetChangeNormalData(run1.f1, run1.f2, run1.f3, run1.f4, run1.radius, run1.sense, region.firstEnd.x,
                        region.firstEnd.y, 0);
    NORMAL_PARAM& run2 = region.secondRun = secondAfter.segment;
    SetChangeNormalData(run2.f1, run2.f2, run2.f3, run2.f4, run2.radius, run2.sense, region.secondStart.x,
                        region.secondStart.y, 1);
    if (RunsOn(run1, firstBefore) && RunsOn(run2, secondBefore))
        regions.push_back(region);
}

// A reflected arc matters where a corner beside it is convex: the rounding arcs there meet it. Between
// two corners that are not (a fillet that meets its sides tangentially), the sides' offsets meet each
// other directly, and the arc is left out as an arc that vanished.
void DropReflectedBetweenConcaveCorners(std::vector<PathSegment>& shifted, bool closed, double d) {
    const std::size_t count = shifted.size();
    if (count < 3)
        return;
    std::vector<char> drop(count, 0);
    for (std::size_t k = 0; k < count; ++k) {
        if (!shifted[k].reflected || (!closed && (k == 0 || k + 1 == count)))
            continue;
        const PathSegment& before = shifted[(k + count - 1) % count];
        const PathSegment& after = shifted[(k + 1) % count];
        if (!before.reflected && !after.reflected && !IsConvexCorner(before, shifted[k], d) &&
            !IsConvexCorner(shifted[k], after, d))
            drop[k] = 1;
    }
    std::size_t kept = 0;
    for (std::size_t k = 0; k < count; ++k)
        if (drop[k] == 0)
            shifted[kept++] = shifted[k];
    shifted.resize(kept);
}

// The largest coordinate of the segments' ends.
double LargestCoordinate(const SegmentPath& source) {
    double largest = 0.0;
    for (const NORMAL_PARAM& segment : source)
        for (unsigned int which = 0; which < 2; ++which) {
            double x = 0.0;
            double y = 0.0;
            TravelPoint(x, y, segment, which);
            largest = std::max({largest, std::fabs(x), std::fabs(y)});
        }
    return largest;
}

// Shifts every segment by the signed distance d and joins neighbours in travel order (a join moves
// the end of one and the start of the next). The path with the bridges put between segments that do
// not meet goes to path, the corner regions of the joins that ran segments on to go to regions.
// The joins made without a bridge go to joins, by place in the path and source segment.
void BuildOffsetPath(const SegmentPath& source, bool pathClosed, double d, SegmentPath* path,
                     std::vector<CornerRegion>* regions, std::vector<PathJoin>* joined = nullptr) {
    const double joinedGap = kJoinedGap * std::max(LargestCoordinate(source), std::fabs(d));
    KeptVector<PathSegment, struct ShiftedSegments> kept;
    std::vector<PathSegment>& shifted = *kept;
    GetShiftedSegments(source, d, shifted);
    DropReflectedBetweenConcaveCorners(shifted, pathClosed, d);
    const std::size_t count = shifted.size();
    // The bridges, each with the number of the segment it follows; most joins need none.
    std::vector<std::pair<std::size_t, NORMAL_PARAM>> bridges;
    const std::size_t joins = pathClosed && count >= 2 ? count : (count > 0 ? count - 1 : 0);
    for (std::size_t i = 0; i < joins; ++i) {
        PathSegment& first = shifted[i];
        PathSegment& second = shifted[(i + 1) % count];
        const PathSegment firstBefore = first;
        const PathSegment secondBefore = second;
        const bool apart = second.source != (first.source + 1) % source.size();
        NORMAL_PARAM bridge;
        if (Join(first, second, d, apart, joinedGap, bridge)) {
            bridges.emplace_back(i, bridge);
            continue;
        }
        // Segment i is at i plus the bridges before it in the path.
        if (joined)
            joined->push_back({static_cast<std::uint32_t>(i + bridges.size()),
                               static_cast<std::uint32_t>(first.source),
                               static_cast<std::uint32_t>(second.source)});
        if (regions)
            AddCornerRegion(firstBefore, secondBefore, first, second, d, joinedGap, *regions);
    }
    if (!path)
        return;
    path->reserve(count + bridges.size());
    std::size_t next = 0;
    for (std::size_t i = 0; i < count; ++i) {
        path->push_back(shifted[i].segment);
        if (next < bridges.size() && bridges[next].first == i)
            path->push_back(bridges[next++].second);
    }
}

} // namespace

void GetOffsetPath(const SegmentPath& source, bool pathClosed, double distance, double pickX, double pickY,
                   double& signedDistance, SegmentPath& path, std::vector<PathJoin>* joins) {
    path.clear();
    if (joins)
        joins->clear();
    signedDistance = 0.0;
    if (source.empty())
        return;
    signedDistance = GetSideOfPick(source, pathClosed, pickX, pickY) * distance;
    BuildOffsetPath(source, pathClosed, signedDistance, &path, nullptr, joins);
}

int GetOffsetPath(const SegmentPath& source, bool pathClosed, double distance, double pickX, double pickY,
                  double& signedDistance, SegmentPath& path) {
    GetOffsetPath(source, pathClosed, distance, pickX, pickY, signedDistance, path, nullptr);
    return 0;
}

void GetCornerRegions(const SegmentPath& source, bool closed, double d, std::vector<CornerRegion>& regions) {
    regions.clear();
    BuildOffsetPath(source, closed, d, nullptr, &regions);
}

void GetCornerRegions(const SegmentPath& source, const SegmentPath& path, const std::vector<PathJoin>& joins,
                      double d, std::vector<CornerRegion>& regions) {
    regions.clear();
    const double joinedGap = kJoinedGap * std::max(LargestCoordinate(source), std::fabs(d));
    for (const PathJoin& join : joins) {
        // The shifted segments before the join: a join moves only the ends where they meet, and
        // those of the shifts are their own. After it: their offsets in the path, whose ends where
        // they meet no later join moves.
        PathSegment firstBefore;
        PathSegment secondBefore;
        Shift(source[join.firstSource], d, firstBefore);
        Shift(source[join.secondSource], d, secondBefore);
        PathSegment firstAfter = firstBefore;
        PathSegment secondAfter = secondBefore;
        firstAfter.segment = path[join.firstAt];
        secondAfter.segment = path[join.firstAt + 1 < path.size() ? join.firstAt + 1 : 0];
        AddCornerRegion(firstBefore, secondBefore, firstAfter, secondAfter, d, joinedGap, regions);
    }
}

int ModifyOffset_LWPOLYLINE2(const std::vector<PolylineVertex>& vertices, bool closedFlag, double distance,
                             double pickX, double pickY, std::vector<OffsetPolyline>& result) {
    result.clear();
    if (vertices.size() < 2)
        return -1;
    bool pathClosed = false;
    const NothingKept huge(vertices.size() > kMostSegmentsKept);
    // Kept for the thread, with the memory the last offset filled.
    KeptVector<NORMAL_PARAM, struct SourceSegments> keptSource;
    KeptVector<NORMAL_PARAM, struct OffsetPathSegments> keptPath;
    KeptVector<PathJoin, struct OffsetPathJoins> joins;
    SegmentPath& source = *keptSource;
    SegmentPath& path = *keptPath;
    GetPolylineSegments(vertices, closedFlag, pathClosed, source);
    double d = 0.0;
    GetOffsetPath(source, pathClosed, distance, pickX, pickY, d, path, &*joins);
    for (const KeptPath& kept : CutAndKeep(source, path, pathClosed, d, &*joins)) {
        OffsetPolyline polyline = SetLineToPolyLine(kept.segments);
        // A walk that came back to its start is closed, also where two of its segments were left a
        // gap too small to join.
        if (kept.closed && !polyline.closed) {
            polyline.vertices.pop_back();
            polyline.closed = true;
        }
        // Coordinates near the limits of doubles overflow on the way (a squared length, a radius of a
        // nearly straight bulge); a path with such a vertex describes nothing that could be cut.
        const bool finite =
            std::all_of(polyline.vertices.begin(), polyline.vertices.end(), [](const PolylineVertex& v) {
                return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.bulge);
            });
        // A piece shorter than the closing gap is a point, with nothing to cut.
        if (finite && polyline.vertices.size() >= 2)
            result.push_back(std::move(polyline));
    }
    return 0;
}

} // namespace kw::offset
