// Boxes of block references: the members of the referenced block, moved by the insertion point (and
// by those of the references it is nested in), widen the drawing extents and their own boxes. Only
// translation is applied: scale, rotation and arrays of the reference do not enter the extents.
#include "KwDxf.h"
#include "Records.h"

#include <string>

using kw::dxf::Entity;

bool CKwDxf::IsBlockBeingWalked(const std::string& name) {
    for (auto position = m_listBlockStack.GetHeadPosition(); position;) {
        if (m_listBlockStack.GetNext(position)->name == name)
            return true;
    }
    return false;
}

int CKwDxf::GetMinMax_Insert(bool nested, double x, double y, double z) {
    // The reference's own values are in the scratch arrays; they are overwritten by the first member,
    // so the insertion point and the name are taken out first.
    double insertX = m_minMaxArrays[kw::InsertValues::kX][0];
    double insertY = m_minMaxArrays[kw::InsertValues::kY][0];
    double insertZ = m_minMaxArrays[kw::InsertValues::kZ][0];
    if (nested) {
        insertX += x;
        insertY += y;
        insertZ += z;
    }
    const std::string name(m_minMaxTexts[0].data());
    // A block that refers to itself, directly or through other blocks, would be walked without end:
    // a reference to a block that is already being walked adds nothing.
    if (IsBlockBeingWalked(name))
        return 0;
    // Selecting a name that no block has would also clear the cursor of the enclosing block's walk,
    // which then would end early: such a reference is left out before anything is selected.
    if (!FindBlock(name) || SetBlocksName(name.c_str()) == 0)
        return 0;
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
            AddEntityExtents(member, type, count, true, insertX, insertY, insertZ);
    }
    ReleaseBlocksName(name.c_str());
    return 0;
}
