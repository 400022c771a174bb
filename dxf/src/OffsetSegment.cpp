// Geometry of single path segments: travel ends, moving an end, angle ranges, intersections of the
// supporting lines and circles, and the join of two consecutive segments.
#include "OffsetGeometry.h"
#include "kw/OffsetPath.h"
#include "kw/PlaneGeometry.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace kw::offset {

namespace {

// Below this gap two segment ends count as joined.
constexpr double kJoinedGap = 1e-5;
// A line whose distance from a circle's centre differs from the radius by less than this fraction of
// the radius touches the circle; the point of a touch lies off the circle by no more than that.
constexpr double kRelativeTouch = 1e-10;
// Two circles whose crossings are closer together than this fraction of the sum of their radii touch
// (and count as not meeting): far above the rounding of the half chord, which is about the square
// root of the rounding of the squares (1e-8 of the radii).
constexpr double kTouchRelative = 1e-7;
// Straight parameters strictly between these lie inside the segment.
constexpr double kInsideLow = 1e-5;
constexpr double kInsideHigh = 0.99999;
// Length of the normal step of the side tests.
constexpr double kSideNudge = 0.01;

bool IsStraight(double radius) {
    return radius <= 0.0;
}

double NormalizeDegrees(double angle) {
    return std::fmod(angle + 360.0, 360.0);
}

struct CrossPoint {
    double x = 0.0;
    double y = 0.0;
};

// Parameters of the crossing on two lines, t on the first and u on the second. The formulas are
// written so that swapping the lines swaps t and u bit for bit, which keeps the crossing test
// independent of the order in which two segments are compared.
int CrossLines(CrossPoint& point, double& t, double& u, double x1, double y1, double x2, double y2, double x3,
               double y3, double x4, double y4) {
    const double d1x = x2 - x1;
    const double d1y = y2 - y1;
    const double d2x = x4 - x3;
    const double d2y = y4 - y3;
    const double denominator = d1x * d2y - d1y * d2x;
    if (denominator == 0.0)
        return 0;
    const double wx = x3 - x1;
    const double wy = y3 - y1;
    t = (wx * d2y - wy * d2x) / denominator;
    u = (wx * d1y - wy * d1x) / denominator;
    point = {x1 + t * d1x, y1 + t * d1y};
    return 1;
}

// Crossings of a line with a full circle, as fractions along the line, in travel order. A line
// passing the circle closer than the touch margin touches it at the foot of the centre, and one
// farther outside misses it: an absolute margin on the discriminant would scale with the line's
// length squared and let a short line that misses the circle by far more "touch" it.
int CrossLineCircle(double fractions[2], double x1, double y1, double x2, double y2, double centerX,
                    double centerY, double radius) {
    const double vx = x2 - x1;
    const double vy = y2 - y1;
    const double lengthSquared = vx * vx + vy * vy;
    if (lengthSquared == 0.0)
        return 0;
    const double length = std::sqrt(lengthSquared);
    const double wx = x1 - centerX;
    const double wy = y1 - centerY;
    const double apart = std::fabs(vx * wy - vy * wx) / length;
    const double along = -(vx * wx + vy * wy) / length;
    const double gap = radius - apart;
    if (std::fabs(gap) <= kRelativeTouch * std::max(radius, 1.0)) {
        fractions[0] = along / length;
        return 1;
    }
    if (gap < 0.0)
        return 0;
    const double halfChord = std::sqrt(gap * (radius + apart));
    fractions[0] = (along - halfChord) / length;
    fractions[1] = (along + halfChord) / length;
    return 2;
}

// Crossings of two full circles; touching circles count as not meeting.
int CrossCircles(CrossPoint points[2], double x1, double y1, double r1, double x2, double y2, double r2) {
    // A fixed order of the two circles makes the points independent of the argument order. The
    // smaller circle comes first: the crossings are measured from its centre, so that the squares of
    // a large radius (a nearly straight arc, radius 1e5 and more) and of the distance between the
    // centres cancel as a product of their difference and sum, and their rounding (1e-6 and more
    // on the half chord) does not enter.
    if (std::tie(r2, x2, y2) < std::tie(r1, x1, y1)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
        std::swap(r1, r2);
    }
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double distance = std::sqrt(dx * dx + dy * dy);
    if (distance == 0.0 || distance > r1 + r2 || distance < std::fabs(r1 - r2))
        return 0;
    const double along = ((distance - r2) * (distance + r2) + r1 * r1) / (2.0 * distance);
    const double halfChordSquared = (r1 - along) * (r1 + along);
    const double touch = 0.5 * kTouchRelative * (r1 + r2);
    if (halfChordSquared < touch * touch)
        return 0;
    const double halfChord = std::sqrt(halfChordSquared);
    const double ux = dx / distance;
    const double uy = dy / distance;
    const double baseX = x1 + along * ux;
    const double baseY = y1 + along * uy;
    points[0] = {baseX - halfChord * uy, baseY + halfChord * ux};
    points[1] = {baseX + halfChord * uy, baseY - halfChord * ux};
    return 2;
}

double DistanceSquared(double x1, double y1, double x2, double y2) {
    return (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1);
}

void TravelPoint(double& x, double& y, const NORMAL_PARAM& segment, unsigned int which) {
    GetStartEndPoint(x, y, segment.f1, segment.f2, segment.f3, segment.f4, segment.radius, segment.sense,
                     which);
}

void MoveTravelPoint(NORMAL_PARAM& segment, double x, double y, unsigned int which) {
    SetChangeNormalData(segment.f1, segment.f2, segment.f3, segment.f4, segment.radius, segment.sense, x, y,
                        which);
}

// Of one or two crossing points, the index of the one nearer to (x, y); the second on a tie.
unsigned int NearerPoint(unsigned int count, const double px[2], const double py[2], double x, double y) {
    if (count < 2)
        return 0;
    return DistanceSquared(px[0], py[0], x, y) < DistanceSquared(px[1], py[1], x, y) ? 0 : 1;
}

bool ParameterInside(const NORMAL_PARAM& segment, double parameter) {
    if (IsStraight(segment.radius))
        return parameter > kInsideLow && parameter < kInsideHigh;
    unsigned int inside = 0;
    GetInArc(inside, segment.f3, segment.f4, parameter);
    return inside == 1;
}

} // namespace

