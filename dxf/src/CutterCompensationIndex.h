// Boxes of path segments and a uniform grid over them: the pre-check that lets the crossing search
// and the clearance test look only at segments whose boxes come near each other. The grid answers
// a superset of the overlapping boxes; callers still compare the boxes and then run the exact test.
#pragma once

#include "kw/OffsetPath.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kw::offset {

struct SegmentBox {
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;

    bool Overlaps(const SegmentBox& other) const {
        return minX <= other.maxX && other.minX <= maxX && minY <= other.maxY && other.minY <= maxY;
    }
    bool Contains(const SegmentBox& other) const {
        return minX <= other.minX && other.maxX <= maxX && minY <= other.minY && other.maxY <= maxY;
    }
    SegmentBox Grown(double margin) const {
        return {minX - margin, minY - margin, maxX + margin, maxY + margin};
    }
};

// The box grown by a margin that absorbs the rounding of the crossing computations (a crossing found
// by them may sit a few ulps outside the exact geometry): relative to its coordinates and the radius,
// far above that rounding, far below any geometry a drawing holds.
inline SegmentBox WithMargin(const SegmentBox& box, double radius) {
    constexpr double kRelativeMargin = 1e-9;
    constexpr double kAbsoluteMargin = 1e-9;
    const double scale = std::max(
        {std::fabs(box.minX), std::fabs(box.minY), std::fabs(box.maxX), std::fabs(box.maxY), radius});
    return box.Grown(kAbsoluteMargin + kRelativeMargin * scale);
}

// The box of an arc's points, with the margin.
SegmentBox GetArcBox(const NORMAL_PARAM& arc);

// The box of the points the segment covers, with the margin.
inline SegmentBox GetSegmentBox(const NORMAL_PARAM& segment) {
    if (segment.radius > 0.0)
        return GetArcBox(segment);
    return WithMargin({std::min(segment.f1, segment.f3), std::min(segment.f2, segment.f4),
                       std::max(segment.f1, segment.f3), std::max(segment.f2, segment.f4)},
                      segment.radius);
}

// Cells about twice the size of a typical box (or the smallest cell asked for, if larger), kept in a
// hash table so that only cells that hold something take memory: an outline is a thin ring of
// segments whose box is mostly empty.
class SegmentGrid {
public:
    SegmentGrid() = default;
    explicit SegmentGrid(const std::vector<SegmentBox>& boxes, double smallestCell = 0.0) {
        Build(boxes, smallestCell);
    }
    // Files the boxes anew, in the memory the grid already holds.
    void Build(const std::vector<SegmentBox>& boxes, double smallestCell = 0.0);
    // The bytes the grid holds.
    std::size_t HeldBytes() const;

    // Calls visit(index) once for every item filed in a cell that meets the box, and for every item
    // offered to all queries.
    template <class Visit>
    void Query(const SegmentBox& box, Visit&& visit) {
        QueryUntil(box, [&](int item) {
            visit(item);
            return false;
        });
    }

    // The same, but stops at the first item for which visit returns true; returns whether it stopped.
    template <class Visit>
    bool QueryUntil(const SegmentBox& box, Visit&& visit) {
        ++stamp_;
        for (int item : everywhere_)
            if (Mark(item) && visit(item))
                return true;
        if (slots_.empty())
            return false;
        CellRange range;
        if (!GetCellRange(box, range))
            return false;
        const double cells =
            static_cast<double>(range.x1 - range.x0 + 1) * static_cast<double>(range.y1 - range.y0 + 1);
        if (cells > static_cast<double>(occupied_)) {
            for (const Slot& slot : slots_)
                if (slot.key != kEmptyKey && InRange(slot.key, range) && VisitSlot(slot, visit))
                    return true;
            return false;
        }
        for (std::int64_t cy = range.y0; cy <= range.y1; ++cy)
            for (std::int64_t cx = range.x0; cx <= range.x1; ++cx)
                if (const Slot* slot = Find(Key(cx, cy)); slot && VisitSlot(*slot, visit))
                    return true;
        return false;
    }

