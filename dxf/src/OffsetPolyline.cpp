// Offset of a polyline with bulges: segment records from the vertices, the side from the segment
// nearest the pick point, every segment moved by the signed distance, neighbours joined or rounded.
#include "kw/OffsetPath.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <list>
#include <numbers>

namespace kw::offset {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegreesPerRadian = 180.0 / kPi;
// An arc shrunk to this radius or less has vanished.
constexpr double kVanishedRadius = 1e-5;
// Below this gap two segment ends count as joined.
constexpr double kJoinedGap = 1e-5;
constexpr double kInitialNearest = 9999999999.0;
// Relative size of the sine (and of the offset) below which two straight segments lie on one line.
constexpr double kCollinear = 1e-12;

// A segment of the path being joined, with the direction its straight offset had when it was made:
// a join can leave a straight segment without length, and its line is still needed for the next
// join (the shoulder beside a tooth exactly twice the distance wide, for one).
struct PathSegment {
    NORMAL_PARAM segment;
    double directionX = 0.0;
    double directionY = 0.0;
};

using SegmentList = std::list<PathSegment>;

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

double AngleAbout(double x, double y, double centerX, double centerY) {
    return std::atan2(y - centerY, x - centerX) * kDegreesPerRadian;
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

// Distance from the pick point to the segment's nearest candidate point. On a straight segment the
// candidate is the foot of the perpendicular from the pick point when it falls inside the segment.
// It must be the true nearest point: the side comes from the nearest segment, and a point merely
// close to it (say, one found along X alone) lets a small outline take the side from the wrong
// segment and offset away from the pick point.
double CandidateDistance(const NORMAL_PARAM& segment, double pickX, double pickY) {
    if (IsStraight(segment)) {
        const double dx = segment.f3 - segment.f1;
        const double dy = segment.f4 - segment.f2;
        const double fraction = ((pickX - segment.f1) * dx + (pickY - segment.f2) * dy) / (dx * dx + dy * dy);
        if (fraction > 0.0 && fraction < 1.0)
            return Distance(segment.f1 + fraction * dx, segment.f2 + fraction * dy, pickX, pickY);
        return std::min(Distance(segment.f1, segment.f2, pickX, pickY),
                        Distance(segment.f3, segment.f4, pickX, pickY));
    }
    const double pickAngle = AngleAbout(pickX, pickY, segment.f1, segment.f2);
    unsigned int inside = 0;
    GetInArc(inside, segment.f3, segment.f4, pickAngle);
    if (inside == 1) {
        const double radians = pickAngle / kDegreesPerRadian;
        return Distance(segment.f1 + segment.radius * std::cos(radians),
                        segment.f2 + segment.radius * std::sin(radians), pickX, pickY);
    }
    double startX = 0.0;
    double startY = 0.0;
    double endX = 0.0;
    double endY = 0.0;
    TravelPoint(startX, startY, segment, 0);
    TravelPoint(endX, endY, segment, 1);
    return std::min(Distance(startX, startY, pickX, pickY), Distance(endX, endY, pickX, pickY));
}

// +1 or -1 times the sense of the segment nearest the pick point: the sign of the distance that
// moves the path toward the pick point, positive meaning right of the travel.
double GetSideOfPick(const SegmentPath& source, double pickX, double pickY) {
    double nearest = kInitialNearest;
    const NORMAL_PARAM* nearestSegment = &source.front();
    for (const NORMAL_PARAM& segment : source) {
        const double distance = CandidateDistance(segment, pickX, pickY);
        if (distance < nearest) {
            nearest = distance;
            nearestSegment = &segment;
        }
    }
    double direction = 1.0;
    const NORMAL_PARAM& segment = *nearestSegment;
    if (IsStraight(segment))
        ModifyOffset_GetDirection_LINE(direction, segment.f1, segment.f2, 0.0, segment.f3, segment.f4, 0.0,
                                       pickX, pickY, 0.0);
    else
        ModifyOffset_GetDirection_ARC(direction, segment.f1, segment.f2, 0.0, segment.f3, segment.f4,
                                      segment.radius, pickX, pickY, 0.0);
    return direction * segment.sense;
}

// Moves every segment by d to the right of its travel; arcs that vanish are left out.
SegmentList GetShiftedSegments(const SegmentPath& source, double d) {
    SegmentList shifted;
    for (NORMAL_PARAM segment : source) {
        PathSegment path;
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
            segment.radius += segment.sense * d;
            if (segment.radius <= kVanishedRadius)
                continue;
        }
        path.segment = segment;
        shifted.push_back(path);
    }
    return shifted;
}

// An arc of the given radius about (centerX, centerY) from `from` to `to`, the short way round.
NORMAL_PARAM RoundingArc(double centerX, double centerY, double radius, double fromX, double fromY,
                         double toX, double toY) {
    const double a1 = AngleAbout(fromX, fromY, centerX, centerY);
    const double a2 = AngleAbout(toX, toY, centerX, centerY);
    const double middle = AngleAbout((fromX + toX) * 0.5, (fromY + toY) * 0.5, centerX, centerY);
    unsigned int inside = 0;
    GetInArc(inside, a1, a2, middle);
    NORMAL_PARAM arc;
    arc.f1 = centerX;
    arc.f2 = centerY;
    arc.radius = radius;
    arc.f3 = inside == 1 ? a1 : a2;
    arc.f4 = inside == 1 ? a2 : a1;
    arc.sense = inside == 1 ? 1.0 : -1.0;
    return arc;
}

// The rounding arc between two shifted segments that no longer meet, about the source corner.
NORMAL_PARAM CornerArc(const NORMAL_PARAM& first, const NORMAL_PARAM& second, double d) {
    const NORMAL_PARAM& arc = IsStraight(first) ? second : first;
    NORMAL_PARAM unshifted = arc;
    unshifted.radius = arc.radius - arc.sense * d;
    double cornerX = 0.0;
    double cornerY = 0.0;
    TravelPoint(cornerX, cornerY, unshifted, IsStraight(first) ? 0 : 1);
    double fromX = 0.0;
    double fromY = 0.0;
    double toX = 0.0;
    double toY = 0.0;
    TravelPoint(fromX, fromY, first, 1);
    TravelPoint(toX, toY, second, 0);
    return RoundingArc(cornerX, cornerY, std::fabs(d), fromX, fromY, toX, toY);
}

enum class JoinOutcome { Joined, Rounded, RemovedBoth, RemovedSecond, RemovedFirst };

// Two straight segments on one line, running the same way, left next to each other once the
// segments between them were swallowed (the shoulders of a tooth narrower than twice the distance):
// they continue each other, so the first runs on to where the second starts. Without this their
// lines, having no crossing, would make both count as lost and take their neighbours with them.
bool JoinCollinear(NORMAL_PARAM& first, const NORMAL_PARAM& second, JoinOutcome& outcome) {
    if (!IsStraight(first) || !IsStraight(second) || Gap(first, second) <= kJoinedGap)
        return false;
    const double d1x = first.f3 - first.f1;
    const double d1y = first.f4 - first.f2;
    const double d2x = second.f3 - second.f1;
    const double d2y = second.f4 - second.f2;
    const double l1 = Length(d1x, d1y);
    const double l2 = Length(d2x, d2y);
    const double wx = second.f1 - first.f1;
    const double wy = second.f2 - first.f2;
    const double reach = Length(wx, wy) + l1;
    if (!(d1x * d2x + d1y * d2y > 0.0) || std::fabs(d1x * d2y - d1y * d2x) > kCollinear * l1 * l2 ||
        std::fabs(d1x * wy - d1y * wx) > kCollinear * l1 * reach)
        return false;
    if ((wx * d1x + wy * d1y) <= 0.0) {
        outcome = JoinOutcome::RemovedFirst;
        return true;
    }
    first.f3 = second.f1;
    first.f4 = second.f2;
    outcome = JoinOutcome::Joined;
    return true;
}

// A straight segment without length gets back a length along its direction for the join (its
// end ahead of its start when it is the first, its start behind its end when it is the second).
bool GiveLength(PathSegment& path, bool first) {
    NORMAL_PARAM& s = path.segment;
    if (!IsStraight(s) || s.f1 != s.f3 || s.f2 != s.f4 || (path.directionX == 0.0 && path.directionY == 0.0))
        return false;
    if (first) {
        s.f3 = s.f1 + path.directionX;
        s.f4 = s.f2 + path.directionY;
    } else {
        s.f1 = s.f3 - path.directionX;
        s.f2 = s.f4 - path.directionY;
    }
    return true;
}

// Joins first to second and tells what has to happen to the list.
JoinOutcome Join(PathSegment& firstPath, PathSegment& secondPath) {
    if (Gap(firstPath.segment, secondPath.segment) <= kJoinedGap)
        return JoinOutcome::Joined;
    const NORMAL_PARAM firstBefore = firstPath.segment;
    const NORMAL_PARAM secondBefore = secondPath.segment;
    GiveLength(firstPath, true);
    GiveLength(secondPath, false);
    NORMAL_PARAM& first = firstPath.segment;
    NORMAL_PARAM& second = secondPath.segment;
    JoinOutcome collinear = JoinOutcome::Joined;
    if (JoinCollinear(first, second, collinear))
        return collinear;
    unsigned int keepFirst = 1;
    unsigned int keepSecond = 1;
    SetJoin(keepFirst, keepSecond, first, second);
    if (keepFirst == 0 && keepSecond == 0) {
        // No crossing: the segments keep the ends they had.
        first = firstBefore;
        second = secondBefore;
        if (!IsStraight(first) || !IsStraight(second))
            return JoinOutcome::Rounded;
        // Parallel straight segments that do not meet at all cannot be kept; nor can two that meet
        // only before the first one's start and past the second one's end: keeping either would
        // keep a segment whose end now lies behind its start.
        return JoinOutcome::RemovedBoth;
    }
    if (keepSecond == 0)
        return JoinOutcome::RemovedSecond;
    if (keepFirst == 0)
        return JoinOutcome::RemovedFirst;
    return JoinOutcome::Joined;
}

void JoinConsecutive(SegmentList& path, double d) {
    auto first = path.begin();
    while (first != path.end() && std::next(first) != path.end()) {
        auto second = std::next(first);
        const auto before = first == path.begin() ? path.end() : std::prev(first);
        switch (Join(*first, *second)) {
        case JoinOutcome::Rounded:
            path.insert(second, {CornerArc(first->segment, second->segment, d)});
            first = second;
            break;
        case JoinOutcome::RemovedBoth: {
            const auto after = std::next(second);
            path.erase(first);
            path.erase(second);
            first = before != path.end() ? before : after;
            break;
        }
        case JoinOutcome::RemovedSecond:
            path.erase(second);
            break;
        case JoinOutcome::RemovedFirst:
            path.erase(first);
            first = before != path.end() ? before : second;
            break;
        case JoinOutcome::Joined:
            first = second;
            break;
        }
    }
}

// For a path of two segments (one an arc), a junction left open is rounded about the source corner
// that both of its ends keep the distance from.
void RoundTwoSegmentJunctions(SegmentList& path, const SegmentPath& source, double d) {
    if (path.size() != 2 || (IsStraight(path.front().segment) && IsStraight(path.back().segment)))
        return;
    const double distance = std::fabs(d);
    for (auto first = path.begin(); first != path.end(); ++first) {
        auto second = std::next(first) == path.end() ? path.begin() : std::next(first);
        if (Gap(first->segment, second->segment) <= kJoinedGap)
            continue;
        double endX = 0.0;
        double endY = 0.0;
        double startX = 0.0;
        double startY = 0.0;
        TravelPoint(endX, endY, first->segment, 1);
        TravelPoint(startX, startY, second->segment, 0);
        for (const NORMAL_PARAM& corner : source) {
            double cornerX = 0.0;
            double cornerY = 0.0;
            TravelPoint(cornerX, cornerY, corner, 0);
            if (Distance(endX, endY, cornerX, cornerY) - distance < kJoinedGap &&
                Distance(startX, startY, cornerX, cornerY) - distance < kJoinedGap) {
                first = path.insert(std::next(first),
                                    {RoundingArc(cornerX, cornerY, distance, endX, endY, startX, startY)});
                break;
            }
        }
    }
}

// Joins the last segment of a closed path to the first, repeating while segments are removed.
void JoinClosingJunction(SegmentList& path, const SegmentPath& source, double d) {
    while (path.size() >= 2) {
        auto last = std::prev(path.end());
        auto first = path.begin();
        const JoinOutcome outcome = Join(*last, *first);
        if (outcome == JoinOutcome::Rounded) {
            path.push_back({CornerArc(last->segment, first->segment, d)});
            break;
        }
        if (outcome == JoinOutcome::Joined)
            break;
        if (outcome == JoinOutcome::RemovedBoth) {
            path.erase(last);
            path.erase(first);
        } else if (outcome == JoinOutcome::RemovedSecond) {
            path.erase(first);
        } else {
            path.erase(last);
        }
    }
    RoundTwoSegmentJunctions(path, source, d);
}

} // namespace

