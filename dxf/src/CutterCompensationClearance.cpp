// The clearance test: a piece of the offset path is thrown away as soon as one of its segments comes
// closer to the source outline than the offset distance, since a tool following it would cut into
// the part.
#include "CutterCompensationIndex.h"

#include <cmath>
#include <numbers>

namespace kw::offset {

namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
// Every measured clearance gets this much benefit of the doubt.
constexpr double kClearanceSlack = 1e-5;
// Straight parameters strictly between these lie inside the segment.
constexpr double kInsideLow = 1e-5;
constexpr double kInsideHigh = 0.99999;

struct Point {
    double x = 0.0;
    double y = 0.0;
};

// Faster than std::hypot; the coordinates of drawings are far from overflow.
double Length(double dx, double dy) {
    return std::sqrt(dx * dx + dy * dy);
}

bool IsStraight(const NORMAL_PARAM& segment) {
    return segment.radius <= 0.0;
}

double Distance(Point a, Point b) {
    return Length(b.x - a.x, b.y - a.y);
}

double AngleAbout(Point p, double centerX, double centerY) {
    return std::atan2(p.y - centerY, p.x - centerX) * kDegreesPerRadian;
}

Point ArcPoint(const NORMAL_PARAM& arc, double degrees) {
    return {arc.f1 + arc.radius * std::cos(degrees / kDegreesPerRadian),
            arc.f2 + arc.radius * std::sin(degrees / kDegreesPerRadian)};
}

bool AngleInsideArc(const NORMAL_PARAM& arc, double angle) {
    unsigned int inside = 0;
    GetInArc(inside, arc.f3, arc.f4, angle);
    return inside == 1;
}

bool TooClose(double clearance, double distance) {
    return clearance + kClearanceSlack < distance;
}

// Radial clearance of a point from an arc, counted only where the point lies within the arc's sweep.
bool PointTooCloseToArc(Point p, const NORMAL_PARAM& arc, double distance) {
    if (!AngleInsideArc(arc, AngleAbout(p, arc.f1, arc.f2)))
        return false;
    return TooClose(std::fabs(Distance(p, {arc.f1, arc.f2}) - arc.radius), distance);
}

// The foot of the perpendicular from p onto the line of a straight segment, when it falls strictly
// inside the segment.
bool FootInside(const NORMAL_PARAM& line, Point p, Point& foot) {
    const double dx = line.f3 - line.f1;
    const double dy = line.f4 - line.f2;
    const double lengthSquared = dx * dx + dy * dy;
    if (lengthSquared == 0.0)
        return false;
    const double t = ((p.x - line.f1) * dx + (p.y - line.f2) * dy) / lengthSquared;
    if (!(t > kInsideLow && t < kInsideHigh))
        return false;
    foot = {line.f1 + t * dx, line.f2 + t * dy};
    return true;
}

bool ArcTooCloseToArc(const NORMAL_PARAM& piece, const NORMAL_PARAM& source, double distance) {
    const double centers = Length(source.f1 - piece.f1, source.f2 - piece.f2);
    if (centers - piece.radius - source.radius + kClearanceSlack >= distance)
        return false;
    const Point candidates[2] = {ArcPoint(source, source.f3), ArcPoint(source, source.f4)};
    for (const Point& p : candidates)
        if (PointTooCloseToArc(p, piece, distance))
            return true;
    const double toward = AngleAbout({piece.f1, piece.f2}, source.f1, source.f2);
    return AngleInsideArc(source, toward) && PointTooCloseToArc(ArcPoint(source, toward), piece, distance);
}

// A straight segment against an arc: the segment's ends and the foot from the arc's centre.
bool LineTooCloseToArc(const NORMAL_PARAM& line, const NORMAL_PARAM& arc, double distance) {
    const Point ends[2] = {{line.f1, line.f2}, {line.f3, line.f4}};
    for (const Point& p : ends)
        if (PointTooCloseToArc(p, arc, distance))
            return true;
    Point foot;
    return FootInside(line, {arc.f1, arc.f2}, foot) && PointTooCloseToArc(foot, arc, distance);
}

bool LineTooCloseToLine(const NORMAL_PARAM& piece, const NORMAL_PARAM& source, double distance) {
    auto endsProjected = [distance](const NORMAL_PARAM& from, const NORMAL_PARAM& onto) {
        const Point ends[2] = {{from.f1, from.f2}, {from.f3, from.f4}};
        for (const Point& p : ends) {
            Point foot;
            if (FootInside(onto, p, foot) && TooClose(Distance(p, foot), distance))
                return true;
        }
        return false;
    };
    return endsProjected(piece, source) || endsProjected(source, piece);
}

bool SegmentTooClose(const NORMAL_PARAM& piece, const NORMAL_PARAM& source, double distance) {
    if (!IsStraight(piece) && !IsStraight(source))
        return ArcTooCloseToArc(piece, source, distance);
    if (!IsStraight(piece))
        return LineTooCloseToArc(source, piece, distance);
    if (!IsStraight(source))
        return LineTooCloseToArc(piece, source, distance);
    return LineTooCloseToLine(piece, source, distance);
}

std::vector<SegmentBox> GetBoxes(const SegmentPath& path) {
    std::vector<SegmentBox> boxes;
    boxes.reserve(path.size());
    for (const NORMAL_PARAM& segment : path)
        boxes.push_back(GetSegmentBox(segment));
    return boxes;
}

} // namespace

ClearanceTest::ClearanceTest(const SegmentPath& source, double d)
    : source_(source), distance_(std::fabs(d)), boxes_(GetBoxes(source)), grid_(boxes_) {}

bool ClearanceTest::KeepsClearance(const SegmentPath& piece) {
    // Every point any rule measures lies on both segments, so a clearance below the distance needs
    // boxes nearer than the distance: only those pairs are measured.
    const double reach = distance_ * (1.0 + 1e-9) + 1e-9;
    for (const NORMAL_PARAM& segment : piece) {
        const SegmentBox near = GetSegmentBox(segment).Grown(reach);
        bool violated = false;
        grid_.Query(near, [&](int index) {
            if (!violated && near.Overlaps(boxes_[index]) &&
                SegmentTooClose(segment, source_[index], distance_))
                violated = true;
        });
        if (violated)
            return false;
    }
    return true;
}

int SetCutterCompensation(const SegmentPath& source, SegmentPath& piece, double d) {
    ClearanceTest test(source, d);
    if (!test.KeepsClearance(piece))
        piece.clear();
    return 0;
}

} // namespace kw::offset
