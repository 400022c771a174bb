// Verbatim entity records for the application's undo: what values cannot re-create (texts,
// hatches, layers, line types, handles) comes back exactly as it was.
#include "KwDxf.h"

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

int CKwDxf::RestoreEntityRecord(const Entity& record, unsigned long follower) {
    EntityPosition before;
    for (EntityPosition position = m_listEntities.GetHeadPosition(); position;) {
        EntityPosition current = position;
        const Entity* entity = m_listEntities.GetNext(position);
        if (entity->m_id == record.m_id)
            return -1;
        if (follower != 0 && entity->m_id == follower)
            before = current;
    }
    // Back in its old place, the entity is drawn and written in the order it was.
    if (before)
        m_listEntities.InsertBefore(before, CopyEntityRecord(record));
    else
        m_listEntities.AddTail(CopyEntityRecord(record));
    if (record.m_id > m_entityNumber)
        m_entityNumber = record.m_id;
    return 0;
}
