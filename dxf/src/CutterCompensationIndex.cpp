// Segment boxes and the uniform grid used as a pre-check by the crossing search and clearance test.
#include "CutterCompensationIndex.h"
#include "kw/PlaneGeometry.h"

#include <algorithm>
#include <cmath>

namespace kw::offset {

namespace {

void AddPoint(SegmentBox& box, double x, double y) {
    box.minX = std::min(box.minX, x);
    box.minY = std::min(box.minY, y);
    box.maxX = std::max(box.maxX, x);
    box.maxY = std::max(box.maxY, y);
}

} // namespace

SegmentBox GetArcBox(const NORMAL_PARAM& segment) {
    double x = 0.0;
    double y = 0.0;
    GetStartEndPoint(x, y, segment.f1, segment.f2, segment.f3, segment.f4, segment.radius, 1.0, 0);
    SegmentBox box = {x, y, x, y};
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
    return WithMargin(box, segment.radius);
}

namespace {

bool IsFinite(const SegmentBox& box) {
    return std::isfinite(box.minX) && std::isfinite(box.minY) && std::isfinite(box.maxX) &&
           std::isfinite(box.maxY);
}

// An item that would need more cells than this is offered to every query instead.
constexpr double kMostCellsPerItem = 64.0;
// Cells are this many times the average box size: a box then meets two cells or so, and a cell holds
// a few boxes.
constexpr double kCellsPerAverageBox = 2.0;

} // namespace

void SegmentGrid::Build(const std::vector<SegmentBox>& boxes, double smallestCell) {
    originX_ = 0.0;
    originY_ = 0.0;
    cellsPerUnit_ = 1.0;
    slots_.clear();
    occupied_ = 0;
    items_.clear();
    lowest_.clear();
    everywhere_.clear();
    marks_.assign(boxes.size(), 0);
    stamp_ = 0;
    double sizeSum = 0.0;
    std::size_t finite = 0;
    for (const SegmentBox& box : boxes) {
        if (!IsFinite(box))
            continue;
        if (finite == 0) {
            originX_ = box.minX;
            originY_ = box.minY;
        }
        originX_ = std::min(originX_, box.minX);
        originY_ = std::min(originY_, box.minY);
        sizeSum += std::max(box.maxX - box.minX, box.maxY - box.minY);
        ++finite;
    }
    if (finite == 0) {
        for (std::size_t i = 0; i < boxes.size(); ++i)
            everywhere_.push_back(static_cast<int>(i));
        return;
    }
    const double average = sizeSum / static_cast<double>(finite);
    const double cell = std::max(kCellsPerAverageBox * average, smallestCell);
    cellsPerUnit_ = cell > 0.0 ? 1.0 / cell : 1.0;

    // First pass: the cells of every item (its lowest cell and how many cells it spans each way,
    // none for an item that is not filed) and how many cell entries they make.
    std::vector<std::uint16_t>& spans = spans_;
    spans.assign(boxes.size(), 0);
    lowest_.resize(boxes.size());
    std::size_t entries = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        CellRange range;
        if (!GetCellRange(boxes[i], range) ||
            static_cast<double>(range.x1 - range.x0 + 1) * static_cast<double>(range.y1 - range.y0 + 1) >
                kMostCellsPerItem) {
            everywhere_.push_back(static_cast<int>(i));
            continue;
        }
        lowest_[i] = {static_cast<std::int32_t>(range.x0), static_cast<std::int32_t>(range.y0)};
        spans[i] = static_cast<std::uint16_t>((range.x1 - range.x0 + 1) | ((range.y1 - range.y0 + 1) << 8));
        entries += static_cast<std::size_t>((range.x1 - range.x0 + 1) * (range.y1 - range.y0 + 1));
    }
    std::size_t tableSize = 16;
    while (tableSize < 2 * entries)
        tableSize *= 2;
    slots_.assign(tableSize, Slot{});
    tileShift_ = 1;
    while ((std::size_t{1} << (2 * (tileShift_ + 1))) <= tableSize && tileShift_ < 16)
        ++tileShift_;
    tileMask_ = (std::uint64_t{1} << tileShift_) - 1;
    slotMask_ = tableSize - 1;
    // Consecutive segments of a path mostly share cells, so the last few slots found are tried
    // first; the slot of every entry is kept for the second walk, which then needs no lookups.
    constexpr int kRemembered = 4;
    std::uint64_t rememberedKeys[kRemembered] = {kEmptyKey, kEmptyKey, kEmptyKey, kEmptyKey};
    std::uint32_t rememberedSlots[kRemembered] = {};
    int nextMemory = 0;
    std::vector<std::uint32_t>& entrySlots = entrySlots_;
    entrySlots.clear();
    entrySlots.reserve(entries);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const std::int64_t x0 = lowest_[i].x;
        const std::int64_t y0 = lowest_[i].y;
        const std::int64_t x1 = x0 + (spans[i] & 0xFF) - 1;
        const std::int64_t y1 = y0 + (spans[i] >> 8) - 1;
        for (std::int64_t cy = y0; cy <= y1; ++cy)
            for (std::int64_t cx = x0; cx <= x1; ++cx) {
                const std::uint64_t key = Key(cx, cy);
                int known = -1;
                for (int m = 0; m < kRemembered; ++m)
                    if (rememberedKeys[m] == key)
                        known = m;
                std::uint32_t slot = 0;
                if (known >= 0) {
                    slot = rememberedSlots[known];
                } else {
                    slot = static_cast<std::uint32_t>(&FindOrInsert(key) - slots_.data());
                    rememberedKeys[nextMemory] = key;
                    rememberedSlots[nextMemory] = slot;
                    nextMemory = (nextMemory + 1) % kRemembered;
                }
                ++slots_[slot].end;
                entrySlots.push_back(slot);
            }
    }
    std::uint32_t next = 0;
    for (Slot& slot : slots_) {
        if (slot.key == kEmptyKey)
            continue;
        const std::uint32_t count = slot.end;
        slot.begin = next;
        slot.end = next;
        next += count;
    }
    items_.resize(next);
    std::size_t entry = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const std::size_t cells = static_cast<std::size_t>((spans[i] & 0xFF) * (spans[i] >> 8));
        for (std::size_t k = 0; k < cells; ++k)
            items_[slots_[entrySlots[entry++]].end++] = static_cast<int>(i);
    }
}

std::size_t SegmentGrid::HeldBytes() const {
    return slots_.capacity() * sizeof(Slot) + items_.capacity() * sizeof(int) +
           lowest_.capacity() * sizeof(CellCorner) + everywhere_.capacity() * sizeof(int) +
           marks_.capacity() * sizeof(std::uint32_t) + spans_.capacity() * sizeof(std::uint16_t) +
           entrySlots_.capacity() * sizeof(std::uint32_t);
}

SegmentGrid::Slot& SegmentGrid::FindOrInsert(std::uint64_t key) {
    for (std::size_t at = Hash(key) & slotMask_;; at = (at + 1) & slotMask_) {
        if (slots_[at].key == key)
            return slots_[at];
        if (slots_[at].key == kEmptyKey) {
            slots_[at].key = key;
            ++occupied_;
            return slots_[at];
        }
    }
}

} // namespace kw::offset
