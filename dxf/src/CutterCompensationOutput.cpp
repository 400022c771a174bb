// Turning a kept piece of segment records back into polyline vertices with bulges.
#include "kw/OffsetPath.h"
#include "kw/PlaneGeometry.h"

#include <cmath>

namespace kw::offset {

namespace {

// A piece whose end comes back this close to its start is closed.
constexpr double kClosedGap = 1e-7;

void ArcPoint(const NORMAL_PARAM& arc, double degrees, double& x, double& y) {
    x = arc.f1 + arc.radius * std::cos(degrees / kDegreesPerRadian);
    y = arc.f2 + arc.radius * std::sin(degrees / kDegreesPerRadian);
}

PolylineVertex VertexOf(const NORMAL_PARAM& segment) {
    if (segment.radius <= 0.0)
        return {segment.f1, segment.f2, 0.0};
    double ax = 0.0;
    double ay = 0.0;
    double bx = 0.0;
    double by = 0.0;
    ArcPoint(segment, segment.f3, ax, ay);
    ArcPoint(segment, segment.f4, bx, by);
    const double end = segment.f4 < segment.f3 ? segment.f4 + 360.0 : segment.f4;
    const double chord = std::fmod(std::atan2(by - ay, bx - ax) * kDegreesPerRadian + 360.0, 360.0);
    // The chord direction is 90 degrees minus half the sweep past the end angle; the bulge is the
    // tangent of a quarter of the sweep (tan repeats every 180 degrees, so the turn count drops out).
    const double bulge = std::tan((90.0 - (chord - end)) * 0.5 / kDegreesPerRadian);
    if (segment.sense > 0.0)
        return {ax, ay, bulge};
    return {bx, by, -bulge};
}

} // namespace

OffsetPolyline SetLineToPolyLine(const SegmentPath& piece) {
    OffsetPolyline polyline;
    if (piece.empty())
        return polyline;
    polyline.vertices.reserve(piece.size() + 1);
    for (const NORMAL_PARAM& segment : piece)
        polyline.vertices.push_back(VertexOf(segment));
    double startX = 0.0;
    double startY = 0.0;
    double endX = 0.0;
    double endY = 0.0;
    const NORMAL_PARAM& first = piece.front();
    const NORMAL_PARAM& last = piece.back();
    GetStartEndPoint(startX, startY, first.f1, first.f2, first.f3, first.f4, first.radius, first.sense, 0);
    GetStartEndPoint(endX, endY, last.f1, last.f2, last.f3, last.f4, last.radius, last.sense, 1);
    polyline.closed = std::fabs(startX - endX) < kClosedGap && std::fabs(startY - endY) < kClosedGap;
    if (!polyline.closed)
        polyline.vertices.push_back({endX, endY, 0.0});
    return polyline;
}

int RemoveList_NORMAL_PARAM(kw::PtrList<NORMAL_PARAM>& list) {
    list.RemoveAll();
    return 0;
}

} // namespace kw::offset
