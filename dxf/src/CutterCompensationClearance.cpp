// The clearance test: a piece of the offset path is kept only when none of it comes closer to the
// source outline than the offset distance, since a tool following it would cut into the part.
#include "CutterCompensationIndex.h"
#include "OffsetGeometry.h"

#include <algorithm>
#include <cmath>

namespace kw::offset {

namespace {

// Every measured clearance gets this much benefit of the doubt: far above the rounding of offset
// points, which lie at the distance exactly, far below any feature a drawing holds.
constexpr double kClearanceSlack = 1e-5;
constexpr double kRelativeSlack = 1e-3;

std::vector<SegmentBox> GetBoxes(const SegmentPath& path) {
    std::vector<SegmentBox> boxes;
    boxes.reserve(path.size());
    for (const NORMAL_PARAM& segment : path)
        boxes.push_back(GetSegmentBox(segment));
    return boxes;
}

} // namespace

ClearanceTest::ClearanceTest(const SegmentPath& source, double d)
    : source_(source), distance_(std::fabs(d)),
      required_(distance_ - std::min(kClearanceSlack, kRelativeSlack * distance_)), boxes_(GetBoxes(source)),
      grid_(boxes_) {}

bool ClearanceTest::KeepsClearance(const NORMAL_PARAM& segment) {
    if (!(required_ > 0.0))
        return true;
    // A distance below the required one needs boxes nearer than it: only those pairs are measured.
    const SegmentBox near = GetSegmentBox(segment).Grown(required_);
    bool violated = false;
    grid_.Query(near, [&](int index) {
        if (!violated && near.Overlaps(boxes_[index]) && SegmentDistance(segment, source_[index]) < required_)
            violated = true;
    });
    return !violated;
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