int GetStartEndPoint(double& x, double& y, double f1, double f2, double f3, double f4, double radius,
                     double sense, unsigned int which) {
    if (IsStraight(radius)) {
        x = which == 0 ? f1 : f3;
        y = which == 0 ? f2 : f4;
        return 0;
    }
    const double travel = which == 0 ? sense : -sense;
    const double angle = (travel > 0.0 ? f3 : f4) / kDegreesPerRadian;
    x = f1 + radius * std::cos(angle);
    y = f2 + radius * std::sin(angle);
    return 0;
}

int SetChangeNormalData(double& f1, double& f2, double& f3, double& f4, double& radius, double& sense,
                        double x, double y, unsigned int which) {
    if (IsStraight(radius)) {
        (which == 0 ? f1 : f3) = x;
        (which == 0 ? f2 : f4) = y;
        return 0;
    }
    const double travel = which == 0 ? sense : -sense;
    (travel > 0.0 ? f3 : f4) = kw::AngleDegrees({f1, f2}, {x, y});
    return 0;
}

int GetInArc(unsigned int& inside, double start, double end, double angle) {
    start = NormalizeDegrees(start);
    end = NormalizeDegrees(end);
    angle = NormalizeDegrees(angle);
    if (start < end)
        inside = start < angle && angle < end ? 1 : 0;
    else
        inside = angle > start || angle < end ? 1 : 0;
    return 0;
}

