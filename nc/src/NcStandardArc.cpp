#include "NcStandardArc.h"

#include <algorithm>
#include <cmath>

namespace kw::nc {

namespace {

// The angles of an arc from start to end about centre, stored counter-clockwise: a clockwise arc
// swaps its ends.
void StoreAngles(Point start, Point end, bool clockwise, StoredArc& arc) {
    double fromAngle = AngleDegrees(arc.centre, start);
    double toAngle = AngleDegrees(arc.centre, end);
    arc.startAngle = clockwise ? toAngle : fromAngle;
    arc.endAngle = clockwise ? fromAngle : toAngle;
}

} // namespace

ArcTolerance ArcToleranceFor(bool inches) {
    return inches ? ArcTolerance{0.002, 0.001, 0.0002} : ArcTolerance{0.05, 0.001, 0.005};
}

bool CentreFormArc(Point start, Point end, Point centreOffset, bool clockwise, const ArcTolerance& tolerance,
                   StoredArc& arc) {
    // The centre and radius are computed as the machine dialect computes them, so that a program
    // both dialects read gives the same arcs to the last bit.
    Point centre{start.x + centreOffset.x, start.y + centreOffset.y};
    double startRadius = std::hypot(centreOffset.x, centreOffset.y);
    double endRadius = std::hypot(end.x - centre.x, end.y - centre.y);
    if (!(startRadius > 0.0))
        return false;
    double difference = std::fabs(startRadius - endRadius);
    double relative = difference / std::max(startRadius, endRadius);
    if (difference > tolerance.absolute || (difference > tolerance.small && relative > tolerance.relative))
        return false;
    arc.centre = centre;
    arc.radius = startRadius;
    if (end.x == start.x && end.y == start.y) {
        arc.startAngle = 0.0;
        arc.endAngle = 360.0;
    } else {
        StoreAngles(start, end, clockwise, arc);
    }
    return true;
}

bool RadiusFormArc(Point start, Point end, double signedRadius, bool clockwise, const ArcTolerance& tolerance,
                   StoredArc& arc) {
    if (end.x == start.x && end.y == start.y)
        return false;
    double chord = std::hypot(end.x - start.x, end.y - start.y);
    double half = chord / 2.0;
    double radius = std::fabs(signedRadius);
    if (radius < half - tolerance.small)
        return false;
    radius = std::max(radius, half); // within the tolerance the arc is a half circle
    double height = std::sqrt((radius - half) * (radius + half));
    // The centre of the shorter arc lies left of the chord for a counter-clockwise move and right of
    // it for a clockwise one; a negative radius asks for the longer arc, with the centre opposite.
    double side = (clockwise ? -1.0 : 1.0) * (signedRadius < 0.0 ? -1.0 : 1.0);
    double unitX = (end.x - start.x) / chord;
    double unitY = (end.y - start.y) / chord;
    arc.centre = {(start.x + end.x) / 2.0 - side * height * unitY,
                  (start.y + end.y) / 2.0 + side * height * unitX};
    arc.radius = radius;
    StoreAngles(start, end, clockwise, arc);
    return std::isfinite(arc.centre.x) && std::isfinite(arc.centre.y);
}

} // namespace kw::nc
