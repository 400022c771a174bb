// Deleting entities: ERASE by identifier or by selection, with copies of what was removed in
// history-old for the application's undo, and what only they owned and the references to them taken
// out of the other records (EraseReferences.cpp).
#include "KwDxf.h"
#include "RecordGroups.h"
#include "Records.h"

namespace {

// The handles of an entity and of its sub-records (attributes, vertices, ...): any of them may own
// objects or be referred to.
void CollectHandles(const kw::dxf::Entity& entity, std::vector<std::uint64_t>& handles) {
    std::uint64_t handle = 0;
    if (kw::dxf::ParseHandle(entity.m_common.Value(kw::dxf::kCommonHandle), handle))
        handles.push_back(handle);
    if (!entity.m_kind.HasChildren())
        return;
    for (int list = 0; list < kw::dxf::RecordChildren::kListCount; ++list)
        for (const kw::dxf::GroupRecord& child : entity.m_kind.Children(list))
            for (const kw::dxf::RecordGroup& group : kw::dxf::RecordGroupsOf(child))
                if (group.HasValue() && group.code == 5 && kw::dxf::ParseHandle(group.text, handle)) {
                    handles.push_back(handle);
                    break;
                }
}

} // namespace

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
        CollectHandles(*entity, handles);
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
        CollectHandles(*entity, handles);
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