int GetCrossParam(unsigned int& count, double x[2], double y[2], double first[2], double second[2],
                  const double f1[2], const double f2[2], const double f3[2], const double f4[2],
                  const double radius[2], const double sense[2]) {
    (void)sense;
    count = 0;
    const bool straightOne = IsStraight(radius[0]);
    const bool straightTwo = IsStraight(radius[1]);
    // params[k][s]: parameter of point k on segment s.
    double params[2][2] = {{0.0, 0.0}, {0.0, 0.0}};
    CrossPoint points[2];
    if (straightOne && straightTwo) {
        double t = 0.0;
        double u = 0.0;
        count = CrossLines(points[0], t, u, f1[0], f2[0], f3[0], f4[0], f1[1], f2[1], f3[1], f4[1]);
        params[0][0] = t;
        params[0][1] = u;
    } else if (straightOne != straightTwo) {
        const int line = straightOne ? 0 : 1;
        const int arc = 1 - line;
        double fractions[2] = {0.0, 0.0};
        count =
            CrossLineCircle(fractions, f1[line], f2[line], f3[line], f4[line], f1[arc], f2[arc], radius[arc]);
        for (unsigned int k = 0; k < count; ++k) {
            points[k] = {f1[line] + fractions[k] * (f3[line] - f1[line]),
                         f2[line] + fractions[k] * (f4[line] - f2[line])};
            params[k][line] = fractions[k];
            params[k][arc] = kw::AngleDegrees({f1[arc], f2[arc]}, {points[k].x, points[k].y});
        }
    } else {
        count = CrossCircles(points, f1[0], f2[0], radius[0], f1[1], f2[1], radius[1]);
        for (unsigned int k = 0; k < count; ++k)
            for (int s = 0; s < 2; ++s)
                params[k][s] = kw::AngleDegrees({f1[s], f2[s]}, {points[k].x, points[k].y});
    }
    if (count == 0)
        return 0;
    if (count == 1) {
        points[1] = points[0];
        params[1][0] = params[0][0];
        params[1][1] = params[0][1];
    }
    for (int k = 0; k < 2; ++k) {
        x[k] = points[k].x;
        y[k] = points[k].y;
    }
    first[0] = params[0][0];
    first[1] = params[0][1];
    second[0] = params[1][0];
    second[1] = params[1][1];
    return 0;
}

int GetCrossPointInRegion(unsigned int& count, double x[2], double y[2], const NORMAL_PARAM& one,
                          const NORMAL_PARAM& two) {
    const double f1[2] = {one.f1, two.f1};
    const double f2[2] = {one.f2, two.f2};
    const double f3[2] = {one.f3, two.f3};
    const double f4[2] = {one.f4, two.f4};
    const double radius[2] = {one.radius, two.radius};
    const double sense[2] = {one.sense, two.sense};
    unsigned int found = 0;
    double px[2];
    double py[2];
    double first[2];
    double second[2];
    GetCrossParam(found, px, py, first, second, f1, f2, f3, f4, radius, sense);
    count = 0;
    const double* params[2] = {first, second};
    for (unsigned int k = 0; k < found; ++k) {
        if (ParameterInside(one, params[k][0]) && ParameterInside(two, params[k][1])) {
            x[count] = px[k];
            y[count] = py[k];
            ++count;
        }
    }
    return 0;
}

int SetJoin(unsigned int& keepFirst, unsigned int& keepSecond, NORMAL_PARAM& first, NORMAL_PARAM& second) {
    keepFirst = 1;
    keepSecond = 1;
    double endX = 0.0;
    double endY = 0.0;
    double startX = 0.0;
    double startY = 0.0;
    TravelPoint(endX, endY, first, 1);
    TravelPoint(startX, startY, second, 0);
    if (std::sqrt(DistanceSquared(endX, endY, startX, startY)) <= kJoinedGap)
        return 0;
    JoinAtCrossing(keepFirst, keepSecond, first, second);
    return 0;
}

void JoinAtCrossing(unsigned int& keepFirst, unsigned int& keepSecond, NORMAL_PARAM& first,
                    NORMAL_PARAM& second) {
    keepFirst = 1;
    keepSecond = 1;
    double endX = 0.0;
    double endY = 0.0;
    TravelPoint(endX, endY, first, 1);

    const double f1[2] = {first.f1, second.f1};
    const double f2[2] = {first.f2, second.f2};
    const double f3[2] = {first.f3, second.f3};
    const double f4[2] = {first.f4, second.f4};
    const double radius[2] = {first.radius, second.radius};
    const double sense[2] = {first.sense, second.sense};
    unsigned int count = 0;
    double px[2];
    double py[2];
    double pointOne[2];
    double pointTwo[2];
    GetCrossParam(count, px, py, pointOne, pointTwo, f1, f2, f3, f4, radius, sense);
    if (count == 0) {
        keepFirst = 0;
        keepSecond = 0;
        return;
    }
    const double* params[2] = {pointOne, pointTwo};
    const bool straightFirst = IsStraight(first.radius);
    const bool straightSecond = IsStraight(second.radius);

    if (straightFirst && straightSecond) {
        first.f3 = px[0];
        first.f4 = py[0];
        second.f1 = px[0];
        second.f2 = py[0];
        if (pointOne[0] < 0.0)
            keepFirst = 0;
        if (pointOne[1] > 1.0)
            keepSecond = 0;
        return;
    }
    if (!straightFirst && !straightSecond) {
        const unsigned int k = NearerPoint(count, px, py, endX, endY);
        MoveTravelPoint(first, px[k], py[k], 1);
        MoveTravelPoint(second, px[k], py[k], 0);
        return;
    }
    // One straight segment and one arc: the straight segment's end at the junction decides.
    NORMAL_PARAM& line = straightFirst ? first : second;
    NORMAL_PARAM& arc = straightFirst ? second : first;
    const int lineSlot = straightFirst ? 0 : 1;
    const double junctionX = straightFirst ? line.f3 : line.f1;
    const double junctionY = straightFirst ? line.f4 : line.f2;
    const unsigned int k = NearerPoint(count, px, py, junctionX, junctionY);
    const double fraction = params[k][lineSlot];
    const double x = line.f1 + fraction * (line.f3 - line.f1);
    const double y = line.f2 + fraction * (line.f4 - line.f2);
    if (straightFirst) {
        line.f3 = x;
        line.f4 = y;
        MoveTravelPoint(arc, x, y, 0);
        if (fraction < 0.0)
            keepFirst = 0;
    } else {
        line.f1 = x;
        line.f2 = y;
        MoveTravelPoint(arc, x, y, 1);
        if (fraction > 1.0)
            keepSecond = 0;
    }
}

