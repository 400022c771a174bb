// The uniform grid of the picking index.
#include "DrawPassIndex.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quadrel {

namespace {

// Caps the grid at 2048 by 2048 cells, so a column or row is at most 2047 and fits the 16-bit
// firstColumn and firstRow of a cell entry.
constexpr int kMaximumGridSide = 2048;
// A box over 8 by 8 cells (64) still goes into the grid; one over 9 by 8 (72) goes to a list that
// is scanned whole, so no box makes more than 64 entries.
constexpr long kLargeBoxCells = 64;

bool Meets(const PickBox& a, const PickBox& b) {
    return a.x0 <= b.x1 && a.x1 >= b.x0 && a.y0 <= b.y1 && a.y1 >= b.y0;
}

} // namespace

// Boxes must be added before Build, which empties positions_ and boxes_; a later Build indexes
// only what was added since. A position whose box is not finite is returned by every Candidates
// call instead.
void PickIndex::Add(std::uint32_t position, const PickBox& box) {
    if (!(std::isfinite(box.x0) && std::isfinite(box.y0) && std::isfinite(box.x1) && std::isfinite(box.y1))) {
        always_.push_back(position);
        return;
    }
    positions_.push_back(position);
    boxes_.push_back(box);
}

// Clamped while still a double, so a far-off coordinate cannot overflow the int. With bounds 0 to
// 100 and 10 columns, x = 100 gives 10 and becomes 9, and x = -5 becomes 0.
int PickIndex::CellX(double x) const {
    const double cell = std::floor((x - bounds_.x0) / cellWidth_);
    return static_cast<int>(std::clamp(cell, 0.0, static_cast<double>(columns_ - 1)));
}

int PickIndex::CellY(double y) const {
    const double cell = std::floor((y - bounds_.y0) / cellHeight_);
    return static_cast<int>(std::clamp(cell, 0.0, static_cast<double>(rows_ - 1)));
}

// The binary search relies on Build having sorted identified_ by id. When the id is not found, box
// and position are left untouched.
bool PickIndex::BoxOf(unsigned long id, PickBox& box, std::uint32_t* position) const {
    const auto found =
        std::lower_bound(identified_.begin(), identified_.end(), id,
                         [](const Identified& entry, unsigned long key) { return entry.id < key; });
    if (found == identified_.end() || found->id != id)
        return false;
    box = found->box;
    if (position)
        *position = found->position;
    return true;
}

