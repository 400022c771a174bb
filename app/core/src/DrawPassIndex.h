// The spatial index of a drawing view's picking pass: the box of every drawable entity by its walk
// position, in a uniform grid, so that a pick replays only the entities whose box meets the region.
#pragma once

#include "KwDxf.h"

#include <cstdint>
#include <vector>

namespace quadrel {

struct PickBox {
    double x0, y0, x1, y1;
};

class PickIndex {
public:
    // Entities without a box (a RAY, or one whose extents query fails) are always replayed.
    void AddAlways(std::uint32_t position) { always_.push_back(position); }
    void Add(std::uint32_t position, const PickBox& box);
    // The box of an entity by its identifier, for finding what a hover change touches; entities without
    // a box have none here.
    void AddIdentified(unsigned long id, const PickBox& box, std::uint32_t position) {
        identified_.push_back({id, box, position});
    }
    // Lays out the grid once every entity was added.
    void Build();
    // The box of the entity with this identifier, and its walk position when asked; false when it has
    // none or is not known.
    bool BoxOf(unsigned long id, PickBox& box, std::uint32_t* position = nullptr) const;

    // The walk positions of the entities whose box meets the region, and those without a box, in
    // walk order.
    std::vector<std::uint32_t> Candidates(const PickBox& region) const;

    // For a drawing: the data cursor before each entity, by walk position, so that a pick goes straight
    // to its candidates instead of walking the whole list. Empty for sources without such a cursor.
    std::vector<CKwDxf::EntityPosition> cursors;
    // The document's entity count when the index was built; another count means it is stale.
    int builtForCount = -1;

private:
    int CellX(double x) const;
    int CellY(double y) const;

    // The boxes added, by walk position, until the grid is laid out.
    std::vector<std::uint32_t> positions_;
    std::vector<PickBox> boxes_;
    std::vector<std::uint32_t> always_;
    struct Identified {
        unsigned long id;
        PickBox box;
        std::uint32_t position;
    };
    std::vector<Identified> identified_; // sorted by identifier once built
    // Boxes spanning many cells are tested one by one instead of filling the grid.
    std::vector<std::uint32_t> largePositions_;
    std::vector<PickBox> largeBoxes_;
    PickBox bounds_{0, 0, 0, 0};
    int columns_ = 0, rows_ = 0;
    double cellWidth_ = 1, cellHeight_ = 1;
    // A box in every cell it meets, with what a query tests, so that a query reads its cells' entries
    // one after another: the box (single precision, rounded outward) and the first cell it meets, where
    // a query that meets several of its cells takes it.
    struct CellEntry {
        std::uint32_t position;
        std::uint16_t firstColumn, firstRow;
        float x0, y0, x1, y1;
    };
    std::vector<std::uint32_t> cellStart_;
    std::vector<CellEntry> cellEntries_;
};

} // namespace quadrel
