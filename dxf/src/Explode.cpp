// EXPLODE: selected splines become lines and arcs within the tolerances, polylines one LINE or ARC
// per segment, block references copies of their block's entities placed where the reference puts
// them (InsertExplode.cpp).
#include "KwDxf.h"
#include "RecordGroups.h"
#include "Records.h"

#include "CreateRecordTexts.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace kw::dxf;
using kw::PolylineValues;
using kw::SplineValues;
using kw::dxf::create::InheritedColor;
using kw::dxf::create::InheritedLayer;
using kw::dxf::create::RealOfCode;
using kw::dxf::create::TruncatedInteger;

namespace {

void PlacePoints(const kw::Placement& placement, double* x, double* y, double* z, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const kw::SpacePoint p = placement.Point(x[i], y[i], z[i]);
        x[i] = p.x;
        y[i] = p.y;
        z[i] = p.z;
    }
}

// A stated count (packed as a double) limited to what an array really holds.
double LimitedCount(double stated, std::uint32_t held) {
    return std::min(stated, static_cast<double>(held));
}

} // namespace

int CKwDxf::ModifyExplode(double splineTolerance, double lineTolerance, double radiusTolerance, int method) {
    EmptyHistoryLists();
    m_editCancelled = false;
    m_explodePlacement = kw::Placement{};
    m_explodeCurveTolerance = splineTolerance;
    m_blocksBeingExploded.clear();
    m_explodedHandles.clear();
    ModifyExplode_ENTITIES(m_listEntities, m_listHistoryOld, m_listHistoryNew, splineTolerance, lineTolerance,
                           radiusTolerance, method, false);
    RemoveReferencesTo(std::move(m_explodedHandles));
    m_explodedHandles.clear();
    return 0;
}

int CKwDxf::ModifyExplode_ENTITIES(EntityList& entities, EntityList& historyOld, EntityList& historyNew,
                                   double splineTolerance, double lineTolerance, double radiusTolerance,
                                   int method, bool /*insideBlock*/) {
    m_explodePlacement = kw::Placement{};
    // The pieces go to the list's end and are walked too; progress counts the entities it had.
    const std::uint64_t total = entities.GetCount();
    std::uint64_t walked = 0;
    if (entities.IsEmpty()) {
        ReportEntityProgress(0, 0);
        return 0;
    }
    for (EntityPosition position = entities.GetHeadPosition(); position;) {
        EntityPosition current = position;
        Entity* entity = entities.GetNext(position);
        // A stop comes between two entities: what was exploded before it stays exploded.
        if (walked < total && !ReportEntityProgress(++walked, total)) {
            m_editCancelled = true;
            break;
        }
        if (!entity->m_selected || !entity->m_common.IsPresent(kCommonName))
            continue;
        std::string_view name = entity->Name();
        const std::uint64_t before = entities.GetCount();
        if (name == "SPLINE") {
            ModifyExplode_NURBS(entities, historyNew, entity, splineTolerance, lineTolerance, radiusTolerance,
                                method, false);
        } else if (name == "LWPOLYLINE") {
            ModifyExplode_LWPOLYLINE(entities, historyNew, entity);
        } else if (name == "POLYLINE") {
            ModifyExplode_POLYLINE(entities, historyNew, entity);
        } else if (name == "INSERT") {
            // A reference that flattens its block (a scale of 0) stays: it has no curve to leave.
            if (CountInsertExpansion(*entity, m_explodeBlockMemberBudget) > m_explodeBlockMemberBudget ||
                kw::InsertCellPlacement(InsertPlacingOf(*entity, nullptr), 0).Flattens())
                continue;
            ModifyExplode_INSERT(entities, historyNew, entity, splineTolerance, lineTolerance,
                                 radiusTolerance, method, false, false);
            m_explodePlacement = kw::Placement{};
        } else {
            continue;
        }
        // A spline or polyline that gives no pieces (values it cannot be converted from) stays as it
        // is: removing it would lose it from the drawing. A reference to an empty block goes.
        if (name != "INSERT" && entities.GetCount() == before)
            continue;
        ModifyCopy(historyOld, entity, 0, 0, 0, 0, 0, 0, false);
        CollectEntityHandles(*entity, m_explodedHandles);
        RemoveDrawingEntityAt(entities, current);
    }
    return 0;
}

