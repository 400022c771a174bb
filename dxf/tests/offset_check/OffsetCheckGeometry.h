// Exact geometry of polylines with bulges, written for checking offsets independently of the offset
// code: distance from a point to a path, points along segments, and crossings between segments.
#pragma once

#include "kw/OffsetPath.h"

#include <vector>

namespace offset_check {

using kw::offset::PolylineVertex;
using Vertices = std::vector<PolylineVertex>;

// One segment of a polyline from (ax, ay) to (bx, by). An arc has radius > 0, its centre, the angle of
// its start seen from the centre and its signed sweep in radians (positive counter-clockwise).
struct Segment {
    double ax = 0.0;
    double ay = 0.0;
    double bx = 0.0;
    double by = 0.0;
    double cx = 0.0;
    double cy = 0.0;
    double radius = 0.0;
    double startAngle = 0.0;
    double sweep = 0.0;
    // Bounding box.
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
    bool IsArc() const { return radius > 0.0; }
};

Segment MakeSegment(const PolylineVertex& a, const PolylineVertex& b);
std::vector<Segment> Segments(const Vertices& vertices, bool closed);

double Length(const Segment& s);
void PointAt(const Segment& s, double t, double& x, double& y);
double Distance(double x, double y, const Segment& s);
double Distance(double x, double y, const std::vector<Segment>& path);
// Distance from a point to the full line or circle that carries the segment.
double DistanceToCarrier(double x, double y, const Segment& s);

// The number of points where a and b meet, leaving out points within `margin` of an end of both (the
// joint of neighbours) and tangent touches; an overlap of collinear lines or concentric arcs counts
// as one.
int Crossings(const Segment& a, const Segment& b, double margin);
// Crossings of every pair of segments of one or several loops or paths (pairs within a path
// included), by a sweep over bounding boxes; stops counting at `limit`.
int CrossingsAmong(const std::vector<std::vector<Segment>>& paths, double margin, int limit = 1);
// Crossings between the segments of two sets.
int CrossingsBetween(const std::vector<Segment>& one, const std::vector<Segment>& two, double margin,
                     int limit = 1);

// The bounding box of a polyline's segments and the larger of its width and height.
double Size(const std::vector<Segment>& path);

} // namespace offset_check
