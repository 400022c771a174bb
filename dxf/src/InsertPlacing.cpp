// Where a block reference places its block, and where an entity drawn in its own object coordinate
// system lies in the world, from the groups of the records.
#include "KwDxf.h"
#include "RecordValues.h"
#include "Records.h"

using namespace kw::dxf;

namespace {

// Reads placement values out of record groups, with RealOr and IntegerOr supplying a default for
// each group that is absent. InsertPlacingOf gathers a reference's own groups and adds the base
// point of the block that ReferencedBlock finds by name. The two public queries differ only in the
// cursor whose entity they pass to InsertPlacingAt. ObjectPlacementOf stands apart and needs only
// the entity's kind and extrusion.
double RealOr(const GroupRecord& record, int code, double absent) {
    const int slot = record.FindSlot(code);
    return slot >= 0 ? record.RealValue(slot, absent) : absent;
}

// TextToInteger takes no default, so presence is tested here, while RealOr hands its default on to
// RealValue.
int IntegerOr(const GroupRecord& record, int code, int absent) {
    const int slot = record.FindSlot(code);
    return slot >= 0 && record.IsPresent(slot) ? TextToInteger(record.Value(slot)) : absent;
}

} // namespace

// Other kinds get a default Placement. The three polyline bits add up to 88: flags 1 pass the test
// and use the extrusion, flags 9 contain the 8 and do not.
kw::Placement kw::dxf::ObjectPlacementOf(const Entity& entity) {
    const GroupRecord& kind = entity.m_kind;
    const bool given = kind.Template() == &kArc || kind.Template() == &kCircle ||
                       kind.Template() == &kLWPolyLine ||
                       // POLYLINE flags: 8 a 3D polyline, 16 a polygon mesh, 64 a polyface mesh.
                       (kind.Template() == &kPolyLine && (IntegerOr(kind, 70, 0) & (8 | 16 | 64)) == 0);
    if (!given)
        return kw::Placement{};
    return kw::FromObjectCoordinates(RealOr(kind, 210, 0.0), RealOr(kind, 220, 0.0), RealOr(kind, 230, 1.0));
}

// A null block is allowed and leaves the base point at its default, as does a record that is no
// INSERT for the whole placing.
kw::InsertPlacing CKwDxf::InsertPlacingOf(const Entity& insert, const BlockRecord* block) {
    kw::InsertPlacing placing;
    const GroupRecord& kind = insert.m_kind;
    if (kind.Template() != &kInsert)
        return placing;
    placing.insertion = {RealOr(kind, 10, 0.0), RealOr(kind, 20, 0.0), RealOr(kind, 30, 0.0)};
    // Absent scales default to 1, not 0, because a scale of 0 would flatten the block.
    placing.scale = {RealOr(kind, 41, 1.0), RealOr(kind, 42, 1.0), RealOr(kind, 43, 1.0)};
    placing.rotation = RealOr(kind, 50, 0.0);
    placing.extrusion = {RealOr(kind, 210, 0.0), RealOr(kind, 220, 0.0), RealOr(kind, 230, 1.0)};
    // Only an absent count becomes 1; a count that is present passes through as written, even 0.
    placing.columns = IntegerOr(kind, 70, 1);
    placing.rows = IntegerOr(kind, 71, 1);
    placing.columnSpacing = RealOr(kind, 44, 0.0);
    placing.rowSpacing = RealOr(kind, 45, 0.0);
    if (block)
        placing.base = {RealOr(block->block, 10, 0.0), RealOr(block->block, 20, 0.0),
                        RealOr(block->block, 30, 0.0)};
    return placing;
}

int CKwDxf::GetDataInsertPlacing(kw::InsertPlacing& placing) {
    return InsertPlacingAt(m_data.entity, placing);
}

int CKwDxf::GetBlocksDataInsertPlacing(kw::InsertPlacing& placing) {
    return InsertPlacingAt(m_blocks.entity, placing);
}

// On -1 the caller's placing is untouched. A reference whose block is not found still succeeds,
// without that block's base point.
int CKwDxf::InsertPlacingAt(const Entity* insert, kw::InsertPlacing& placing) {
    if (insert == nullptr || insert->m_kind.Template() != &kInsert)
        return -1;
    placing = InsertPlacingOf(*insert, ReferencedBlock(*insert));
    return 0;
}

// Null when the record has no name, so callers must test the result before using the block.
BlockRecord* CKwDxf::ReferencedBlock(const Entity& insert) {
    const int nameSlot = insert.m_kind.FindSlot(2);
    if (nameSlot < 0 || !insert.m_kind.IsPresent(nameSlot))
        return nullptr;
    return FindBlock(insert.m_kind.Value(nameSlot));
}
