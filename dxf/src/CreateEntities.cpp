// Creation of single entities: an ordinary entity record whose group values are formatted as text,
// so that a created entity is queried, saved and deleted like one read from a file.
#include "KwDxf.h"
#include "Records.h"

#include "CreateRecordTexts.h"

#include <algorithm>

using namespace kw::dxf;
using kw::dxf::create::FormatInteger;
using kw::dxf::create::FormatReal;
using kw::dxf::create::FormatSplineReal;
using kw::dxf::create::RecordTexts;

namespace {

// What every created spline states as its knot, control point and fit tolerances.
constexpr const char* kCreatedSplineTolerance = "0.0000000001";

const char* TextOrEmpty(const char* text) {
    return text ? text : "";
}

} // namespace

int CKwDxf::InitEntitiesCommon(GroupRecord& common, int color, unsigned int handle, const char* name,
                               const char* layer) {
    RecordTexts texts;
    texts.Set(kCommonName, TextOrEmpty(name));
    texts.Set(kCommonHandle, FormatInteger(handle));
    texts.SetCode(kCommon, 100, "AcDbEntity");
    texts.Set(kCommonLayer, TextOrEmpty(layer));
    if (color >= 0)
        texts.Set(kCommonColor, FormatInteger(color));
    texts.AssignTo(common, *m_storage);
    return 0;
}

Entity& CKwDxf::AppendCreatedEntity(EntityList& list, unsigned long id, const char* name, int color,
                                    const char* layer, const GroupTemplate& kind) {
    std::unique_ptr<Entity> entity = NewEntity();
    ++m_handleCounter;
    InitEntitiesCommon(entity->m_common, color, m_handleCounter, name, layer);
    entity->m_id = static_cast<std::uint32_t>(id);
    entity->m_kind = GroupRecord(kind);
    Entity& appended = *entity;
    list.AddTail(std::move(entity));
    return appended;
}

int CKwDxf::AddLine(EntityList& list, unsigned long id, double startX, double startY, double startZ,
                    double endX, double endY, double endZ, int color, const char* layer) {
    RecordTexts texts;
    texts.SetCode(kLine, 100, "AcDbLine");
    texts.SetCode(kLine, 10, FormatReal(startX));
    texts.SetCode(kLine, 20, FormatReal(startY));
    texts.SetCode(kLine, 30, FormatReal(startZ));
    texts.SetCode(kLine, 11, FormatReal(endX));
    texts.SetCode(kLine, 21, FormatReal(endY));
    texts.SetCode(kLine, 31, FormatReal(endZ));
    Entity& entity = AppendCreatedEntity(list, id, "LINE", color, layer, kLine);
    texts.AssignTo(entity.m_kind, *m_storage);
    GetMinMax_POINT(&entity, startX, startY, startZ);
    GetMinMax_POINT(&entity, endX, endY, endZ);
    return 0;
}

int CKwDxf::AddArc(EntityList& list, unsigned long id, double centerX, double centerY, double centerZ,
                   double radius, double startAngle, double endAngle, int color, const char* layer) {
    RecordTexts texts;
    texts.SetCode(kArc, 100, "AcDbCircle");
    texts.SetCode(kArc, 10, FormatReal(centerX));
    texts.SetCode(kArc, 20, FormatReal(centerY));
    texts.SetCode(kArc, 30, FormatReal(centerZ));
    texts.SetCode(kArc, 40, FormatReal(radius));
    texts.SetCode(kArc, 100, "AcDbArc", 1);
    texts.SetCode(kArc, 50, FormatReal(startAngle));
    texts.SetCode(kArc, 51, FormatReal(endAngle));
    Entity& entity = AppendCreatedEntity(list, id, "ARC", color, layer, kArc);
    texts.AssignTo(entity.m_kind, *m_storage);
    GetMinMax_ARC(&entity, centerX, centerY, centerZ, startAngle, endAngle, radius);
    return 0;
}

int CKwDxf::AddCircle(EntityList& list, unsigned long id, double centerX, double centerY, double centerZ,
                      double radius, int color, const char* layer) {
    RecordTexts texts;
    texts.SetCode(kCircle, 100, "AcDbCircle");
    texts.SetCode(kCircle, 10, FormatReal(centerX));
    texts.SetCode(kCircle, 20, FormatReal(centerY));
    texts.SetCode(kCircle, 30, FormatReal(centerZ));
    texts.SetCode(kCircle, 40, FormatReal(radius));
    Entity& entity = AppendCreatedEntity(list, id, "CIRCLE", color, layer, kCircle);
    texts.AssignTo(entity.m_kind, *m_storage);
    GetMinMax_ARC(&entity, centerX, centerY, centerZ, 0, 360, radius);
    return 0;
}

