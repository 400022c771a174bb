// Verbatim entity records for the application's undo: what values cannot re-create (texts,
// hatches, layers, line types, handles) comes back exactly as it was.
#include "KwDxf.h"
#include "Records.h"

#include <unordered_map>
#include <unordered_set>

// Copies entity records out of the drawing, puts them back and removes them by identifier.
// CopyEntityRecord is the base of both directions: records handed out and records put back are
// separate copies, so neither side shares groups with the other. The selection mark is not among
// the copied fields. Identifiers tie the calls together: restoring skips one that is already in
// the drawing, and a follower's identifier names the entity to insert before.
std::unique_ptr<CKwDxf::Entity> CKwDxf::CopyEntityRecord(const Entity& source) {
    auto copy = std::make_unique<Entity>();
    for (int axis = 0; axis < 3; ++axis) {
        copy->m_minimum[axis] = source.m_minimum[axis];
        copy->m_maximum[axis] = source.m_maximum[axis];
    }
    copy->m_id = source.m_id;
    copy->m_type = source.m_type;
    copy->m_common = source.m_common.Clone();
    copy->m_kind = source.m_kind.Clone();
    return copy;
}

// Deletes here, where the full record type is included; deleting through an incomplete type would
// not run its destructor properly.
void kw::dxf::EntityRecordDeleter::operator()(Entity* record) const noexcept {
    delete record;
}

// The copies come in drawing order, and the drawing itself stays unchanged.
std::vector<kw::dxf::EntityRecordCopy>
CKwDxf::CopyEntityRecords(const std::function<bool(std::uint32_t id, bool selected)>& wanted) const {
    std::vector<kw::dxf::EntityRecordCopy> copies;
    for (const auto& entity : m_listEntities)
        if (wanted(entity->m_id, entity->m_selected))
            copies.emplace_back(CopyEntityRecord(*entity).release());
    return copies;
}

std::uint32_t CKwDxf::RecordId(const Entity& record) {
    return record.m_id;
}

// Answers -1 when the identifier is already in the drawing; a follower of 0 appends the record at
// the end.
int CKwDxf::RestoreEntityRecord(const Entity& record, unsigned long follower) {
    const Entity* records[] = {&record};
    const unsigned long followers[] = {follower};
    return RestoreEntityRecords(records, followers, 1) == 1 ? 0 : -1;
}

std::size_t CKwDxf::RestoreEntityRecords(const Entity* const* records, const unsigned long* followers,
                                         std::size_t count) {
    if (count == 0)
        return 0;
    // One walk finds every identifier in the drawing, so that putting back a whole erased drawing
    // does not search the list once per entity.
    std::unordered_map<std::uint32_t, EntityPosition> positions;
    positions.reserve(m_listEntities.GetCount() + count);
    for (EntityPosition position = m_listEntities.GetHeadPosition(); position;) {
        // GetNext advances the position, so the entity's own place is kept first.
        EntityPosition current = position;
        positions.emplace(m_listEntities.GetNext(position)->m_id, current);
    }
    std::size_t restored = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Entity& record = *records[i];
        if (positions.count(record.m_id))
            continue;
        // A null followers array, a follower of 0 or one not in the drawing sends the record to
        // the end of the list.
        auto follower =
            followers ? positions.find(static_cast<std::uint32_t>(followers[i])) : positions.end();
        // Back in its old place, the entity is drawn and written in the order it was.
        EntityPosition placed = follower != positions.end() && followers[i] != 0
                                    ? m_listEntities.InsertBefore(follower->second, CopyEntityRecord(record))
                                    : m_listEntities.AddTail(CopyEntityRecord(record));
        // A restored record can serve as follower to later ones, so neighbours must come last
        // first. With 1 and 4 left, restoring 3 before 4 and then 2 before 3 gives 1, 2, 3, 4;
        // taking 2 first finds no 3 and puts it at the end.
        positions.emplace(record.m_id, placed);
        // New entities take ++m_entityNumber, so the counter must not stay below a restored
        // identifier: at 40, restoring 57 makes the next one 58.
        if (record.m_id > m_entityNumber)
            m_entityNumber = record.m_id;
        ++restored;
    }
    return restored;
}

// The history is emptied even when nothing gets removed. Identifiers not in the drawing are
// ignored, and repeated ones count once.
std::size_t CKwDxf::RemoveEntityRecords(const unsigned long* ids, std::size_t count) {
    EmptyHistoryLists();
    if (count == 0 || m_listEntities.IsEmpty())
        return 0;
    std::unordered_set<unsigned long> wanted(ids, ids + count);
    std::size_t removed = 0;
    for (EntityPosition position = m_listEntities.GetHeadPosition(); position;) {
        EntityPosition current = position;
        const Entity* entity = m_listEntities.GetNext(position);
        if (!wanted.count(entity->m_id))
            continue;
        // The walk has already stepped past this entity, so removing it leaves the next position
        // usable.
        RemoveDrawingEntityAt(m_listEntities, current);
        ++removed;
    }
    return removed;
}
