// Plane geometry of the NC reader: arc angles, the circle through three points and the extents of a
// counter-clockwise arc.
#pragma once

namespace kw::nc {

struct Point {
    double x = 0.0;
    double y = 0.0;
};

struct Box {
    double minX, minY, maxX, maxY;
};

// Direction of point as seen from centre, in degrees from -180 to 180.
double AngleDegrees(Point centre, Point point);

// The circle through start, pass and end: its centre relative to start. False when the three points
// lie on one line (or so close to it that the centre is not a finite number). turn receives
// 2 (a.x b.y - b.x a.y) with a = pass - start, b = end - start: positive when the path turns left at
// the pass point, negative when it turns right.
bool CircleThroughThreePoints(Point start, Point pass, Point end, Point& centreOffset, double& turn);

// The box of a counter-clockwise arc from startAngle to endAngle (degrees) about centre: its end
// points and every multiple of 90 degrees strictly between them; equal angles count as a full turn.
Box ArcBox(Point centre, double radius, double startAngle, double endAngle);

} // namespace kw::nc
