// The clearance test: a piece of the offset path is kept only when none of it comes closer to the
// source outline than the offset distance, since a tool following it would cut into the part.
#include "CutterCompensationIndex.h"
#include "OffsetGeometry.h"

#include <algorithm>
#include <cmath>

namespace kw::offset {

namespace {

// Every measured clearance gets this much of the distance as benefit of the doubt: far above the rounding of
// offset points, which lie at the distance exactly, far below any feature a drawing holds.
constexpr double kClearanceSlack = 1e-8;
constexpr double kRelativeSlack = 1e-3;
constexpr int kQueriesWithoutGrid = 16;
// The grid's cells are at least this many times the required distance, so that a query box (a
// piece's box grown by it) meets a few cells, not tens of them.
constexpr double kCellsPerRequired = 2.0;

// Squared distance from p to the straight segment from a to b.
double PointLineSquared(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax;
    const double dy = by - ay;
    const double lengthSquared = dx * dx + dy * dy;
    double t = lengthSquared > 0.0 ? ((px - ax) * dx + (py - ay) * dy) / lengthSquared : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = ax + t * dx - px;
    const double ey = ay + t * dy - py;
    return ex * ex + ey * ey;
}

double Orientation(double ax, double ay, double bx, double by, double px, double py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// True when two straight segments come closer than `required`: they cross, or an end of one lies
// nearer than that to the other.
bool StraightTooClose(const NORMAL_PARAM& a, const NORMAL_PARAM& b, double required) {
    const double limit = required * required;
    if (PointLineSquared(a.f1, a.f2, b.f1, b.f2, b.f3, b.f4) < limit ||
        PointLineSquared(a.f3, a.f4, b.f1, b.f2, b.f3, b.f4) < limit ||
        PointLineSquared(b.f1, b.f2, a.f1, a.f2, a.f3, a.f4) < limit ||
        PointLineSquared(b.f3, b.f4, a.f1, a.f2, a.f3, a.f4) < limit)
        return true;
    const double o1 = Orientation(a.f1, a.f2, a.f3, a.f4, b.f1, b.f2);
    const double o2 = Orientation(a.f1, a.f2, a.f3, a.f4, b.f3, b.f4);
    const double o3 = Orientation(b.f1, b.f2, b.f3, b.f4, a.f1, a.f2);
    const double o4 = Orientation(b.f1, b.f2, b.f3, b.f4, a.f3, a.f4);
    return ((o1 > 0.0 && o2 < 0.0) || (o1 < 0.0 && o2 > 0.0)) &&
           ((o3 > 0.0 && o4 < 0.0) || (o3 < 0.0 && o4 > 0.0));
}

// The distance between two boxes, squared.
double BoxDistanceSquared(const SegmentBox& a, const SegmentBox& b) {
    const double dx = std::max({0.0, a.minX - b.maxX, b.minX - a.maxX});
    const double dy = std::max({0.0, a.minY - b.maxY, b.minY - a.maxY});
    return dx * dx + dy * dy;
}

} // namespace

void ClearanceTest::Reset(const SegmentPath& source, double d, double slack) {
    source_ = &source;
    distance_ = std::fabs(d);
    required_ =
        distance_ - std::min(std::max(kClearanceSlack * distance_, slack), kRelativeSlack * distance_);
    boxes_.clear();
    boxes_.reserve(source.size());
    for (const NORMAL_PARAM& segment : source)
        boxes_.push_back(GetSegmentBox(segment));
    gridBuilt_ = false;
    queries_ = 0;
    lastTooClose_ = -1;
}

bool ClearanceTest::KeepsClearance(const NORMAL_PARAM& segment) {
    if (!(required_ > 0.0))
        return true;
    // A distance below the required one needs boxes nearer than it: only those pairs are measured.
    const SegmentBox box = GetSegmentBox(segment);
    const SegmentBox near = box.Grown(required_);
    const double limit = required_ * required_;
    const bool straight = segment.radius <= 0.0;
    // True when the source segment comes too close; the search stops at the first.
    auto tooClose = [&](int index) {
        if (!near.Overlaps(boxes_[index]) || !(BoxDistanceSquared(box, boxes_[index]) < limit))
            return false;
        const NORMAL_PARAM& other = (*source_)[index];
        const bool tooClose = straight && other.radius <= 0.0 ? StraightTooClose(segment, other, required_)
                                                              : SegmentDistance(segment, other) < required_;
        if (tooClose)
            lastTooClose_ = index;
        return tooClose;
    };
    // Pieces thrown away one after the other mostly come too close to the same source segment: it
    // is tried first.
    if (lastTooClose_ >= 0 && tooClose(lastTooClose_))
        return false;
    // The first few segments are measured against every box; the grid pays off for more.
    if (!gridBuilt_ && ++queries_ > kQueriesWithoutGrid) {
        grid_.Build(boxes_, kCellsPerRequired * required_);
        gridBuilt_ = true;
    }
    if (gridBuilt_)
        return !grid_.QueryUntil(near, tooClose);
    for (std::size_t index = 0; index < boxes_.size(); ++index)
        if (tooClose(static_cast<int>(index)))
            return false;
    return true;
}

bool ClearanceTest::KeepsClearance(const SegmentPath& piece) {
    return std::all_of(piece.begin(), piece.end(),
                       [this](const NORMAL_PARAM& segment) { return KeepsClearance(segment); });
}

int SetCutterCompensation(const SegmentPath& source, SegmentPath& piece, double d) {
    ClearanceTest test(source, d);
    if (!test.KeepsClearance(piece))
        piece.clear();
    return 0;
}

} // namespace kw::offset
