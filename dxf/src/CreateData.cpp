// CreateData: the entity the application re-creates when it undoes or redoes an edit, from values
// packed the way the query interface hands them out.
#include "KwDxf.h"
#include "Records.h"

#include "CreateRecordTexts.h"
#include "kw/EntityValues.h"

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
    double* const a[kw::kValueArrays] = {a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12};
    auto first = [&a](int array) { return First(a[array]); };
    if (clearHistory)
        EmptyHistoryLists();
    if (id == 0)
        id = ++m_entityNumber;
    // The colour travels as the caller gave it: a negative number (passed through the unsigned
    // parameter) means "no colour group".
    int colorNumber = static_cast<int>(color);
    // The values carry no layer: the entity goes on layer "0", the layer every drawing has (an empty
    // layer name is refused by other programs).
    char layer[] = "0";
    int result = 0;
    switch (type) {
    case kw::dxf::kTypeLine: {
        using V = kw::LineValues;
        result = AddLine(m_listEntities, id, first(V::kStartX), first(V::kStartY), first(V::kStartZ),
                         first(V::kEndX), first(V::kEndY), first(V::kEndZ), colorNumber, layer);
        break;
    }
    case kw::dxf::kTypeArc: {
        using V = kw::ArcValues;
        result = AddArc(m_listEntities, id, first(V::kCentreX), first(V::kCentreY), first(V::kCentreZ),
                        first(V::kRadius), first(V::kStartAngle), first(V::kEndAngle), colorNumber, layer);
        break;
    }
    case kw::dxf::kTypeCircle: {
        using V = kw::ArcValues;
        result = AddCircle(m_listEntities, id, first(V::kCentreX), first(V::kCentreY), first(V::kCentreZ),
                           first(V::kRadius), colorNumber, layer);
        break;
    }
    case kw::dxf::kTypePoint: {
        using V = kw::PointValues;
        result = AddPoint(m_listEntities, id, first(V::kX), first(V::kY), first(V::kZ), colorNumber, layer);
        break;
    }
    case kw::dxf::kTypeEllipse: {
        using V = kw::EllipseValues;
        result = AddEllipse(m_listEntities, id, first(V::kCentreX), first(V::kCentreY), first(V::kCentreZ),
                            first(V::kMajorX), first(V::kMajorY), first(V::kMajorZ), first(V::kRatio),
                            first(V::kStartParameter), first(V::kEndParameter), colorNumber, layer);
        break;
    }
    case kw::dxf::kTypeLWPolyLine:
    case kw::dxf::kTypePolyLine: {
        using V = kw::PolylineValues;
        // An LWPOLYLINE is made again as one (the drawing held it); a POLYLINE's values become the
        // plane polyline the drawing's version knows.
        auto create = type == kw::dxf::kTypeLWPolyLine ? &CKwDxf::AddLWPolyLine : &CKwDxf::AddPlanePolyline;
        result = (this->*create)(
            m_listEntities, id, a[V::kX], a[V::kY], a[V::kZ], a[V::kBulge], TruncatedInteger(a[V::kFlags]),
            CountWithArrays(a[V::kVertexCount], {a[V::kX], a[V::kY], a[V::kZ], a[V::kBulge]}), colorNumber,
            layer);
        break;
    }
    case kw::dxf::kTypeSpline: {
        using V = kw::SplineValues;
        result = AddSpline(
            m_listEntities, id, TruncatedInteger(a[V::kFlags]), TruncatedInteger(a[V::kDegree]),
            CountWithArrays(a[V::kKnotCount], {a[V::kKnots], a[V::kWeights]}), a[V::kKnots], a[V::kWeights],
            CountWithArrays(a[V::kControlCount], {a[V::kControlX], a[V::kControlY], a[V::kControlZ]}),
            a[V::kControlX], a[V::kControlY], a[V::kControlZ],
            CountWithArrays(a[V::kFitCount], {a[V::kFitX], a[V::kFitY], a[V::kFitZ]}), a[V::kFitX],
            a[V::kFitY], a[V::kFitZ], colorNumber, layer);
        break;
    }
    case kw::dxf::kTypeRay: {
        using V = kw::LineValues;
        result = AddRay(m_listEntities, id, first(V::kStartX), first(V::kStartY), first(V::kStartZ),
                        first(V::kEndX), first(V::kEndY), first(V::kEndZ), colorNumber, layer);
        break;
    }
    case kw::dxf::kTypeInsert: {
        using V = kw::InsertValues;
        result = AddInsert(m_listEntities, id, first(V::kX), first(V::kY), first(V::kZ),
                           texts ? texts[0] : nullptr, colorNumber, layer);
        break;
    }
    default:
        return -1;
    }
    if (recordHistory && result == 0)
        ModifyCopy(m_listHistoryNew, m_listEntities.GetTail(), 0, 0, 0, 0, 0, 0, false);
    return result;
}
