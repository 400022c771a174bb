#include "NcGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kw::nc {

namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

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

double AngleDegrees(Point centre, Point point) {
    return std::atan2(point.y - centre.y, point.x - centre.x) * kDegreesPerRadian;
}

bool CircleThroughThreePoints(Point start, Point pass, Point end, Point& centreOffset, double& turn) {
    Point a{pass.x - start.x, pass.y - start.y};
    Point b{end.x - start.x, end.y - start.y};
    turn = 2.0 * (a.x * b.y - b.x * a.y);
    if (turn == 0.0)
        return false;
    double squaredA = a.x * a.x + a.y * a.y;
    double squaredB = b.x * b.x + b.y * b.y;
    centreOffset = {(squaredA * b.y - squaredB * a.y) / turn, (squaredB * a.x - squaredA * b.x) / turn};
    return std::isfinite(centreOffset.x) && std::isfinite(centreOffset.y) &&
           std::isfinite(std::hypot(centreOffset.x, centreOffset.y));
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
