// Boxes of block references: the members of the referenced block, placed where the reference puts
// them (base point, scales, rotation, extrusion, every cell of an array; within the references it is
// nested in), widen the drawing extents and their own boxes (the union over all placements).
#include "KwDxf.h"
#include "Records.h"

#include <string>

using kw::dxf::BlockRecord;
using kw::dxf::Entity;

bool CKwDxf::IsBlockBeingWalked(const std::string& name) {
    for (auto position = m_listBlockStack.GetHeadPosition(); position;) {
        if (m_listBlockStack.GetNext(position)->name == name)
            return true;
    }
    return false;
}

int CKwDxf::GetMinMax_Insert(const Entity& insert, const kw::Placement& enclosing) {
    // The name is in the first scratch text; it is overwritten by the members, so it is taken first.
    const std::string name(m_minMaxTexts[0].data());
    // A block that refers to itself, directly or through other blocks, would be walked without end:
    // a reference to a block that is already being walked adds nothing.
    if (IsBlockBeingWalked(name))
        return 0;
    // Selecting a name that no block has would also clear the cursor of the enclosing block's walk,
    // which then would end early: such a reference is left out before anything is selected.
    BlockRecord* block = FindBlock(name);
    if (!block || SetBlocksName(name.c_str()) == 0)
        return 0;
    const kw::InsertPlacing placing = InsertPlacingOf(insert, block);
    for (std::size_t cell = 0, cells = kw::InsertCellCount(placing); cell < cells; ++cell) {
        const kw::Placement placement = kw::Compose(enclosing, kw::InsertCellPlacement(placing, cell));
        // A reference that flattens its block (a scale of 0) draws nothing to measure.
        if (placement.Flattens())
            continue;
        SetBlocksDataHeadPosition();
        while (IsBlocksDataAvailable()) {
            // Blocks that reference each other many times over multiply the work with every level; past
            // the budget the remaining references add nothing rather than keep the reader busy for hours.
            if (++m_blockMemberVisits > m_blockMemberVisitLimit)
                break;
            SetBlocksDataNextPosition();
            Entity* member = m_blocks.entity;
            const unsigned int type = m_blocks.type;
            const unsigned int count = m_blocks.count;
            if (member)
                AddEntityExtents(member, type, count, placement);
        }
    }
    ReleaseBlocksName(name.c_str());
    return 0;
}