NORMAL_PARAM GetChordSegment(double x1, double y1, double x2, double y2, double bulge) {
    NORMAL_PARAM segment;
    if (bulge == 0.0) {
        segment.f1 = x1;
        segment.f2 = y1;
        segment.f3 = x2;
        segment.f4 = y2;
        return segment;
    }
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double chord = Length(dx, dy);
    const double chordAngle = std::atan2(dy, dx);
    const double halfSweep = 2.0 * std::atan(bulge);
    const double toCenter = bulge > 0.0 ? kPi / 2.0 - halfSweep : -kPi / 2.0 - halfSweep;
    segment.radius = chord * (bulge > 0.0 ? 0.5 : -0.5) / std::sin(halfSweep);
    const double centerAngle = chordAngle + toCenter;
    segment.f1 = x1 + segment.radius * std::cos(centerAngle);
    segment.f2 = y1 + segment.radius * std::sin(centerAngle);
    const double atFirst = (centerAngle - kPi) * kDegreesPerRadian;
    const double atSecond = (chordAngle - toCenter) * kDegreesPerRadian;
    if (bulge > 0.0) {
        segment.f3 = atFirst;
        segment.f4 = atSecond <= atFirst ? atSecond + 360.0 : atSecond;
        segment.sense = 1.0;
    } else {
        segment.f3 = atSecond;
        segment.f4 = atFirst <= atSecond ? atFirst + 360.0 : atFirst;
        segment.sense = -1.0;
    }
    return segment;
}

