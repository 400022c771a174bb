// Copies of entities moved by a displacement: the history copies of every edit (zero displacement,
// identifier kept) and the block members an exploded block reference leaves in the drawing (moved by
// the insertion point, new identifier). The only transformation is a translation. Every kind is
// copied by one routine, driven by a table of what each kind moves and how its box is taken.
#include "KwDxf.h"
#include "Records.h"

#include "CreateRecordTexts.h"

#include <algorithm>
#include <limits>
#include <span>
#include <string>
#include <vector>

using namespace kw::dxf;
using kw::dxf::create::FormatReal;
using kw::dxf::create::RealOfCode;
using kw::dxf::create::RecordTexts;

namespace {

// How the box of a copy is taken.
enum class CopyBox {
    kFirstPoint, // the point of codes 10, 20, 30 (a RAY has no end, so only its base counts)
    kBothPoints, // the points of codes 10, 20, 30 and 11, 21, 31
    kArc,        // the arc of centre 10, 20, 30, radius 40 and angles 50, 51
    kCircle,     // the same over the whole turn
    kEllipse,    // the ellipse of centre 10, 20, 30, major axis 11, 21, 31, ratio 40, parameters 41, 42
    kMovedBox,   // the source's box moved: a block reference's box comes from its block, not its record
    kVertices,   // the polyline of its vertex records
    kSpline,     // the spline of its knot, control point and fit point records
};

// A code of the kind record that the copy writes again: moved along one axis of the displacement, or
// (kNotMoved) written in the drawing's own format without moving, as a direction is.
constexpr int kNotMoved = -1;
struct MovedCode {
    int code;
    int axis;
};
constexpr MovedCode kPosition[] = {{10, 0}, {20, 1}, {30, 2}};
constexpr MovedCode kBothEnds[] = {{10, 0}, {20, 1}, {30, 2}, {11, 0}, {21, 1}, {31, 2}};
constexpr MovedCode kBaseAndDirection[] = {{10, 0},         {20, 1},         {30, 2},
                                           {11, kNotMoved}, {21, kNotMoved}, {31, kNotMoved}};

// The copy of one kind: the template its kind record has (a record of another template is not
// copied), the codes written again, the box rule and, for polylines, the template of the vertices.
struct CopyKind {
    unsigned int type;
    const GroupTemplate* layout;
    std::span<const MovedCode> moved;
    CopyBox box;
    const GroupTemplate* vertex = nullptr;
};

const CopyKind kCopyKinds[] = {
    {kTypeLine, &kLine, kBothEnds, CopyBox::kBothPoints},
    {kTypeArc, &kArc, kPosition, CopyBox::kArc},
    {kTypeCircle, &kCircle, kPosition, CopyBox::kCircle},
    {kTypePoint, &kPoint, kPosition, CopyBox::kFirstPoint},
    {kTypeEllipse, &kEllipse, kPosition, CopyBox::kEllipse},
    {kTypeLWPolyLine, &kLWPolyLine, {}, CopyBox::kVertices, &kLWPolyLineVertex},
    {kTypePolyLine, &kPolyLine, {}, CopyBox::kVertices, &kVertex},
    {kTypeSpline, &kSpline, {}, CopyBox::kSpline},
    {kTypeRay, &kRay, kBaseAndDirection, CopyBox::kFirstPoint},
    {kTypeInsert, &kInsert, kPosition, CopyBox::kMovedBox},
};

// The copy of an entity of this type, or null for a type that is not copied (3DFACE, TEXT, ...).
const CopyKind* CopyKindOf(unsigned int type) {
    for (const CopyKind& kind : kCopyKinds)
        if (kind.type == type)
            return &kind;
    return nullptr;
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

// The numbers of a copied spline for its box.
struct SplinePoints {
    std::vector<double> knots, weights, controlX, controlY, controlZ, fitX, fitY, fitZ;
};

// Moves the copy's control points and replaces its fit points by the source's moved ones; the knots
// stay as they are.
SplinePoints MoveSplinePoints(const GroupRecord& source, GroupRecord& copy, const double (&d)[3],
                              TextStorage& storage) {
    SplinePoints points;
    for (const GroupRecord& knot : copy.Children(kKnotList)) {
        points.knots.push_back(RealOfCode(knot, 40));
        points.weights.push_back(knot.IsPresent(knot.FindSlot(41)) ? RealOfCode(knot, 41) : 1.0);
    }
    for (GroupRecord& control : copy.Children(kControlList)) {
        RecordTexts texts;
        for (const MovedCode& moved : kPosition)
            texts.SetCode(kSplineControl, moved.code,
                          FormatReal(RealOfCode(control, moved.code) + d[moved.axis]));
        texts.ReplaceIn(control, storage);
        points.controlX.push_back(RealOfCode(control, 10));
        points.controlY.push_back(RealOfCode(control, 20));
        points.controlZ.push_back(RealOfCode(control, 30));
    }
    const std::vector<GroupRecord>& sourceFits = source.Children(kFitList);
    std::vector<GroupRecord> fits;
    fits.reserve(sourceFits.size());
    for (const GroupRecord& sourceFit : sourceFits) {
        RecordTexts texts;
        texts.SetCode(kSplineFit, 11, FormatReal(RealOfCode(sourceFit, 11) + d[0]));
        texts.SetCode(kSplineFit, 21, FormatReal(RealOfCode(sourceFit, 21) + d[1]));
        texts.SetCode(kSplineFit, 31, FormatReal(RealOfCode(sourceFit, 31) + d[2]));
        fits.emplace_back(kSplineFit);
        texts.AssignTo(fits.back(), storage);
        points.fitX.push_back(RealOfCode(fits.back(), 11));
        points.fitY.push_back(RealOfCode(fits.back(), 21));
        points.fitZ.push_back(RealOfCode(fits.back(), 31));
    }
    copy.Children(kFitList) = std::move(fits);
    return points;
}

} // namespace

std::unique_ptr<Entity> CKwDxf::NewCopyRecord(const Entity& source, bool newId) {
    std::unique_ptr<Entity> copy = NewEntity();
    copy->m_id = newId ? ++m_entityNumber : source.m_id;
    int color = 0;
    if (source.m_common.IsPresent(kCommonColor))
        color = TextToInteger(source.m_common.Value(kCommonColor));
    std::string name(source.Name());
    std::string layer(source.m_common.Value(kCommonLayer));
    InitEntitiesCommon(copy->m_common, color, NewHandle(), name.c_str(), layer.c_str());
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

bool CKwDxf::ModifyCopy(EntityList& target, Entity* source, double fromX, double fromY, double fromZ,
                        double toX, double toY, double toZ, bool newId) {
    if (!source)
        return false;
    const CopyKind* kind = CopyKindOf(GetEntitiesTypeOf(*source));
    if (kind == nullptr || source->m_kind.Template() != kind->layout)
        return false;
    const double d[3] = {toX - fromX, toY - fromY, toZ - fromZ};
    std::unique_ptr<Entity> copy = NewCopyRecord(*source, newId);
    if (!kind->moved.empty()) {
        RecordTexts texts;
        for (const MovedCode& moved : kind->moved) {
            double displacement = moved.axis == kNotMoved ? 0.0 : d[moved.axis];
            texts.SetCode(*kind->layout, moved.code,
                          FormatReal(RealOfCode(source->m_kind, moved.code) + displacement));
        }
        texts.ReplaceIn(copy->m_kind, *m_storage);
    }

    Entity* box = copy.get();
    const GroupRecord& record = copy->m_kind;
    auto real = [&record](int code) { return RealOfCode(record, code); };
    switch (kind->box) {
    case CopyBox::kFirstPoint:
        GetMinMax_POINT(box, real(10), real(20), real(30));
        break;
    case CopyBox::kBothPoints:
        GetMinMax_POINT(box, real(10), real(20), real(30));
        GetMinMax_POINT(box, real(11), real(21), real(31));
        break;
    case CopyBox::kArc:
        GetMinMax_ARC(box, real(10), real(20), real(30), real(50), real(51), real(40));
        break;
    case CopyBox::kCircle:
        GetMinMax_ARC(box, real(10), real(20), real(30), 0, 360, real(40));
        break;
    case CopyBox::kEllipse:
        GetMinMax_Ellipse(box, real(10), real(20), real(30), real(11), real(21), real(31), real(40), real(41),
                          real(42));
        break;
    case CopyBox::kMovedBox:
        // A box still empty (as read) stays empty.
        if (!BoxIsEmpty(*source)) {
            GetMinMax_POINT(box, source->m_minimum[0] + d[0], source->m_minimum[1] + d[1], 0);
            GetMinMax_POINT(box, source->m_maximum[0] + d[0], source->m_maximum[1] + d[1], 0);
        }
        break;
    case CopyBox::kVertices: {
        // The SEQEND after a POLYLINE's vertices is written by the writer, not kept with the copy.
        copy->m_kind.Children(kSeqendList).clear();
        VertexPositions v =
            CopyVertexPositions(source->m_kind, copy->m_kind, *kind->vertex, d[0], d[1], *m_storage);
        if (!v.x.empty()) {
            auto flags = static_cast<unsigned long>(TextToInteger(record.ValueOfCode(70)));
            GetMinMax_LWPolyLine(box, v.x.data(), v.y.data(), v.z.data(), v.bulge.data(), flags, v.x.size());
        }
        break;
    }
    case CopyBox::kSpline: {
        // A history copy starts from the source's box.
        if (!newId)
            CopyValue_ENTITIES_SECTION(box, source);
        SplinePoints p = MoveSplinePoints(source->m_kind, copy->m_kind, d, *m_storage);
        double flags = real(70), degree = real(71);
        // A stated count beyond the records read would send the extents past the end of an array.
        auto counted = [&real](int code, std::size_t records) {
            return std::min(real(code), static_cast<double>(records));
        };
        double knotCount = counted(72, p.knots.size());
        double controlCount = counted(73, p.controlX.size());
        double fitCount = counted(74, p.fitX.size());
        std::size_t capacity = std::max({p.knots.size(), p.controlX.size(), p.fitX.size()});
        GetMinMax_NURBS(box, &flags, &degree, &knotCount, p.knots.data(), p.weights.data(), &controlCount,
                        p.controlX.data(), p.controlY.data(), p.controlZ.data(), &fitCount, p.fitX.data(),
                        p.fitY.data(), p.fitZ.data(), capacity);
        break;
    }
    }
    target.AddTail(std::move(copy));
    return true;
}
