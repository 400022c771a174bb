// Plane geometry the libraries and the program share: angle units, distances, the arc a polyline's
// bulged segment stands for, and the circle through three points.
#pragma once

#include <cmath>
#include <numbers>
#include <optional>

namespace kw {

inline constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
inline constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

struct PlanePoint {
    double x = 0.0;
    double y = 0.0;
};

inline double Distance(PlanePoint p, PlanePoint q) {
    return std::hypot(q.x - p.x, q.y - p.y);
}

// The direction of point as seen from centre, in degrees from -180 to 180.
inline double AngleDegrees(PlanePoint centre, PlanePoint point) {
    return std::atan2(point.y - centre.y, point.x - centre.x) * kDegreesPerRadian;
}

// A polyline's bulged segment as an arc about centre, swept counter-clockwise from startAngle to
// endAngle (degrees, endAngle above startAngle by sweep): from the segment's start to its end for a
// positive bulge, from its end to its start for a negative (clockwise) one.
struct BulgeArc {
    PlanePoint centre;
    double radius;
    double startAngle, endAngle;
    double sweep; // radians, more than 0 and less than a turn
    bool clockwise;
};

// Beyond this ratio of radius to chord, a tiny bulge gives an arc that differs from its chord by less
// than the rounding of its own centre (about a radius in 1e16), and a huge one an arc of almost a
// whole turn on a circle far larger than the segment: both are taken as the straight segment.
inline constexpr double kLargestBulgeRadiusPerChord = 1e8;

// The arc of the segment from p to q whose bulge is the tangent of a quarter of its angle,
// counter-clockwise from p to q when positive. No arc where none can be represented: a bulge of 0
// or not a finite number, ends that coincide or are not finite, a radius above
// kLargestBulgeRadiusPerChord chords (a bulge below about 2.5e-9 or above 4e8), a chord beyond about
// 1e154 (its square overflows), or a centre that would not be a finite number. The segment is then
// straight.
inline std::optional<BulgeArc> ArcOfBulge(PlanePoint p, PlanePoint q, double bulge) {
    const double dx = q.x - p.x, dy = q.y - p.y;
    const double chord = std::sqrt(dx * dx + dy * dy);
    if (bulge == 0.0 || !std::isfinite(bulge) || !(chord > 0.0) || !std::isfinite(chord))
        return std::nullopt;
    // The centre lies on the chord's perpendicular bisector; the radius is |1 / b + b| / 4 chords.
    const double radiusPerChord = std::fabs(1.0 / bulge + bulge) / 4.0;
    if (!(radiusPerChord <= kLargestBulgeRadiusPerChord))
        return std::nullopt;
    const double chordAngle = std::atan2(dy, dx);
    const double halfSweep = 2.0 * std::atan(bulge);
    const double radius = (bulge > 0.0 ? chord : -chord) / (2.0 * std::sin(halfSweep));
    // From p, the centre lies this far from the chord's direction (left for a positive bulge).
    const double toCentre = (bulge > 0.0 ? std::numbers::pi / 2.0 : -std::numbers::pi / 2.0) - halfSweep;
    const double centreDirection = chordAngle + toCentre;
    BulgeArc arc;
    arc.centre = {p.x + radius * std::cos(centreDirection), p.y + radius * std::sin(centreDirection)};
    arc.radius = radius;
    arc.sweep = 4.0 * std::atan(std::fabs(bulge));
    arc.clockwise = bulge < 0.0;
    const double atP = (centreDirection - std::numbers::pi) * kDegreesPerRadian;
    const double atQ = (chordAngle - toCentre) * kDegreesPerRadian;
    arc.startAngle = arc.clockwise ? atQ : atP;
    arc.endAngle = arc.clockwise ? atP : atQ;
    if (arc.endAngle <= arc.startAngle)
        arc.endAngle += 360.0;
    if (!(radius > 0.0 && std::isfinite(radius) && std::isfinite(arc.centre.x) &&
          std::isfinite(arc.centre.y)))
        return std::nullopt;
    return arc;
}

// The circle through start, pass and end: its centre relative to start. False when the three points
// lie on one line (or so close to it that the centre is not a finite number). turn receives
// 2 (a.x b.y - b.x a.y) with a = pass - start, b = end - start: positive when the path turns left at
// the pass point, negative when it turns right.
inline bool CircleThroughThreePoints(PlanePoint start, PlanePoint pass, PlanePoint end,
                                     PlanePoint& centreOffset, double& turn) {
    const PlanePoint a{pass.x - start.x, pass.y - start.y};
    const PlanePoint b{end.x - start.x, end.y - start.y};
    turn = 2.0 * (a.x * b.y - b.x * a.y);
    if (turn == 0.0)
        return false;
    const double squaredA = a.x * a.x + a.y * a.y;
    const double squaredB = b.x * b.x + b.y * b.y;
    centreOffset = {(squaredA * b.y - squaredB * a.y) / turn, (squaredB * a.x - squaredA * b.x) / turn};
    return std::isfinite(centreOffset.x) && std::isfinite(centreOffset.y) &&
           std::isfinite(std::hypot(centreOffset.x, centreOffset.y));
}

} // namespace kw
