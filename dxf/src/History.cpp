// The history lists: copies of what the last edit removed (history-old) and created (history-new),
// walked by the application to build its undo step.
#include "KwDxf.h"
#include "Records.h"

int CKwDxf::EmptyHistoryLists() {
    RemoveListEntities(m_listHistoryOld);
    RemoveListEntities(m_listHistoryNew);
    // The cursors pointed into the records just freed.
    m_historyOld.MoveTo(EntityPosition());
    m_historyNew.MoveTo(EntityPosition());
    m_referenceChanges.reset();
    return 0;
}

int CKwDxf::SetHistoryHeadPosition(HistoryList which) {
    EntityList& list = HistoryEntities(which);
    if (list.IsEmpty())
        return -1;
    HistoryCursor(which).MoveTo(list.GetHeadPosition());
    return 0;
}

int CKwDxf::SetHistoryNextPosition(HistoryList which) {
    EntityList& list = HistoryEntities(which);
    EntityCursor& cursor = HistoryCursor(which);
    if (!cursor.position || list.IsEmpty())
        return -1;
    cursor.entity = list.GetNext(cursor.position);
    return 0;
}

// The queries answer -1 when no record has been stepped onto yet, instead of reading nothing (the
// parameter queries answer -1 for no entity by themselves).
int CKwDxf::GetHistoryParams(HistoryList which, char& layer, unsigned int& type, unsigned long& id,
                             unsigned int& count, bool& selected) {
    return GetEntitiesParams(HistoryCursor(which).entity, layer, type, id, count, selected);
}

int CKwDxf::GetHistoryLineParams(HistoryList which, unsigned int& first, unsigned int& second,
                                 unsigned long& color, char* text) {
    return GetEntitiesLineParams(HistoryCursor(which).entity, first, second, color, text);
}

int CKwDxf::GetHistoryValue(HistoryList which, unsigned int type, unsigned int* color, double* const* arrays,
                            char** texts) {
    Entity* entity = HistoryCursor(which).entity;
    if (entity == nullptr)
        return -1;
    return GetCommonEntitiesParam(entity, type, color, arrays, texts);
}
