// Where a block reference places its block, and where an entity drawn in its own object coordinate
// system lies in the world, from the groups of the records.
#include "KwDxf.h"
#include "Records.h"

using namespace kw::dxf;

namespace {

double RealOr(const GroupRecord& record, int code, double absent) {
    const int slot = record.FindSlot(code);
    return slot >= 0 ? record.RealValue(slot, absent) : absent;
}

int IntegerOr(const GroupRecord& record, int code, int absent) {
    const int slot = record.FindSlot(code);
    return slot >= 0 && record.IsPresent(slot) ? TextToInteger(record.Value(slot)) : absent;
}

// The kinds whose positions are given in their object coordinate system (an ELLIPSE, SPLINE, LINE
// or POINT is given in world coordinates whatever its extrusion; a POLYLINE only when it is 2D).
bool HasObjectCoordinates(const GroupRecord& kind) {
    if (kind.Template() == &kArc || kind.Template() == &kCircle || kind.Template() == &kLWPolyLine)
        return true;
    // POLYLINE flags: 8 a 3D polyline, 16 a polygon mesh, 64 a polyface mesh.
    return kind.Template() == &kPolyLine && (IntegerOr(kind, 70, 0) & (8 | 16 | 64)) == 0;
}

} // namespace

kw::Placement CKwDxf::ObjectPlacementOf(const Entity& entity) {
    const GroupRecord& kind = entity.m_kind;
    if (!HasObjectCoordinates(kind))
        return kw::Placement{};
    return kw::FromObjectCoordinates(RealOr(kind, 210, 0.0), RealOr(kind, 220, 0.0), RealOr(kind, 230, 1.0));
}

kw::InsertPlacing CKwDxf::InsertPlacingOf(const Entity& insert, const BlockRecord* block) {
    kw::InsertPlacing placing;
    const GroupRecord& kind = insert.m_kind;
    if (kind.Template() != &kInsert)
        return placing;
    placing.insertion = {RealOr(kind, 10, 0.0), RealOr(kind, 20, 0.0), RealOr(kind, 30, 0.0)};
    placing.scale = {RealOr(kind, 41, 1.0), RealOr(kind, 42, 1.0), RealOr(kind, 43, 1.0)};
    placing.rotation = RealOr(kind, 50, 0.0);
    placing.extrusion = {RealOr(kind, 210, 0.0), RealOr(kind, 220, 0.0), RealOr(kind, 230, 1.0)};
    placing.columns = IntegerOr(kind, 70, 1);
    placing.rows = IntegerOr(kind, 71, 1);
    placing.columnSpacing = RealOr(kind, 44, 0.0);
    placing.rowSpacing = RealOr(kind, 45, 0.0);
    if (block)
        placing.base = {RealOr(block->block, 10, 0.0), RealOr(block->block, 20, 0.0),
                        RealOr(block->block, 30, 0.0)};
    return placing;
}