    // Calls visit(a, b) with a < b once for every two items whose boxes overlap; boxes are the ones
    // the grid was made of. Two items filed in one cell are taken there when it holds the lowest
    // corner of their boxes' overlap, which lies in a cell of each.
    template <class Visit>
    void ForEachOverlap(const std::vector<SegmentBox>& boxes, Visit&& visit) const {
        for (const Slot& slot : slots_) {
            if (slot.key == kEmptyKey)
                continue;
            for (std::uint32_t p = slot.begin; p < slot.end; ++p) {
                const SegmentBox& first = boxes[items_[p]];
                for (std::uint32_t q = p + 1; q < slot.end; ++q) {
                    const SegmentBox& second = boxes[items_[q]];
                    if (first.Overlaps(second) &&
                        Key(std::max(lowest_[items_[p]].x, lowest_[items_[q]].x),
                            std::max(lowest_[items_[p]].y, lowest_[items_[q]].y)) == slot.key)
                        visit(items_[p], items_[q]);
                }
            }
        }
        if (everywhere_.empty())
            return;
        std::vector<char> everywhere(boxes.size(), 0);
        for (int item : everywhere_)
            everywhere[item] = 1;
        for (int item : everywhere_)
            for (int other = 0; other < static_cast<int>(boxes.size()); ++other)
                if (other != item && (everywhere[other] == 0 || other > item) &&
                    boxes[item].Overlaps(boxes[other]))
                    visit(std::min(item, other), std::max(item, other));
    }

private:
    static constexpr std::uint64_t kEmptyKey = ~std::uint64_t{0};
    struct Slot {
        std::uint64_t key = kEmptyKey;
        std::uint32_t begin = 0;
        std::uint32_t end = 0;
    };
    struct CellRange {
        std::int64_t x0 = 0;
        std::int64_t y0 = 0;
        std::int64_t x1 = 0;
        std::int64_t y1 = 0;
    };

    static std::uint64_t Key(std::int64_t cx, std::int64_t cy) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(cx)) << 32) |
               static_cast<std::uint32_t>(cy);
    }
    static bool InRange(std::uint64_t key, const CellRange& range) {
        const auto cx = static_cast<std::int32_t>(static_cast<std::uint32_t>(key >> 32));
        const auto cy = static_cast<std::int32_t>(static_cast<std::uint32_t>(key));
        return cx >= range.x0 && cx <= range.x1 && cy >= range.y0 && cy <= range.y1;
    }
    template <class Visit>
    bool VisitSlot(const Slot& slot, Visit& visit) {
        for (std::uint32_t k = slot.begin; k < slot.end; ++k)
            if (Mark(items_[k]) && visit(items_[k]))
                return true;
        return false;
    }
    bool GetCellRange(const SegmentBox& box, CellRange& range) const {
        if (!(std::isfinite(box.minX) && std::isfinite(box.minY) && std::isfinite(box.maxX) &&
              std::isfinite(box.maxY)))
            return false;
        range = {Cell(box.minX, originX_), Cell(box.minY, originY_), Cell(box.maxX, originX_),
                 Cell(box.maxY, originY_)};
        return true;
    }
    // The cell of a coordinate, limited so that cell indices stay within 32 bits. The floor is taken
    // by hand: it is called for every box corner, and std::floor is a library call on plain x86-64.
    std::int64_t Cell(double value, double origin) const {
        constexpr double kLargestCell = 1e9;
        double cell = (value - origin) * cellsPerUnit_;
        if (!(cell > -kLargestCell))
            cell = -kLargestCell;
        if (cell > kLargestCell)
            cell = kLargestCell;
        const auto whole = static_cast<std::int64_t>(cell);
        return static_cast<double>(whole) > cell ? whole - 1 : whole;
    }
    // Neighbouring cells land in neighbouring slots: within a square tile of cells that fills the
    // table, the slot is the cell's row and column in the tile, so the cells of a query box and the
    // cells along a path are visited with few cache misses; each tile's cells are moved by a
    // scrambled number of its own, so distant tiles share slots rarely.
    std::uint64_t Hash(std::uint64_t key) const {
        const std::uint64_t cx = key >> 32;
        const std::uint64_t cy = key & 0xFFFFFFFF;
        std::uint64_t tile =
            (cx >> tileShift_) * 0x9E3779B97F4A7C15ULL ^ (cy >> tileShift_) * 0xC2B2AE3D27D4EB4FULL;
        tile ^= tile >> 32;
        return (((cy & tileMask_) << tileShift_) | (cx & tileMask_)) ^ tile;
    }
    const Slot* Find(std::uint64_t key) const {
        for (std::size_t at = Hash(key) & slotMask_;; at = (at + 1) & slotMask_) {
            if (slots_[at].key == key)
                return &slots_[at];
            if (slots_[at].key == kEmptyKey)
                return nullptr;
        }
    }
    Slot& FindOrInsert(std::uint64_t key);
    bool Mark(int item) {
        if (marks_[item] == stamp_)
            return false;
        marks_[item] = stamp_;
        return true;
    }

    double originX_ = 0.0;
    double originY_ = 0.0;
    double cellsPerUnit_ = 1.0;
    // Cells per side of a hash tile: 2^tileShift_.
    int tileShift_ = 1;
    std::uint64_t tileMask_ = 1;
    std::size_t slotMask_ = 0;
    std::vector<Slot> slots_;
    std::size_t occupied_ = 0;
    std::vector<int> items_;
    // The lowest cell of each filed item's box.
    struct CellCorner {
        std::int32_t x = 0;
        std::int32_t y = 0;
    };
    std::vector<CellCorner> lowest_;
    std::vector<int> everywhere_;
    std::vector<std::uint32_t> marks_;
    std::uint32_t stamp_ = 0;
    // Kept for the next build: each item's cell span, and the slot of each cell entry.
    std::vector<std::uint16_t> spans_;
    std::vector<std::uint32_t> entrySlots_;
};