SegmentPath GetPolylineSegments(const std::vector<PolylineVertex>& vertices, bool closedFlag,
                                bool& pathClosed) {
    SegmentPath segments;
    pathClosed = false;
    if (vertices.size() < 2)
        return segments;
    // Vertices without finite coordinates describe no place and are left out; a bulge that is not a
    // finite number describes no arc, so its segment is straight.
    std::vector<PolylineVertex> walk;
    walk.reserve(vertices.size() + 1);
    for (const PolylineVertex& v : vertices)
        if (std::isfinite(v.x) && std::isfinite(v.y))
            walk.push_back({v.x, v.y, std::isfinite(v.bulge) ? v.bulge : 0.0});
    if (walk.size() < 2)
        return segments;
    pathClosed = closedFlag || (walk.front().x == walk.back().x && walk.front().y == walk.back().y);
    if (closedFlag)
        walk.push_back({walk.front().x, walk.front().y, 0.0});
    segments.reserve(walk.size());
    for (std::size_t i = 0; i + 1 < walk.size(); ++i) {
        // A segment of zero length has no direction to offset along, so it adds nothing to the path.
        if (walk[i].x == walk[i + 1].x && walk[i].y == walk[i + 1].y)
            continue;
        segments.push_back(
            GetChordSegment(walk[i].x, walk[i].y, walk[i + 1].x, walk[i + 1].y, walk[i].bulge));
    }
    return segments;
}

