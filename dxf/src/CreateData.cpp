// CreateData: the entity the application re-creates when it undoes or redoes an edit, from values
// packed the way the query interface hands them out.
#include "KwDxf.h"
#include "Records.h"

#include "CreateRecordTexts.h"

#include <initializer_list>

namespace {

double First(const double* values) {
    return values ? values[0] : 0.0;
}

int TruncatedInteger(const double* values) {
    return kw::dxf::create::TruncatedInteger(First(values));
}

// An array that the caller left out holds nothing.
int CountWithArrays(const double* countValue, std::initializer_list<const double*> arrays) {
    for (const double* array : arrays)
        if (!array)
            return 0;
    return TruncatedInteger(countValue);
}

} // namespace

int CKwDxf::CreateData(unsigned int type, unsigned int color, unsigned long id, double* a0, double* a1,
                       double* a2, double* a3, double* a4, double* a5, double* a6, double* a7, double* a8,
                       double* a9, double* a10, double* a11, double* a12, char** texts, bool recordHistory,
                       bool clearHistory) {
    if (clearHistory)
        EmptyHistoryLists();
    if (id == 0)
        id = ++m_entityNumber;
    // The colour travels as the caller gave it: a negative number (passed through the unsigned
    // parameter) means "no colour group".
    int colorNumber = static_cast<int>(color);
    char emptyLayer[] = "";
    int result = 0;
    switch (type) {
    case kw::dxf::kTypeLine:
        result = AddLine(m_listEntities, id, First(a0), First(a1), First(a2), First(a3), First(a4), First(a5),
                         colorNumber, emptyLayer);
        break;
    case kw::dxf::kTypeArc:
        result = AddArc(m_listEntities, id, First(a0), First(a1), First(a2), First(a6), First(a3), First(a4),
                        colorNumber, emptyLayer);
        break;
    case kw::dxf::kTypeCircle:
        result = AddCircle(m_listEntities, id, First(a0), First(a1), First(a2), First(a6), colorNumber,
                           emptyLayer);
        break;
    case kw::dxf::kTypePoint:
        result = AddPoint(m_listEntities, id, First(a0), First(a1), First(a2), colorNumber, emptyLayer);
        break;
    case kw::dxf::kTypeEllipse:
        result = AddEllipse(m_listEntities, id, First(a0), First(a1), First(a2), First(a3), First(a4),
                            First(a5), First(a6), First(a7), First(a8), colorNumber, emptyLayer);
        break;
    case kw::dxf::kTypeLWPolyLine:
    case kw::dxf::kTypePolyLine:
        result = AddLWPolyLine(m_listEntities, id, a0, a1, a2, a3, TruncatedInteger(a4),
                               CountWithArrays(a5, {a0, a1, a2, a3}), colorNumber, emptyLayer);
        break;
    case kw::dxf::kTypeSpline:
        result = AddSpline(m_listEntities, id, TruncatedInteger(a0), TruncatedInteger(a1),
                           CountWithArrays(a2, {a3, a4}), a3, a4, CountWithArrays(a5, {a6, a7, a8}), a6, a7,
                           a8, CountWithArrays(a9, {a10, a11, a12}), a10, a11, a12, colorNumber, emptyLayer);
        break;
    case kw::dxf::kTypeRay:
        result = AddRay(m_listEntities, id, First(a0), First(a1), First(a2), First(a3), First(a4), First(a5),
                        colorNumber, emptyLayer);
        break;
    case kw::dxf::kTypeInsert:
        result = AddInsert(m_listEntities, id, First(a0), First(a1), First(a2), texts ? texts[0] : nullptr,
                           colorNumber, emptyLayer);
        break;
    default:
        return -1;
    }
    if (recordHistory && result == 0)
        ModifyCopy(m_listHistoryNew, m_listEntities.GetTail(), 0, 0, 0, 0, 0, 0, false);
    return result;
}
