// Containment in a corner region bounded by two straight sides from the source corner and the runs
// of the two offsets to their meeting point, which may be arcs.
#include "OffsetCorners.h"

#include <cmath>

namespace kw::offset {

namespace {

// Winding of a closed polygon about p, counted with signed crossings of the ray to the right.
int PolygonWinding(const PathPoint* points, int count, PathPoint p) {
    int winding = 0;
    for (int k = 0; k < count; ++k) {
        const PathPoint a = points[k];
        const PathPoint b = points[(k + 1) % count];
        const double side = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (a.y <= p.y && b.y > p.y && side > 0.0)
            ++winding;
        else if (a.y > p.y && b.y <= p.y && side < 0.0)
            --winding;
    }
    return winding;
}

// What an arc run traversed from `from` to `to` adds to the winding of its chord: the region between
// chord and arc, counted +1 when the arc is traversed counter-clockwise.
int ArcCorrection(const NORMAL_PARAM& run, bool againstTravel, PathPoint p) {
    if (run.radius <= 0.0)
        return 0;
    const double dx = p.x - run.f1;
    const double dy = p.y - run.f2;
    if (!(dx * dx + dy * dy < run.radius * run.radius))
        return 0;
    const PathPoint a = PointAtFraction(run, 0.0);
    const PathPoint b = PointAtFraction(run, 1.0);
    const PathPoint middle = PointAtFraction(run, 0.5);
    const double sideOfArc = (b.x - a.x) * (middle.y - a.y) - (b.y - a.y) * (middle.x - a.x);
    const double sideOfPoint = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (!(sideOfArc * sideOfPoint > 0.0))
        return 0;
    const bool counterClockwise = (run.sense > 0.0) != againstTravel;
    return counterClockwise ? 1 : -1;
}

} // namespace

bool CornerRegion::StrictlyContains(PathPoint p, double margin) const {
    // The winding is the cheaper test and rules out most points; the margin is measured only inside.
    const PathPoint meeting = PointAtFraction(firstRun, 1.0);
    const PathPoint polygon[4] = {corner, firstEnd, meeting, secondStart};
    const int winding = PolygonWinding(polygon, 4, p) + ArcCorrection(firstRun, false, p) +
                        ArcCorrection(secondRun, false, p);
    if (winding == 0)
        return false;
    NORMAL_PARAM sides[2];
    sides[0] = GetChordSegment(corner.x, corner.y, firstEnd.x, firstEnd.y, 0.0);
    sides[1] = GetChordSegment(secondStart.x, secondStart.y, corner.x, corner.y, 0.0);
    return !(PointDistance(p, sides[0]) <= margin || PointDistance(p, sides[1]) <= margin ||
             PointDistance(p, firstRun) <= margin || PointDistance(p, secondRun) <= margin);
}

} // namespace kw::offset