int GetOffsetPath(const SegmentPath& source, bool pathClosed, double distance, double pickX, double pickY,
                  double& signedDistance, SegmentPath& path) {
    path.clear();
    signedDistance = 0.0;
    if (source.empty())
        return 0;
    signedDistance = GetSideOfPick(source, pickX, pickY) * distance;
    SegmentList shifted = GetShiftedSegments(source, signedDistance);
    JoinConsecutive(shifted, signedDistance);
    if (pathClosed)
        JoinClosingJunction(shifted, source, signedDistance);
    path.clear();
    path.reserve(shifted.size());
    for (const PathSegment& segment : shifted)
        path.push_back(segment.segment);
    return 0;
}

int ModifyOffset_LWPOLYLINE2(const std::vector<PolylineVertex>& vertices, bool closedFlag, double distance,
                             double pickX, double pickY, std::vector<OffsetPolyline>& result) {
    result.clear();
    if (vertices.size() < 2)
        return -1;
    bool pathClosed = false;
    const SegmentPath source = GetPolylineSegments(vertices, closedFlag, pathClosed);
    double d = 0.0;
    SegmentPath path;
    GetOffsetPath(source, pathClosed, distance, pickX, pickY, d, path);
    std::vector<SegmentPath> pieces;
    SetSeperateCrossPolyLine(source, std::move(path), pathClosed ? 1 : 0, d, pieces);
    for (const SegmentPath& piece : pieces) {
        OffsetPolyline polyline = SetLineToPolyLine(piece);
        // Coordinates near the limits of doubles overflow on the way (a squared length, a radius of a
        // nearly straight bulge); a path with such a vertex describes nothing that could be cut.
        const bool finite =
            std::all_of(polyline.vertices.begin(), polyline.vertices.end(), [](const PolylineVertex& v) {
                return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.bulge);
            });
        if (finite)
            result.push_back(std::move(polyline));
    }
    return 0;
}

} // namespace kw::offset
