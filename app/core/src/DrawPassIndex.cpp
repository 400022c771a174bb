// The uniform grid of the picking index.
#include "DrawPassIndex.h"

#include <algorithm>
#include <cmath>

namespace quadrel {

namespace {

constexpr int kMaximumGridSide = 2048;
constexpr long kLargeBoxCells = 64;

bool Meets(const PickBox& a, const PickBox& b) {
    return a.x0 <= b.x1 && a.x1 >= b.x0 && a.y0 <= b.y1 && a.y1 >= b.y0;
}

} // namespace

void PickIndex::Add(std::uint32_t position, const PickBox& box) {
    if (!(std::isfinite(box.x0) && std::isfinite(box.y0) && std::isfinite(box.x1) && std::isfinite(box.y1))) {
        always_.push_back(position);
        return;
    }
    positions_.push_back(position);
    boxes_.push_back(box);
}

int PickIndex::CellX(double x) const {
    const double cell = std::floor((x - bounds_.x0) / cellWidth_);
    return static_cast<int>(std::clamp(cell, 0.0, static_cast<double>(columns_ - 1)));
}

int PickIndex::CellY(double y) const {
    const double cell = std::floor((y - bounds_.y0) / cellHeight_);
    return static_cast<int>(std::clamp(cell, 0.0, static_cast<double>(rows_ - 1)));
}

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
    large_.clear();
    cellStart_.clear();
    cellItems_.clear();
    if (boxes_.empty()) {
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
    columns_ = rows_ = static_cast<int>(std::clamp(side, 1.0, static_cast<double>(kMaximumGridSide)));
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
            large_.push_back(static_cast<std::uint32_t>(i));
            continue;
        }
        forCells(box, [&](std::size_t cell) { ++counts[cell + 1]; });
    }
    for (std::size_t c = 0; c < cells; ++c)
        counts[c + 1] += counts[c];
    cellStart_ = counts;
    cellItems_.resize(counts[cells]);
    std::vector<std::uint32_t> fill(counts.begin(), counts.end() - 1);
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        if (!isLarge[i])
            forCells(boxes_[i],
                     [&](std::size_t cell) { cellItems_[fill[cell]++] = static_cast<std::uint32_t>(i); });
}

std::vector<std::uint32_t> PickIndex::Candidates(const PickBox& region) const {
    std::vector<std::uint32_t> found(always_);
    if (columns_ > 0 && Meets(region, bounds_)) {
        // A box spanning several cells of the region is tested and taken once: a stamp per box marks
        // those already seen by this query, without clearing the marks between queries.
        if (seen_.size() != boxes_.size())
            seen_.assign(boxes_.size(), 0);
        if (++stamp_ == 0) {
            std::fill(seen_.begin(), seen_.end(), 0);
            stamp_ = 1;
        }
        const int cx0 = CellX(region.x0), cx1 = CellX(region.x1), cy0 = CellY(region.y0),
                  cy1 = CellY(region.y1);
        for (int y = cy0; y <= cy1; ++y)
            for (int x = cx0; x <= cx1; ++x) {
                const std::size_t cell = static_cast<std::size_t>(y) * columns_ + x;
                for (std::uint32_t k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) {
                    const std::uint32_t item = cellItems_[k];
                    if (seen_[item] == stamp_)
                        continue;
                    seen_[item] = stamp_;
                    if (Meets(boxes_[item], region))
                        found.push_back(positions_[item]);
                }
            }
        for (std::uint32_t i : large_)
            if (Meets(boxes_[i], region))
                found.push_back(positions_[i]);
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

} // namespace quadrel
