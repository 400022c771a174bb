// Copies of entities moved by a displacement: the history copies of every edit (zero displacement,
// identifier kept) and the block members an exploded block reference leaves in the drawing (moved by
// the insertion point, new identifier). The only transformation is a translation.
#include "KwDxf.h"
#include "Records.h"

#include "CreateRecordTexts.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

using namespace kw::dxf;
using kw::dxf::create::FormatReal;
using kw::dxf::create::RealOfCode;
using kw::dxf::create::RecordTexts;

namespace {

// Sets each code to its source value moved by the displacement.
void MoveCodes(RecordTexts& texts, const GroupRecord& source, const GroupTemplate& kind,
               std::initializer_list<std::pair<int, double>> codes) {
    for (const auto& [code, displacement] : codes)
        texts.SetCode(kind, code, FormatReal(RealOfCode(source, code) + displacement));
}

// A box to which no point has been added yet.
bool BoxIsEmpty(const Entity& entity) {
    return entity.m_minimum[0] == std::numeric_limits<double>::max();
}

// The vertices of a copied polyline, as numbers for its box.
struct VertexPositions {
    std::vector<double> x, y, z, bulge;
};

// Replaces the copy's vertex records by the source's positions moved by the displacement, and their
// bulges. Widths and every other vertex group are not carried: a copy is an outline.
VertexPositions CopyVertexPositions(const GroupRecord& source, GroupRecord& copy,
                                    const GroupTemplate& vertexKind, double dx, double dy,
                                    TextStorage& storage) {
    const std::vector<GroupRecord>& from = source.Children(kVertexList);
    std::vector<GroupRecord>& vertices = copy.Children(kVertexList);
    vertices.clear();
    std::size_t count = from.size();
    VertexPositions positions{std::vector<double>(count), std::vector<double>(count),
                              std::vector<double>(count, 0.0), std::vector<double>(count)};
    for (std::size_t i = 0; i < count; ++i) {
        positions.x[i] = RealOfCode(from[i], 10) + dx;
        positions.y[i] = RealOfCode(from[i], 20) + dy;
        positions.bulge[i] = RealOfCode(from[i], 42);
        RecordTexts vertex;
        vertex.SetCode(vertexKind, 10, FormatReal(positions.x[i]));
        vertex.SetCode(vertexKind, 20, FormatReal(positions.y[i]));
        vertex.SetCode(vertexKind, 42, FormatReal(positions.bulge[i]));
        vertices.emplace_back(vertexKind);
        vertex.AssignTo(vertices.back(), storage);
    }
    return positions;
}

} // namespace

std::unique_ptr<Entity> CKwDxf::NewCopyRecord(const Entity& source, bool newId) {
    std::unique_ptr<Entity> copy = NewEntity();
    copy->m_id = newId ? ++m_entityNumber : source.m_id;
    ++m_handleCounter;
    int color = 0;
    if (source.m_common.IsPresent(kCommonColor))
        color = TextToInteger(source.m_common.Value(kCommonColor));
    std::string name(source.Name());
    std::string layer(source.m_common.Value(kCommonLayer));
    InitEntitiesCommon(copy->m_common, color, m_handleCounter, name.c_str(), layer.c_str());
    copy->m_kind = source.m_kind.Clone();
    return copy;
}

int CKwDxf::CopyValue_ENTITIES_SECTION(Entity* target, const Entity* source) {
    for (int axis = 0; axis < 3; ++axis) {
        target->m_minimum[axis] = source->m_minimum[axis];
        target->m_maximum[axis] = source->m_maximum[axis];
    }
    target->m_id = source->m_id;
    return 0;
}

int CKwDxf::ModifyCopy(EntityList& target, Entity* source, double fromX, double fromY, double fromZ,
                       double toX, double toY, double toZ, bool newId) {
    if (!source || !source->m_common.IsPresent(kCommonName))
        return 0;
    std::string_view name = source->Name();
    if (name == "3DFACE")
        return 0;
    double dx = toX - fromX, dy = toY - fromY, dz = toZ - fromZ;
    if (name == "ARC" || name == "CIRCLE")
        ModifyCopy_ARC(target, source, dx, dy, dz, newId);
    else if (name == "ELLIPSE")
        ModifyCopy_ELLIPSE(target, source, dx, dy, dz, newId);
    else if (name == "INSERT")
        ModifyCopy_INSERT(target, source, dx, dy, dz, newId);
    else if (name == "LINE")
        ModifyCopy_LINE(target, source, dx, dy, dz, newId);
    else if (name == "LWPOLYLINE")
        ModifyCopy_LWPOLYLINE(target, source, dx, dy, dz, newId);
    else if (name == "POINT")
        ModifyCopy_POINT(target, source, dx, dy, dz, newId);
    else if (name == "POLYLINE")
        ModifyCopy_POLYLINE(target, source, dx, dy, dz, newId);
    else if (name == "RAY")
        ModifyCopy_RAY(target, source, dx, dy, dz, newId);
    else if (name == "SPLINE")
        ModifyCopy_SPLINE(target, source, dx, dy, dz, newId);
    return 0;
}