int CKwDxf::AddPoint(EntityList& list, unsigned long id, double x, double y, double z, int color,
                     const char* layer) {
    RecordTexts texts;
    texts.SetCode(kPoint, 100, "AcDbPoint");
    texts.SetCode(kPoint, 10, FormatReal(x));
    texts.SetCode(kPoint, 20, FormatReal(y));
    texts.SetCode(kPoint, 30, FormatReal(z));
    Entity& entity = AppendCreatedEntity(list, id, "POINT", color, layer, kPoint);
    texts.AssignTo(entity.m_kind, *m_storage);
    GetMinMax_POINT(&entity, x, y, z);
    return 0;
}

int CKwDxf::AddEllipse(EntityList& list, unsigned long id, double centerX, double centerY, double centerZ,
                       double majorX, double majorY, double majorZ, double ratio, double startParameter,
                       double endParameter, int color, const char* layer) {
    RecordTexts texts;
    texts.SetCode(kEllipse, 100, "AcDbEllipse");
    texts.SetCode(kEllipse, 10, FormatReal(centerX));
    texts.SetCode(kEllipse, 20, FormatReal(centerY));
    texts.SetCode(kEllipse, 30, FormatReal(centerZ));
    texts.SetCode(kEllipse, 11, FormatReal(majorX));
    texts.SetCode(kEllipse, 21, FormatReal(majorY));
    texts.SetCode(kEllipse, 31, FormatReal(majorZ));
    texts.SetCode(kEllipse, 40, FormatReal(ratio));
    texts.SetCode(kEllipse, 41, FormatReal(startParameter));
    texts.SetCode(kEllipse, 42, FormatReal(endParameter));
    Entity& entity = AppendCreatedEntity(list, id, "ELLIPSE", color, layer, kEllipse);
    texts.AssignTo(entity.m_kind, *m_storage);
    GetMinMax_Ellipse(&entity, centerX, centerY, centerZ, majorX, majorY, majorZ, ratio, startParameter,
                      endParameter);
    return 0;
}

int CKwDxf::AddLWPolyLine(EntityList& list, unsigned long id, double* x, double* y, double* z, double* bulge,
                          int flags, int count, int color, const char* layer) {
    count = std::max(count, 0);
    RecordTexts texts;
    texts.SetCode(kLWPolyLine, 100, "AcDbPolyline");
    texts.SetCode(kLWPolyLine, 90, FormatInteger(count));
    texts.SetCode(kLWPolyLine, 70, FormatInteger(flags));
    Entity& entity = AppendCreatedEntity(list, id, "LWPOLYLINE", color, layer, kLWPolyLine);
    texts.AssignTo(entity.m_kind, *m_storage);
    std::vector<GroupRecord>& vertices = entity.m_kind.Children(kVertexList);
    vertices.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        RecordTexts vertex;
        vertex.SetCode(kLWPolyLineVertex, 10, FormatReal(x[i]));
        vertex.SetCode(kLWPolyLineVertex, 20, FormatReal(y[i]));
        vertex.SetCode(kLWPolyLineVertex, 42, FormatReal(bulge[i]));
        vertices.emplace_back(kLWPolyLineVertex);
        vertex.AssignTo(vertices.back(), *m_storage);
    }
    if (count > 0)
        GetMinMax_LWPolyLine(&entity, x, y, z, bulge, static_cast<unsigned long>(flags),
                             static_cast<unsigned long>(count));
    return 0;
}

int CKwDxf::AddPolyLine(EntityList& list, unsigned long id, double* x, double* y, double* z, double* bulge,
                        int flags, int count, int color, const char* layer) {
    return AddLWPolyLine(list, id, x, y, z, bulge, flags, count, color, layer);
}

