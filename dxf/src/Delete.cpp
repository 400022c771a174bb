// Deleting entities: ERASE by identifier or by selection, with copies of what was removed in
// history-old for the application's undo, and what only they owned and the references to them taken
// out of the other records (EraseReferences.cpp).
#include "KwDxf.h"
#include "RecordGroups.h"
#include "Records.h"

int CKwDxf::RemoveDrawingEntityAt(EntityList& list, EntityPosition position) {
    if (!position)
        return 0;
    // The data cursor must not be left on a freed record: a walk that continues after an edit
    // without starting again goes on after the removed entity.
    if (&list == &m_listEntities) {
        Entity* entity = list.GetAt(position);
        if (m_data.position == position)
            list.GetNext(m_data.position);
        if (m_data.entity == entity)
            m_data.entity = nullptr;
    }
    return RemoveListEntitiesAt(list, position);
}

int CKwDxf::ModifyDelete(unsigned long id, bool history) {
    if (m_listEntities.IsEmpty())
        return 0;
    EmptyHistoryLists();
    for (EntityPosition position = m_listEntities.GetHeadPosition(); position;) {
        EntityPosition current = position;
        Entity* entity = m_listEntities.GetNext(position);
        if (entity->m_id != id)
            continue;
        if (history)
            ModifyCopy(m_listHistoryOld, entity, 0, 0, 0, 0, 0, 0, false);
        std::vector<std::uint64_t> handles;
        kw::dxf::CollectEntityHandles(*entity, handles);
        int result = RemoveDrawingEntityAt(m_listEntities, current);
        RemoveReferencesTo(std::move(handles));
        return result;
    }
    return 0;
}

int CKwDxf::ModifyDeleteSelected(bool history) {
    if (m_listEntities.IsEmpty())
        return 0;
    EmptyHistoryLists();
    std::vector<std::uint64_t> handles;
    for (EntityPosition position = m_listEntities.GetHeadPosition(); position;) {
        EntityPosition current = position;
        Entity* entity = m_listEntities.GetNext(position);
        if (!entity->m_selected)
            continue;
        if (history)
            ModifyCopy(m_listHistoryOld, entity, 0, 0, 0, 0, 0, 0, false);
        kw::dxf::CollectEntityHandles(*entity, handles);
        RemoveDrawingEntityAt(m_listEntities, current);
    }
    RemoveReferencesTo(std::move(handles));
    return 0;
}

int CKwDxf::SetDataSelectedAll() {
    for (auto& entity : m_listEntities)
        entity->m_selected = true;
    return 0;
}