int CKwDxf::ModifyCopy_LINE(EntityList& target, Entity* source, double dx, double dy, double dz, bool newId) {
    if (!source->HasKind())
        return 0;
    std::unique_ptr<Entity> copy = NewCopyRecord(*source, newId);
    const GroupRecord& from = source->m_kind;
    RecordTexts texts;
    MoveCodes(texts, from, kLine, {{10, dx}, {20, dy}, {30, dz}, {11, dx}, {21, dy}, {31, dz}});
    texts.ReplaceIn(copy->m_kind, *m_storage);
    const GroupRecord& kind = copy->m_kind;
    GetMinMax_POINT(copy.get(), RealOfCode(kind, 10), RealOfCode(kind, 20), RealOfCode(kind, 30));
    GetMinMax_POINT(copy.get(), RealOfCode(kind, 11), RealOfCode(kind, 21), RealOfCode(kind, 31));
    target.AddTail(std::move(copy));
    return 1;
}

int CKwDxf::ModifyCopy_ARC(EntityList& target, Entity* source, double dx, double dy, double dz, bool newId) {
    if (!source->HasKind())
        return 0;
    // A CIRCLE keeps its own name and record; only its extents rule differs.
    bool circle = source->Name() == "CIRCLE";
    const GroupTemplate& layout = circle ? kCircle : kArc;
    if (source->m_kind.Template() != &layout)
        return 0;
    std::unique_ptr<Entity> copy = NewCopyRecord(*source, newId);
    RecordTexts texts;
    MoveCodes(texts, source->m_kind, layout, {{10, dx}, {20, dy}, {30, dz}});
    texts.ReplaceIn(copy->m_kind, *m_storage);
    const GroupRecord& kind = copy->m_kind;
    double startAngle = circle ? 0 : RealOfCode(kind, 50);
    double endAngle = circle ? 360 : RealOfCode(kind, 51);
    GetMinMax_ARC(copy.get(), RealOfCode(kind, 10), RealOfCode(kind, 20), RealOfCode(kind, 30), startAngle,
                  endAngle, RealOfCode(kind, 40));
    target.AddTail(std::move(copy));
    return 1;
}

int CKwDxf::ModifyCopy_ELLIPSE(EntityList& target, Entity* source, double dx, double dy, double dz,
                               bool newId) {
    if (!source->HasKind())
        return 0;
    std::unique_ptr<Entity> copy = NewCopyRecord(*source, newId);
    RecordTexts texts;
    MoveCodes(texts, source->m_kind, kEllipse, {{10, dx}, {20, dy}, {30, dz}});
    texts.ReplaceIn(copy->m_kind, *m_storage);
    const GroupRecord& kind = copy->m_kind;
    GetMinMax_Ellipse(copy.get(), RealOfCode(kind, 10), RealOfCode(kind, 20), RealOfCode(kind, 30),
                      RealOfCode(kind, 11), RealOfCode(kind, 21), RealOfCode(kind, 31), RealOfCode(kind, 40),
                      RealOfCode(kind, 41), RealOfCode(kind, 42));
    target.AddTail(std::move(copy));
    return 1;
}

int CKwDxf::ModifyCopy_POINT(EntityList& target, Entity* source, double dx, double dy, double dz,
                             bool newId) {
    if (!source->HasKind())
        return 0;
    std::unique_ptr<Entity> copy = NewCopyRecord(*source, newId);
    RecordTexts texts;
    MoveCodes(texts, source->m_kind, kPoint, {{10, dx}, {20, dy}, {30, dz}});
    texts.ReplaceIn(copy->m_kind, *m_storage);
    const GroupRecord& kind = copy->m_kind;
    GetMinMax_POINT(copy.get(), RealOfCode(kind, 10), RealOfCode(kind, 20), RealOfCode(kind, 30));
    target.AddTail(std::move(copy));
    return 1;
}

int CKwDxf::ModifyCopy_RAY(EntityList& target, Entity* source, double dx, double dy, double dz, bool newId) {
    if (!source->HasKind())
        return 0;
    std::unique_ptr<Entity> copy = NewCopyRecord(*source, newId);
    RecordTexts texts;
    // The direction is a vector: written again in the drawing's own format, but not moved.
    MoveCodes(texts, source->m_kind, kRay, {{10, dx}, {20, dy}, {30, dz}, {11, 0}, {21, 0}, {31, 0}});
    texts.ReplaceIn(copy->m_kind, *m_storage);
    const GroupRecord& kind = copy->m_kind;
    GetMinMax_POINT(copy.get(), RealOfCode(kind, 10), RealOfCode(kind, 20), RealOfCode(kind, 30));
    target.AddTail(std::move(copy));
    return 1;
}

