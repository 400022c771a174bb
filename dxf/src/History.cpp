// The history lists: copies of what the last edit removed (history-old) and created (history-new),
// walked by the application to build its undo step.
#include "KwDxf.h"
#include "Records.h"

int CKwDxf::EmptyHistoryLists() {
    RemoveListEntities(m_listHistoryOld);
    RemoveListEntities(m_listHistoryNew);
    // The cursors pointed into the records just freed.
    m_historyOldPosition = EntityPosition();
    m_historyNewPosition = EntityPosition();
    m_historyOldEntity = nullptr;
    m_historyNewEntity = nullptr;
    m_referenceChanges.reset();
    return 0;
}

int CKwDxf::SetHistoryHeadPosition(EntityList& list, EntityPosition& position, Entity*& current) {
    if (list.IsEmpty())
        return -1;
    position = list.GetHeadPosition();
    current = nullptr;
    return 0;
}

int CKwDxf::SetHistoryNextPosition(EntityList& list, EntityPosition& position, Entity*& current) {
    if (!position || list.IsEmpty())
        return -1;
    current = list.GetNext(position);
    return 0;
}

int CKwDxf::SetHistoryOldHeadPosition() {
    return SetHistoryHeadPosition(m_listHistoryOld, m_historyOldPosition, m_historyOldEntity);
}

int CKwDxf::SetHistoryOldNextPosition() {
    return SetHistoryNextPosition(m_listHistoryOld, m_historyOldPosition, m_historyOldEntity);
}

int CKwDxf::SetHistoryNewHeadPosition() {
    return SetHistoryHeadPosition(m_listHistoryNew, m_historyNewPosition, m_historyNewEntity);
}

int CKwDxf::SetHistoryNewNextPosition() {
    return SetHistoryNextPosition(m_listHistoryNew, m_historyNewPosition, m_historyNewEntity);
}

// The queries answer -1 when no record has been stepped onto yet, instead of reading nothing.
int CKwDxf::GetHistoryOldParams(char& layer, unsigned int& type, unsigned long& id, unsigned int& count,
                                bool& selected) {
    if (!m_historyOldEntity)
        return -1;
    return GetEntitiesParams(m_historyOldEntity, layer, type, id, count, selected);
}

int CKwDxf::GetHistoryOldLineParams(unsigned int& first, unsigned int& second, unsigned long& color,
                                    char* text) {
    if (!m_historyOldEntity)
        return -1;
    return GetEntitiesLineParams(m_historyOldEntity, first, second, color, text);
}

int CKwDxf::GetHistoryOldValue(unsigned int type, unsigned int* color, double* a0, double* a1, double* a2,
                               double* a3, double* a4, double* a5, double* a6, double* a7, double* a8,
                               double* a9, double* a10, double* a11, double* a12, char** texts) {
    if (!m_historyOldEntity)
        return -1;
    return GetCommonEntitiesParam(m_historyOldEntity, type, color, a0, a1, a2, a3, a4, a5, a6, a7, a8, a9,
                                  a10, a11, a12, texts);
}

int CKwDxf::GetHistoryNewParams(char& layer, unsigned int& type, unsigned long& id, unsigned int& count,
                                bool& selected) {
    if (!m_historyNewEntity)
        return -1;
    return GetEntitiesParams(m_historyNewEntity, layer, type, id, count, selected);
}

int CKwDxf::GetHistoryNewLineParams(unsigned int& first, unsigned int& second, unsigned long& color,
                                    char* text) {
    if (!m_historyNewEntity)
        return -1;
    return GetEntitiesLineParams(m_historyNewEntity, first, second, color, text);
}

int CKwDxf::GetHistoryNewValue(unsigned int type, unsigned int* color, double* a0, double* a1, double* a2,
                               double* a3, double* a4, double* a5, double* a6, double* a7, double* a8,
                               double* a9, double* a10, double* a11, double* a12, char** texts) {
    if (!m_historyNewEntity)
        return -1;
    return GetCommonEntitiesParam(m_historyNewEntity, type, color, a0, a1, a2, a3, a4, a5, a6, a7, a8, a9,
                                  a10, a11, a12, texts);
}
