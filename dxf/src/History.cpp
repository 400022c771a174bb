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

int CKwDxf::SetHistoryHeadPosition(EntityList& list, EntityCursor& cursor) {
    if (list.IsEmpty())
        return -1;
    cursor.MoveTo(list.GetHeadPosition());
    return 0;
}

int CKwDxf::SetHistoryNextPosition(EntityList& list, EntityCursor& cursor) {
    if (!cursor.position || list.IsEmpty())
        return -1;
    cursor.entity = list.GetNext(cursor.position);
    return 0;
}

int CKwDxf::SetHistoryOldHeadPosition() {
    return SetHistoryHeadPosition(m_listHistoryOld, m_historyOld);
}

int CKwDxf::SetHistoryOldNextPosition() {
    return SetHistoryNextPosition(m_listHistoryOld, m_historyOld);
}

int CKwDxf::SetHistoryNewHeadPosition() {
    return SetHistoryHeadPosition(m_listHistoryNew, m_historyNew);
}

int CKwDxf::SetHistoryNewNextPosition() {
    return SetHistoryNextPosition(m_listHistoryNew, m_historyNew);
}

// The queries answer -1 when no record has been stepped onto yet, instead of reading nothing (the
// parameter queries answer -1 for no entity by themselves).
int CKwDxf::GetHistoryOldParams(char& layer, unsigned int& type, unsigned long& id, unsigned int& count,
                                bool& selected) {
    return GetEntitiesParams(m_historyOld.entity, layer, type, id, count, selected);
}

int CKwDxf::GetHistoryOldLineParams(unsigned int& first, unsigned int& second, unsigned long& color,
                                    char* text) {
    return GetEntitiesLineParams(m_historyOld.entity, first, second, color, text);
}

int CKwDxf::GetHistoryOldValue(unsigned int type, unsigned int* color, double* a0, double* a1, double* a2,
                               double* a3, double* a4, double* a5, double* a6, double* a7, double* a8,
                               double* a9, double* a10, double* a11, double* a12, char** texts) {
    double* const arrays[13] = {a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12};
    return GetHistoryValue(m_historyOld, type, color, arrays, texts);
}

int CKwDxf::GetHistoryNewParams(char& layer, unsigned int& type, unsigned long& id, unsigned int& count,
                                bool& selected) {
    return GetEntitiesParams(m_historyNew.entity, layer, type, id, count, selected);
}

int CKwDxf::GetHistoryNewLineParams(unsigned int& first, unsigned int& second, unsigned long& color,
                                    char* text) {
    return GetEntitiesLineParams(m_historyNew.entity, first, second, color, text);
}

int CKwDxf::GetHistoryNewValue(unsigned int type, unsigned int* color, double* a0, double* a1, double* a2,
                               double* a3, double* a4, double* a5, double* a6, double* a7, double* a8,
                               double* a9, double* a10, double* a11, double* a12, char** texts) {
    double* const arrays[13] = {a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12};
    return GetHistoryValue(m_historyNew, type, color, arrays, texts);
}

int CKwDxf::GetHistoryValue(const EntityCursor& cursor, unsigned int type, unsigned int* color,
                            double* const* arrays, char** texts) {
    if (cursor.entity == nullptr)
        return -1;
    return GetCommonEntitiesParam(cursor.entity, type, color, arrays, texts);
}