int CKwDxf::ModifyCopy_INSERT(EntityList& target, Entity* source, double dx, double dy, double dz,
                              bool newId) {
    if (!source->HasKind())
        return 0;
    std::unique_ptr<Entity> copy = NewCopyRecord(*source, newId);
    RecordTexts texts;
    MoveCodes(texts, source->m_kind, kInsert, {{10, dx}, {20, dy}, {30, dz}});
    texts.ReplaceIn(copy->m_kind, *m_storage);
    // The reference's own box moves with it; a box still empty (as read) stays empty.
    if (!BoxIsEmpty(*source)) {
        GetMinMax_POINT(copy.get(), source->m_minimum[0] + dx, source->m_minimum[1] + dy, 0);
        GetMinMax_POINT(copy.get(), source->m_maximum[0] + dx, source->m_maximum[1] + dy, 0);
    }
    target.AddTail(std::move(copy));
    return 0;
}

int CKwDxf::ModifyCopy_LWPOLYLINE(EntityList& target, Entity* source, double dx, double dy, double /*dz*/,
                                  bool newId) {
    if (!source->HasKind())
        return 0;
    std::unique_ptr<Entity> copy = NewCopyRecord(*source, newId);
    VertexPositions v =
        CopyVertexPositions(source->m_kind, copy->m_kind, kLWPolyLineVertex, dx, dy, *m_storage);
    if (!v.x.empty()) {
        auto flags = static_cast<unsigned long>(TextToInteger(copy->m_kind.ValueOfCode(70)));
        GetMinMax_LWPolyLine(copy.get(), v.x.data(), v.y.data(), v.z.data(), v.bulge.data(), flags,
                             v.x.size());
    }
    target.AddTail(std::move(copy));
    return 0;
}

int CKwDxf::ModifyCopy_POLYLINE(EntityList& target, Entity* source, double dx, double dy, double /*dz*/,
                                bool newId) {
    if (!source->HasKind())
        return 0;
    std::unique_ptr<Entity> copy = NewCopyRecord(*source, newId);
    copy->m_kind.Children(kSeqendList).clear();
    VertexPositions v = CopyVertexPositions(source->m_kind, copy->m_kind, kVertex, dx, dy, *m_storage);
    if (!v.x.empty()) {
        auto flags = static_cast<unsigned long>(TextToInteger(copy->m_kind.ValueOfCode(70)));
        GetMinMax_LWPolyLine(copy.get(), v.x.data(), v.y.data(), v.z.data(), v.bulge.data(), flags,
                             v.x.size());
    }
    target.AddTail(std::move(copy));
    return 0;
}

int CKwDxf::ModifyCopy_SPLINE(EntityList& target, Entity* source, double dx, double dy, double dz,
                              bool newId) {
    if (!source->HasKind())
        return 0;
    std::unique_ptr<Entity> copy = NewCopyRecord(*source, newId);
    if (!newId)
        CopyValue_ENTITIES_SECTION(copy.get(), source);

    const std::vector<GroupRecord>& knotRecords = copy->m_kind.Children(kKnotList);
    std::vector<GroupRecord>& controlRecords = copy->m_kind.Children(kControlList);
    const std::vector<GroupRecord>& sourceFits = source->m_kind.Children(kFitList);
    std::vector<double> knots, weights, controlX, controlY, controlZ, fitX, fitY, fitZ;
    for (const GroupRecord& knot : knotRecords) {
        knots.push_back(RealOfCode(knot, 40));
        weights.push_back(knot.IsPresent(knot.FindSlot(41)) ? RealOfCode(knot, 41) : 1.0);
    }
    for (GroupRecord& control : controlRecords) {
        RecordTexts texts;
        MoveCodes(texts, control, kSplineControl, {{10, dx}, {20, dy}, {30, dz}});
        texts.ReplaceIn(control, *m_storage);
        controlX.push_back(RealOfCode(control, 10));
        controlY.push_back(RealOfCode(control, 20));
        controlZ.push_back(RealOfCode(control, 30));
    }
    std::vector<GroupRecord> fits;
    fits.reserve(sourceFits.size());
    for (const GroupRecord& sourceFit : sourceFits) {
        RecordTexts texts;
        MoveCodes(texts, sourceFit, kSplineFit, {{11, dx}, {21, dy}, {31, dz}});
        fits.emplace_back(kSplineFit);
        texts.AssignTo(fits.back(), *m_storage);
        fitX.push_back(RealOfCode(fits.back(), 11));
        fitY.push_back(RealOfCode(fits.back(), 21));
        fitZ.push_back(RealOfCode(fits.back(), 31));
    }
    copy->m_kind.Children(kFitList) = std::move(fits);

    const GroupRecord& kind = copy->m_kind;
    double flags = RealOfCode(kind, 70), degree = RealOfCode(kind, 71);
    // A stated count beyond the records read would send the extents past the end of an array.
    auto counted = [&](int code, std::size_t records) {
        return std::min(RealOfCode(kind, code), static_cast<double>(records));
    };
    double knotCount = counted(72, knots.size());
    double controlCount = counted(73, controlX.size());
    double fitCount = counted(74, fitX.size());
    std::size_t capacity = std::max({knots.size(), controlX.size(), fitX.size()});
    GetMinMax_NURBS(copy.get(), &flags, &degree, &knotCount, knots.data(), weights.data(), &controlCount,
                    controlX.data(), controlY.data(), controlZ.data(), &fitCount, fitX.data(), fitY.data(),
                    fitZ.data(), capacity);
    target.AddTail(std::move(copy));
    return 0;
}