int CKwDxf::AddSpline(EntityList& list, unsigned long id, int flags, int degree, int knotCount, double* knots,
                      double* weights, int controlCount, double* controlX, double* controlY, double* controlZ,
                      int fitCount, double* fitX, double* fitY, double* fitZ, int color, const char* layer) {
    knotCount = std::max(knotCount, 0);
    controlCount = std::max(controlCount, 0);
    fitCount = std::max(fitCount, 0);
    RecordTexts texts;
    texts.SetCode(kSpline, 100, "AcDbSpline");
    texts.SetCode(kSpline, 70, FormatInteger(flags));
    texts.SetCode(kSpline, 71, FormatInteger(degree));
    texts.SetCode(kSpline, 72, FormatInteger(knotCount));
    texts.SetCode(kSpline, 73, FormatInteger(controlCount));
    texts.SetCode(kSpline, 74, FormatInteger(fitCount));
    texts.SetCode(kSpline, 42, kCreatedSplineTolerance);
    texts.SetCode(kSpline, 43, kCreatedSplineTolerance);
    texts.SetCode(kSpline, 44, kCreatedSplineTolerance);
    Entity& entity = AppendCreatedEntity(list, id, "SPLINE", color, layer, kSpline);
    texts.AssignTo(entity.m_kind, *m_storage);

    std::vector<GroupRecord>& knotRecords = entity.m_kind.Children(kKnotList);
    knotRecords.reserve(static_cast<std::size_t>(knotCount));
    for (int i = 0; i < knotCount; ++i) {
        RecordTexts knot;
        knot.SetCode(kSplineKnot, 40, FormatSplineReal(knots[i]));
        knotRecords.emplace_back(kSplineKnot);
        knot.AssignTo(knotRecords.back(), *m_storage);
    }
    std::vector<GroupRecord>& controlRecords = entity.m_kind.Children(kControlList);
    controlRecords.reserve(static_cast<std::size_t>(controlCount));
    for (int i = 0; i < controlCount; ++i) {
        RecordTexts control;
        control.SetCode(kSplineControl, 10, FormatSplineReal(controlX[i]));
        control.SetCode(kSplineControl, 20, FormatSplineReal(controlY[i]));
        control.SetCode(kSplineControl, 30, FormatSplineReal(controlZ[i]));
        controlRecords.emplace_back(kSplineControl);
        control.AssignTo(controlRecords.back(), *m_storage);
    }
    std::vector<GroupRecord>& fitRecords = entity.m_kind.Children(kFitList);
    fitRecords.reserve(static_cast<std::size_t>(fitCount));
    for (int i = 0; i < fitCount; ++i) {
        RecordTexts fit;
        fit.SetCode(kSplineFit, 11, FormatSplineReal(fitX[i]));
        fit.SetCode(kSplineFit, 21, FormatSplineReal(fitY[i]));
        fit.SetCode(kSplineFit, 31, FormatSplineReal(fitZ[i]));
        fitRecords.emplace_back(kSplineFit);
        fit.AssignTo(fitRecords.back(), *m_storage);
    }

    double flagsValue = flags, degreeValue = degree, knotValue = knotCount, controlValue = controlCount,
           fitValue = fitCount;
    std::size_t capacity = static_cast<std::size_t>(std::max({knotCount, controlCount, fitCount}));
    GetMinMax_NURBS(&entity, &flagsValue, &degreeValue, &knotValue, knots, weights, &controlValue, controlX,
                    controlY, controlZ, &fitValue, fitX, fitY, fitZ, capacity);
    return 0;
}

int CKwDxf::AddRay(EntityList& list, unsigned long id, double baseX, double baseY, double baseZ,
                   double directionX, double directionY, double directionZ, int color, const char* layer) {
    RecordTexts texts;
    texts.SetCode(kRay, 100, "AcDbRay");
    texts.SetCode(kRay, 10, FormatReal(baseX));
    texts.SetCode(kRay, 20, FormatReal(baseY));
    texts.SetCode(kRay, 30, FormatReal(baseZ));
    texts.SetCode(kRay, 11, FormatReal(directionX));
    texts.SetCode(kRay, 21, FormatReal(directionY));
    texts.SetCode(kRay, 31, FormatReal(directionZ));
    Entity& entity = AppendCreatedEntity(list, id, "RAY", color, layer, kRay);
    texts.AssignTo(entity.m_kind, *m_storage);
    // A ray has no end, so only its base point can widen a box.
    GetMinMax_POINT(&entity, baseX, baseY, baseZ);
    return 0;
}

int CKwDxf::AddInsert(EntityList& list, unsigned long id, double x, double y, double z, const char* blockName,
                      int color, const char* layer) {
    RecordTexts texts;
    texts.SetCode(kInsert, 100, "AcDbBlockReference");
    texts.SetCode(kInsert, 2, TextOrEmpty(blockName));
    texts.SetCode(kInsert, 10, FormatReal(x));
    texts.SetCode(kInsert, 20, FormatReal(y));
    texts.SetCode(kInsert, 30, FormatReal(z));
    // The extents of a block reference come from its block's members, not from the reference itself.
    Entity& entity = AppendCreatedEntity(list, id, "INSERT", color, layer, kInsert);
    texts.AssignTo(entity.m_kind, *m_storage);
    return 0;
}