int CKwDxf::ModifyExplode_BLOCK_ENTITIES(EntityList& entities, EntityList& blockEntities,
                                         EntityList& historyNew, double splineTolerance, double lineTolerance,
                                         double radiusTolerance, int method, bool /*nested*/) {
    for (EntityPosition position = blockEntities.GetHeadPosition(); position;) {
        Entity* entity = blockEntities.GetNext(position);
        if (!entity->m_common.IsPresent(kCommonName))
            continue;
        std::string_view name = entity->Name();
        if (name == "SPLINE") {
            ModifyExplode_NURBS(entities, historyNew, entity, splineTolerance, lineTolerance, radiusTolerance,
                                method, false);
        } else if (name == "LWPOLYLINE") {
            ModifyExplode_LWPOLYLINE(entities, historyNew, entity);
        } else if (name == "POLYLINE") {
            ModifyExplode_POLYLINE(entities, historyNew, entity);
        } else if (name == "INSERT") {
            ModifyExplode_INSERT(entities, historyNew, entity, splineTolerance, lineTolerance,
                                 radiusTolerance, method, true, false);
        } else {
            PlaceBlockMember(entities, historyNew, entity);
        }
    }
    return 0;
}

int CKwDxf::ModifyExplode_NURBS(EntityList& entities, EntityList& historyNew, Entity* entity,
                                double splineTolerance, double lineTolerance, double radiusTolerance,
                                int method, bool temporary) {
    ValueLayout layout;
    const double* entityValues = GetEntityValues(*entity, kTypeSpline, layout);
    if (entityValues == nullptr)
        return 0;
    // Work arrays of their own, each as long as its list, as the conversion queries other entities.
    std::vector<double> arrays[kw::kValueArrays];
    for (int index = 0; index < kw::kValueArrays; ++index) {
        const double* values = entityValues + layout.offset[index];
        arrays[index].assign(values, values + layout.length[index]);
        arrays[index].resize(std::max<std::size_t>(arrays[index].size(), 1), 0.0);
    }
    using S = SplineValues;
    auto list = [&](int index) { return arrays[index].data(); };
    // A block member is converted where the reference places it, so that the tolerances hold there:
    // an affine map takes a spline to the spline of its mapped control points.
    PlacePoints(m_explodePlacement, list(S::kControlX), list(S::kControlY), list(S::kControlZ),
                layout.length[S::kControlX]);
    PlacePoints(m_explodePlacement, list(S::kFitX), list(S::kFitY), list(S::kFitZ), layout.length[S::kFitX]);
    double knotCount = LimitedCount(arrays[S::kKnotCount][0], layout.length[S::kKnots]);
    double controlCount = LimitedCount(arrays[S::kControlCount][0], layout.length[S::kControlX]);
    double fitCount = LimitedCount(arrays[S::kFitCount][0], layout.length[S::kFitX]);
    const std::string layer = InheritedLayer(*entity);
    NurbsToPolyLine(entities, historyNew, list(S::kFlags), list(S::kDegree), &knotCount, list(S::kKnots),
                    list(S::kWeights), &controlCount, list(S::kControlX), list(S::kControlY),
                    list(S::kControlZ), &fitCount, list(S::kFitX), list(S::kFitY), list(S::kFitZ),
                    splineTolerance, lineTolerance, radiusTolerance, method, InheritedColor(*entity),
                    layer.c_str(), temporary);
    return 0;
}

int CKwDxf::ExplodePolylineValues(EntityList& entities, EntityList& historyNew, Entity* entity,
                                  unsigned int type) {
    ValueLayout layout;
    const double* entityValues = GetEntityValues(*entity, type, layout);
    if (entityValues == nullptr)
        return 0;
    using P = PolylineValues;
    // The per-vertex arrays (X, Y, Z, bulge), each one element per vertex.
    std::uint32_t count = layout.length[P::kX];
    std::vector<double> arrays[P::kBulge + 1];
    for (int index = P::kX; index <= P::kBulge; ++index) {
        const double* values = entityValues + layout.offset[index];
        arrays[index].assign(values, values + std::min(count, layout.length[index]));
        arrays[index].resize(count, 0.0);
    }
    double flags = layout.length[P::kFlags] > 0 ? entityValues[layout.offset[P::kFlags]] : 0;
    int closed = TruncatedInteger(flags) & 1;
    const std::string layer = InheritedLayer(*entity);
    return PolyLineToLineArc(entities, historyNew, arrays[P::kX].data(), arrays[P::kY].data(),
                             arrays[P::kZ].data(), arrays[P::kBulge].data(), closed, static_cast<int>(count),
                             InheritedColor(*entity), layer.c_str());
}

int CKwDxf::ModifyExplode_LWPOLYLINE(EntityList& entities, EntityList& historyNew, Entity* entity) {
    return ExplodePolylineValues(entities, historyNew, entity, kTypeLWPolyLine);
}

int CKwDxf::ModifyExplode_POLYLINE(EntityList& entities, EntityList& historyNew, Entity* entity) {
    return ExplodePolylineValues(entities, historyNew, entity, kTypePolyLine);
}
