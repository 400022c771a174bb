// Boxes of path segments and a uniform grid over them: the pre-check that lets the crossing search
// and the clearance test look only at segments whose boxes come near each other. The grid answers
// a superset of the overlapping boxes; callers still compare the boxes and then run the exact test.
#pragma once

#include "kw/OffsetPath.h"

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

// The box of the points the segment covers, grown by a margin that absorbs the rounding of the
// crossing computations (a crossing found by them may sit a few ulps outside the exact geometry).
SegmentBox GetSegmentBox(const NORMAL_PARAM& segment);

class SegmentGrid {
public:
    explicit SegmentGrid(const std::vector<SegmentBox>& boxes);

    // Calls visit(index) once for every item whose cells meet the box, and for every item added
    // with AddEverywhere.
    template <class Visit>
    void Query(const SegmentBox& box, Visit&& visit) {
        ++stamp_;
        for (int item : everywhere_)
            if (Mark(item))
                visit(item);
        if (cellsX_ == 0)
            return;
        const int x0 = CellX(box.minX);
        const int x1 = CellX(box.maxX);
        const int y0 = CellY(box.minY);
        const int y1 = CellY(box.maxY);
        for (int cy = y0; cy <= y1; ++cy)
            for (int cx = x0; cx <= x1; ++cx) {
                const std::size_t cell = static_cast<std::size_t>(cy) * cellsX_ + cx;
                for (std::uint32_t k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k)
                    if (Mark(items_[k]))
                        visit(items_[k]);
            }
    }

    // An item whose geometry grew beyond the box it was filed under is offered to every query.
    void AddEverywhere(int item);

private:
    int CellX(double x) const;
    int CellY(double y) const;
    bool Mark(int item) {
        if (marks_[item] == stamp_)
            return false;
        marks_[item] = stamp_;
        return true;
    }

    double originX_ = 0.0;
    double originY_ = 0.0;
    double cellSize_ = 1.0;
    int cellsX_ = 0;
    int cellsY_ = 0;
    std::vector<std::uint32_t> cellStart_;
    std::vector<int> items_;
    std::vector<int> everywhere_;
    std::vector<std::uint32_t> marks_;
    std::uint32_t stamp_ = 0;
};

// The clearance test of pieces against one source outline, with the source filed in a grid once.
class ClearanceTest {
public:
    ClearanceTest(const SegmentPath& source, double d);
    // True when no segment of the piece comes closer to the source than the distance.
    bool KeepsClearance(const SegmentPath& piece);

private:
    const SegmentPath& source_;
    double distance_;
    std::vector<SegmentBox> boxes_;
    SegmentGrid grid_;
};

} // namespace kw::offset