void PickIndex::Build() {
    std::sort(identified_.begin(), identified_.end(),
              [](const Identified& a, const Identified& b) { return a.id < b.id; });
    largePositions_.clear();
    largeBoxes_.clear();
    cellStart_.clear();
    cellEntries_.clear();
    if (boxes_.empty()) {
        // Zero columns make Candidates skip the grid and return just the always_ positions.
        columns_ = rows_ = 0;
        return;
    }
    bounds_ = boxes_.front();
    for (const PickBox& box : boxes_) {
        bounds_.x0 = std::min(bounds_.x0, box.x0);
        bounds_.y0 = std::min(bounds_.y0, box.y0);
        bounds_.x1 = std::max(bounds_.x1, box.x1);
        bounds_.y1 = std::max(bounds_.y1, box.y1);
    }
    // About two entities per cell.
    const double side = std::sqrt(static_cast<double>(boxes_.size()) / 2.0);
    // For 200 boxes the side is sqrt(100) = 10, giving 100 cells.
    columns_ = rows_ = static_cast<int>(std::clamp(side, 1.0, static_cast<double>(kMaximumGridSide)));
    // The tiny minimum avoids dividing zero by zero when all boxes share a single x; they then
    // fall in column 0.
    cellWidth_ = std::max((bounds_.x1 - bounds_.x0) / columns_, 1e-300);
    cellHeight_ = std::max((bounds_.y1 - bounds_.y0) / rows_, 1e-300);

    const std::size_t cells = static_cast<std::size_t>(columns_) * rows_;
    std::vector<std::uint32_t> counts(cells + 1, 0);
    auto forCells = [&](const PickBox& box, auto action) {
        const int cx0 = CellX(box.x0), cx1 = CellX(box.x1), cy0 = CellY(box.y0), cy1 = CellY(box.y1);
        for (int y = cy0; y <= cy1; ++y)
            for (int x = cx0; x <= cx1; ++x)
                action(static_cast<std::size_t>(y) * columns_ + x);
    };
    std::vector<bool> isLarge(boxes_.size(), false);
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        const PickBox& box = boxes_[i];
        const long spanned =
            static_cast<long>(CellX(box.x1) - CellX(box.x0) + 1) * (CellY(box.y1) - CellY(box.y0) + 1);
        if (spanned > kLargeBoxCells) {
            isLarge[i] = true;
            largePositions_.push_back(positions_[i]);
            largeBoxes_.push_back(box);
            continue;
        }
        forCells(box, [&](std::size_t cell) { ++counts[cell + 1]; });
    }
    // Turns counts into start offsets: cells holding 2, 0 and 3 entries are stored as 0, 2, 0, 3
    // and become 0, 2, 2, 5.
    for (std::size_t c = 0; c < cells; ++c)
        counts[c + 1] += counts[c];
    cellStart_ = counts;
    cellEntries_.resize(counts[cells]);
    // A separate write cursor per cell, so that cellStart_ keeps the offsets Candidates reads.
    std::vector<std::uint32_t> fill(counts.begin(), counts.end() - 1);
    // Rounded outward, a box in single precision still holds the whole box.
    const auto below = [](double value) {
        const auto near = static_cast<float>(value);
        return static_cast<double>(near) > value ? std::nextafter(near, -HUGE_VALF) : near;
    };
    const auto above = [](double value) {
        const auto near = static_cast<float>(value);
        return static_cast<double>(near) < value ? std::nextafter(near, HUGE_VALF) : near;
    };
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        if (isLarge[i])
            continue;
        const PickBox& box = boxes_[i];
        const CellEntry entry{positions_[i],
                              static_cast<std::uint16_t>(CellX(box.x0)),
                              static_cast<std::uint16_t>(CellY(box.y0)),
                              below(box.x0),
                              below(box.y0),
                              above(box.x1),
                              above(box.y1)};
        // Must visit exactly the cells counted above, or entries would spill into the next cell's
        // range.
        forCells(box, [&](std::size_t cell) { cellEntries_[fill[cell]++] = entry; });
    }
    positions_ = {};
    boxes_ = {};
}

std::vector<std::uint32_t> PickIndex::Candidates(const PickBox& region) const {
    std::vector<std::uint32_t> found(always_);
    // Needed because CellX and CellY clamp: a region outside the bounds would otherwise search the
    // edge cells.
    if (columns_ > 0 && Meets(region, bounds_)) {
        const int cx0 = CellX(region.x0), cx1 = CellX(region.x1), cy0 = CellY(region.y0),
                  cy1 = CellY(region.y1);
        for (int y = cy0; y <= cy1; ++y)
            for (int x = cx0; x <= cx1; ++x) {
                const std::size_t cell = static_cast<std::size_t>(y) * columns_ + x;
                for (std::uint32_t k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) {
                    // For a box in columns 2 to 4 and a region over 3 to 5, max(2, 3) = 3, so it
                    // is taken in column 3 and skipped in 4.
                    const CellEntry& entry = cellEntries_[k];
                    // A box in several cells of the region is taken in the first of them only.
                    if (std::max<int>(entry.firstColumn, cx0) != x || std::max<int>(entry.firstRow, cy0) != y)
                        continue;
                    if (entry.x0 <= region.x1 && entry.x1 >= region.x0 && entry.y0 <= region.y1 &&
                        entry.y1 >= region.y0)
                        found.push_back(entry.position);
                }
            }
        for (std::size_t i = 0; i < largeBoxes_.size(); ++i)
            if (Meets(largeBoxes_[i], region))
                found.push_back(largePositions_[i]);
    }
    // One position may have been added with several boxes, so duplicates can remain; sorting
    // brings them together for unique and returns positions in ascending order.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

} // namespace quadrel