int ModifyOffset_GetDirection_LINE(double& direction, double x1, double y1, double z1, double x2, double y2,
                                   double z2, double pickX, double pickY, double pickZ) {
    (void)z1;
    (void)z2;
    (void)pickZ;
    const bool startNearer = DistanceSquared(x1, y1, pickX, pickY) <= DistanceSquared(x2, y2, pickX, pickY);
    const double qx = startNearer ? x1 : x2;
    const double qy = startNearer ? y1 : y2;
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double length = std::sqrt(dx * dx + dy * dy);
    const double nx = length > 0.0 ? dy / length : 0.0;
    const double ny = length > 0.0 ? -dx / length : 0.0;
    const double plus = DistanceSquared(qx + kSideNudge * nx, qy + kSideNudge * ny, pickX, pickY);
    const double minus = DistanceSquared(qx - kSideNudge * nx, qy - kSideNudge * ny, pickX, pickY);
    direction = minus < plus ? -1.0 : 1.0;
    return 0;
}

int ModifyOffset_GetDirection_ARC(double& direction, double centerX, double centerY, double centerZ,
                                  double startAngle, double endAngle, double radius, double pickX,
                                  double pickY, double pickZ) {
    (void)centerZ;
    (void)pickZ;
    const double start = NormalizeDegrees(startAngle);
    double end = NormalizeDegrees(endAngle);
    if (end <= start)
        end += 360.0;
    const double pickAngle = NormalizeDegrees(kw::AngleDegrees({centerX, centerY}, {pickX, pickY}));
    const double delta = std::fmod(pickAngle - start + 360.0, 360.0);
    auto pointAt = [&](double degrees, double& x, double& y) {
        x = centerX + radius * std::cos(degrees / kDegreesPerRadian);
        y = centerY + radius * std::sin(degrees / kDegreesPerRadian);
    };
    double sx = 0.0;
    double sy = 0.0;
    double ex = 0.0;
    double ey = 0.0;
    pointAt(start, sx, sy);
    pointAt(end, ex, ey);
    double qAngle = start;
    double nearest = DistanceSquared(sx, sy, pickX, pickY);
    if (DistanceSquared(ex, ey, pickX, pickY) < nearest) {
        qAngle = end;
        nearest = DistanceSquared(ex, ey, pickX, pickY);
    }
    if (delta > 0.0 && delta < end - start) {
        double px = 0.0;
        double py = 0.0;
        pointAt(pickAngle, px, py);
        if (DistanceSquared(px, py, pickX, pickY) < nearest)
            qAngle = pickAngle;
    }
    double qx = 0.0;
    double qy = 0.0;
    pointAt(qAngle, qx, qy);
    const double nx = std::cos(qAngle / kDegreesPerRadian);
    const double ny = std::sin(qAngle / kDegreesPerRadian);
    const double plus = DistanceSquared(qx + kSideNudge * nx, qy + kSideNudge * ny, pickX, pickY);
    const double minus = DistanceSquared(qx - kSideNudge * nx, qy - kSideNudge * ny, pickX, pickY);
    direction = minus < plus ? -1.0 : 1.0;
    return 0;
}

} // namespace kw::offset
