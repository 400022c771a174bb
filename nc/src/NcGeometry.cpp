#include "NcGeometry.h"

#include <algorithm>
#include <cmath>

namespace kw::nc {

namespace {

// Multiples of 90 degrees take exact directions, so that an arc ending on an axis has extents that
// end exactly there instead of a rounding error away.
Point PointAtAngle(Point centre, double radius, double degrees) {
    double cosine, sine;
    if (std::fmod(degrees, 90.0) == 0.0) {
        static constexpr double kCosines[4] = {1.0, 0.0, -1.0, 0.0};
        static constexpr double kSines[4] = {0.0, 1.0, 0.0, -1.0};
        double quadrant = std::fmod(degrees / 90.0, 4.0);
        if (quadrant < 0.0)
            quadrant += 4.0;
        int index = static_cast<int>(quadrant);
        cosine = kCosines[index];
        sine = kSines[index];
    } else {
        double radians = degrees / kDegreesPerRadian;
        cosine = std::cos(radians);
        sine = std::sin(radians);
    }
    return {centre.x + radius * cosine, centre.y + radius * sine};
}

void Enlarge(Box& box, Point point) {
    box.minX = std::min(box.minX, point.x);
    box.minY = std::min(box.minY, point.y);
    box.maxX = std::max(box.maxX, point.x);
    box.maxY = std::max(box.maxY, point.y);
}

} // namespace

bool ThreePointArc(Point start, Point pass, Point end, StoredArc& arc, bool& clockwise) {
    Point offset;
    double turn = 0.0;
    if (!CircleThroughThreePoints(start, pass, end, offset, turn))
        return false;
    Point centre{start.x + offset.x, start.y + offset.y};
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y))
        return false;
    clockwise = turn < 0.0;
    const double fromAngle = AngleDegrees(centre, start);
    const double toAngle = AngleDegrees(centre, end);
    arc.centre = centre;
    arc.radius = std::hypot(offset.x, offset.y);
    arc.startAngle = clockwise ? toAngle : fromAngle;
    arc.endAngle = clockwise ? fromAngle : toAngle;
    return true;
}

Box ArcBox(Point centre, double radius, double startAngle, double endAngle) {
    double start = std::fmod(startAngle + 360.0, 360.0);
    double end = std::fmod(endAngle + 360.0, 360.0);
    if (end < start)
        end += 360.0;
    else if (end == start)
        end = start + 360.0;

    Point first = PointAtAngle(centre, radius, start);
    Box box{first.x, first.y, first.x, first.y};
    // A double quadrant counter, so that an angle that is not a number ends the loop at once.
    for (double quadrant = std::floor(start / 90.0) + 1.0; quadrant * 90.0 < end; quadrant += 1.0)
        Enlarge(box, PointAtAngle(centre, radius, quadrant * 90.0));
    Enlarge(box, PointAtAngle(centre, radius, end));
    return box;
}

} // namespace kw::nc