// The clearance test of pieces against one source outline, with the source filed in a grid once.
class ClearanceTest {
public:
    ClearanceTest() = default;
    // Clearances short of the distance by less than the slack pass; the slack is at least a small
    // fixed one.
    ClearanceTest(const SegmentPath& source, double d, double slack = 0.0) { Reset(source, d, slack); }
    // Tests against another source from now on, in the memory the test already holds.
    void Reset(const SegmentPath& source, double d, double slack = 0.0);
    std::size_t HeldBytes() const { return boxes_.capacity() * sizeof(SegmentBox) + grid_.HeldBytes(); }
    // True when no point of the segment, or of the piece, comes closer to the source than the
    // distance (less a small slack).
    bool KeepsClearance(const NORMAL_PARAM& segment);
    bool KeepsClearance(const SegmentPath& piece);
    // Points closer to the source than this are too close.
    double Required() const { return required_; }

private:
    const SegmentPath* source_ = nullptr;
    double distance_ = 0.0;
    double required_ = 0.0;
    std::vector<SegmentBox> boxes_;
    SegmentGrid grid_;
    bool gridBuilt_ = false;
    int queries_ = 0;
    // The source segment that came too close last, or -1.
    int lastTooClose_ = -1;
};

// The flag of a path segment that may come nearer the outline than the distance where it meets
// nothing of the path (a straight connector between offsets that do not meet, an arc shrunk through
// its centre): it is cut where it meets the circles of the distance about the outline's vertices,
// and its pieces are measured one by one.
constexpr int kUnsureSegment = 2;

// A path the offset keeps, and whether it closes on itself.
struct KeptPath {
    SegmentPath segments;
    bool closed = false;
};

struct PathJoin;

// Cuts path wherever it meets itself and walks the pieces that keep their clearance from source
// into paths (see SetSeperateCrossPolyLine). joins, when given, are the joins the offset made without
// a bridge; without them, the corner regions are found by joining anew.
std::vector<KeptPath> CutAndKeep(const SegmentPath& source, const SegmentPath& path, bool closed, double d,
                                 const std::vector<PathJoin>* joins = nullptr);

} // namespace kw::offset
