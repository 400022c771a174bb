/*
 * Finds, for every contour, the closed contours around it and the innermost of them. A first pass
 * measures boxes and signed areas, then a grid over the closed contours' boxes narrows the
 * candidates for one probe point per contour, and an exact containment test decides. Parents are
 * chosen in a last pass, because that choice compares holder counts which must all be known by
 * then.
 */
#include "Nesting.h"

#include "PathGeometry.h"

#include <algorithm>
#include <cmath>

namespace kw::cam {

namespace {

// The boxes of the closed contours in a grid of about as many cells as contours.
class BoxGrid {
public:
    // Keeps a reference to boxes, which must outlive the grid and stay unchanged.
    explicit BoxGrid(const std::vector<Box>& boxes, const std::vector<int>& members) : boxes_(boxes) {
        if (members.empty())
            return;
        area_ = boxes[static_cast<std::size_t>(members[0])];
        for (int member : members) {
            const Box& box = boxes[static_cast<std::size_t>(member)];
            area_ = {std::min(area_.x0, box.x0), std::min(area_.y0, box.y0), std::max(area_.x1, box.x1),
                     std::max(area_.y1, box.y1)};
        }
        // Ten members give a 3 by 3 grid; the cap of 1024 bounds the cell array.
        side_ = std::clamp(static_cast<int>(std::sqrt(static_cast<double>(members.size()))), 1, 1024);
        cells_.resize(static_cast<std::size_t>(side_) * static_cast<std::size_t>(side_));
        for (int member : members) {
            const Box& box = boxes[static_cast<std::size_t>(member)];
            // A box is listed in every cell it touches, so a lookup reads one cell and meets each
            // member at most once.
            for (int y = CellY(box.y0); y <= CellY(box.y1); ++y)
                for (int x = CellX(box.x0); x <= CellX(box.x1); ++x)
                    cells_[Index(x, y)].push_back(member);
        }
    }

    // The contours whose box holds point.
    template <class Visit>
    void ForEachHolding(Point point, Visit visit) const {
        if (cells_.empty() || !area_.Holds(point))
            return;
        for (int member : cells_[Index(CellX(point.x), CellY(point.y))])
            if (boxes_[static_cast<std::size_t>(member)].Holds(point))
                visit(member);
    }

private:
    int Cell(double value, double low, double high) const {
        // An area without extent along this axis would divide by zero below.
        if (!(high > low))
            return 0;
        // With low 0, high 100 and 4 cells, 30 falls in cell 1, while 100 computes to 4 and is
        // clamped to 3.
        return std::clamp(static_cast<int>((value - low) / (high - low) * side_), 0, side_ - 1);
    }
    int CellX(double x) const { return Cell(x, area_.x0, area_.x1); }
    int CellY(double y) const { return Cell(y, area_.y0, area_.y1); }
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * side_ + static_cast<std::size_t>(x);
    }

    const std::vector<Box>& boxes_;
    Box area_;
    int side_ = 1;
    std::vector<std::vector<int>> cells_;
};

} // namespace

// Every contour needs at least one vertex, since its box and probe read the first.
Nesting FindNesting(const std::vector<Contour>& contours) {
    const std::size_t count = contours.size();
    Nesting nesting{std::vector<int>(count, 0), std::vector<int>(count, -1), std::vector<double>(count, 0.0),
                    std::vector<Box>(count)};
    std::vector<double> areas(count, 0.0);
    std::vector<int> closed;
    for (std::size_t i = 0; i < count; ++i) {
        nesting.boxes[i] = PathBox(contours[i].path);
        if (contours[i].path.closed) {
            nesting.signedArea[i] = SignedArea(contours[i].path);
            areas[i] = std::fabs(nesting.signedArea[i]);
            closed.push_back(static_cast<int>(i));
        }
    }
    const BoxGrid grid(nesting.boxes, closed);
    // The holders of contour i: holders[firstHolder[i] .. firstHolder[i + 1]).
    std::vector<int> holders;
    std::vector<std::size_t> firstHolder(count + 1, 0);
    for (std::size_t i = 0; i < count; ++i) {
        firstHolder[i] = holders.size();
        // A point of the contour's own line: a contour that holds it holds this point too, unless
        // the two touch there.
        const Point probe = SegmentMidpoint(contours[i].path, 0);
        grid.ForEachHolding(probe, [&](int holder) {
            const auto at = static_cast<std::size_t>(holder);
            // The strict comparison keeps duplicates from holding each other. A parent thus always
            // has the larger area, so parent chains cannot loop, which PlanCuts needs to finish
            // its countdown of children.
            if (at != i && areas[at] > areas[i] && Contains(contours[at].path, probe))
                holders.push_back(holder);
        });
        nesting.holders[i] = static_cast<int>(holders.size() - firstHolder[i]);
    }
    firstHolder[count] = holders.size();
    // The innermost holder is the holder that is itself held most.
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t h = firstHolder[i]; h < firstHolder[i + 1]; ++h) {
            const int holder = holders[h];
            // For an island in a hole in an outline, the outline has 0 holders and the hole 1, so
            // the hole becomes the island's parent.
            if (nesting.parent[i] < 0 || nesting.holders[static_cast<std::size_t>(holder)] >
                                             nesting.holders[static_cast<std::size_t>(nesting.parent[i])])
                nesting.parent[i] = holder;
        }
    return nesting;
}

} // namespace kw::cam
