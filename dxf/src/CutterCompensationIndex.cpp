// Segment boxes and the uniform grid used as a pre-check by the crossing search and clearance test.
#include "CutterCompensationIndex.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kw::offset {

namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
// Relative size of the margin around every box: far above the rounding of the crossing formulas,
// far below any geometry a drawing holds.
constexpr double kRelativeMargin = 1e-9;
constexpr double kAbsoluteMargin = 1e-9;
// The grid holds at most this many cells per filed box, so building it stays linear.
constexpr double kCellsPerBox = 2.0;

void AddPoint(SegmentBox& box, double x, double y) {
    box.minX = std::min(box.minX, x);
    box.minY = std::min(box.minY, y);
    box.maxX = std::max(box.maxX, x);
    box.maxY = std::max(box.maxY, y);
}

} // namespace

SegmentBox GetSegmentBox(const NORMAL_PARAM& segment) {
    SegmentBox box;
    if (segment.radius <= 0.0) {
        box = {std::min(segment.f1, segment.f3), std::min(segment.f2, segment.f4),
               std::max(segment.f1, segment.f3), std::max(segment.f2, segment.f4)};
    } else {
        double x = 0.0;
        double y = 0.0;
        GetStartEndPoint(x, y, segment.f1, segment.f2, segment.f3, segment.f4, segment.radius, 1.0, 0);
        box = {x, y, x, y};
        GetStartEndPoint(x, y, segment.f1, segment.f2, segment.f3, segment.f4, segment.radius, 1.0, 1);
        AddPoint(box, x, y);
        // Every axis direction the sweep passes widens the box to the circle there.
        for (int quadrant = 0; quadrant < 4; ++quadrant) {
            const double angle = 90.0 * quadrant;
            unsigned int inside = 0;
            GetInArc(inside, segment.f3, segment.f4, angle);
            if (inside == 1)
                AddPoint(box, segment.f1 + segment.radius * std::cos(angle / kDegreesPerRadian),
                         segment.f2 + segment.radius * std::sin(angle / kDegreesPerRadian));
        }
    }
    const double scale = std::max(
        {std::fabs(box.minX), std::fabs(box.minY), std::fabs(box.maxX), std::fabs(box.maxY), segment.radius});
    return box.Grown(kAbsoluteMargin + kRelativeMargin * scale);
}

SegmentGrid::SegmentGrid(const std::vector<SegmentBox>& boxes) : marks_(boxes.size(), 0) {
    bool any = false;
    SegmentBox all;
    double sizeSum = 0.0;
    for (const SegmentBox& box : boxes) {
        if (!std::isfinite(box.minX) || !std::isfinite(box.minY) || !std::isfinite(box.maxX) ||
            !std::isfinite(box.maxY))
            continue;
        all = any ? SegmentBox{std::min(all.minX, box.minX), std::min(all.minY, box.minY),
                               std::max(all.maxX, box.maxX), std::max(all.maxY, box.maxY)}
                  : box;
        any = true;
        sizeSum += std::max(box.maxX - box.minX, box.maxY - box.minY);
    }
    // Boxes that are not finite cannot be filed; they take part in every query instead.
    for (std::size_t i = 0; i < boxes.size(); ++i)
        if (!std::isfinite(boxes[i].minX) || !std::isfinite(boxes[i].minY) || !std::isfinite(boxes[i].maxX) ||
            !std::isfinite(boxes[i].maxY))
            everywhere_.push_back(static_cast<int>(i));
    if (!any)
        return;
    const double width = std::max(all.maxX - all.minX, 1e-300);
    const double height = std::max(all.maxY - all.minY, 1e-300);
    const double count = static_cast<double>(boxes.size());
    // Cells about the size of a typical box, but never more cells than the grid may hold.
    cellSize_ = std::max(sizeSum / count, std::sqrt(width * height / (kCellsPerBox * count)));
    cellSize_ =
        std::max({cellSize_, width / (kCellsPerBox * count + 1.0), height / (kCellsPerBox * count + 1.0)});
    originX_ = all.minX;
    originY_ = all.minY;
    cellsX_ = static_cast<int>(std::min(width / cellSize_, kCellsPerBox * count)) + 1;
    cellsY_ = static_cast<int>(std::min(height / cellSize_, kCellsPerBox * count)) + 1;
    const std::size_t cellCount = static_cast<std::size_t>(cellsX_) * cellsY_;
    cellStart_.assign(cellCount + 1, 0);
    auto forCells = [&](const SegmentBox& box, auto&& action) {
        const int x0 = CellX(box.minX);
        const int x1 = CellX(box.maxX);
        const int y0 = CellY(box.minY);
        const int y1 = CellY(box.maxY);
        for (int cy = y0; cy <= y1; ++cy)
            for (int cx = x0; cx <= x1; ++cx)
                action(static_cast<std::size_t>(cy) * cellsX_ + cx);
    };
    for (std::size_t i = 0; i < boxes.size(); ++i)
        if (std::isfinite(boxes[i].minX) && std::isfinite(boxes[i].minY) && std::isfinite(boxes[i].maxX) &&
            std::isfinite(boxes[i].maxY))
            forCells(boxes[i], [&](std::size_t cell) { ++cellStart_[cell + 1]; });
    for (std::size_t cell = 0; cell < cellCount; ++cell)
        cellStart_[cell + 1] += cellStart_[cell];
    items_.resize(cellStart_[cellCount]);
    std::vector<std::uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (std::size_t i = 0; i < boxes.size(); ++i)
        if (std::isfinite(boxes[i].minX) && std::isfinite(boxes[i].minY) && std::isfinite(boxes[i].maxX) &&
            std::isfinite(boxes[i].maxY))
            forCells(boxes[i], [&](std::size_t cell) { items_[fill[cell]++] = static_cast<int>(i); });
}

void SegmentGrid::AddEverywhere(int item) {
    if (std::find(everywhere_.begin(), everywhere_.end(), item) == everywhere_.end())
        everywhere_.push_back(item);
}

int SegmentGrid::CellX(double x) const {
    const double cell = std::floor((x - originX_) / cellSize_);
    if (!(cell > 0.0))
        return 0;
    return cell >= cellsX_ - 1 ? cellsX_ - 1 : static_cast<int>(cell);
}

int SegmentGrid::CellY(double y) const {
    const double cell = std::floor((y - originY_) / cellSize_);
    if (!(cell > 0.0))
        return 0;
    return cell >= cellsY_ - 1 ? cellsY_ - 1 : static_cast<int>(cell);
}

} // namespace kw::offset
