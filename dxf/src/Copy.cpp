// Copies of entities moved by a displacement or placed by a placement: the history copies of every
// edit (zero displacement, identifier kept) and the block members an exploded block reference leaves
// in the drawing (placed where the reference puts its block, new identifier). Every kind is copied by
// one routine, driven by a table of what each kind moves and how its box is taken.
#include "KwDxf.h"
#include "RecordValues.h"
#include "Records.h"

#include "CreateRecordTexts.h"

#include <algorithm>
#include <cmath>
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
// (kNotMoved) written in the drawing's own format without moving, as a direction is (a placement
// turns and scales a direction with the rest).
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

// A position placed: a translation only adds its offset, so that a copy moved by nothing keeps every
// value as it was (also one that is not a finite number).
kw::SpacePoint PlacedPoint(const kw::Placement& placement, double x, double y, double z) {
    if (placement.IsTranslation())
        return {x + placement.offset.x, y + placement.offset.y, z + placement.offset.z};
    return placement.Point(x, y, z);
}

kw::SpacePoint PlacedDirection(const kw::Placement& placement, double x, double y, double z) {
    if (placement.IsTranslation())
        return {x, y, z};
    return placement.Direction(x, y, z);
}

// The kind's own values that a placement other than a translation changes beyond its positions and
// directions: an arc's radius and angles, an ellipse's axes and parameters; false when the placement
// cannot keep the kind (an arc or circle it does not keep round, polyline bulges likewise).
bool PlaceKindValues(const kw::Placement& placement, const Entity& entity, const GroupTemplate& layout,
                     RecordTexts& texts) {
    const GroupRecord& source = entity.m_kind;
    auto real = [&source](int code) { return RealOfCode(source, code); };
    const kw::SpacePoint centre{real(10), real(20), real(30)};
    if (&layout == &kArc || &layout == &kCircle) {
        if (!placement.KeepsCircles())
            return false;
        const bool circle = &layout == &kCircle;
        const kw::PlacedArc arc =
            kw::PlaceArc(placement, centre, real(40), circle ? 0.0 : real(50), circle ? 360.0 : real(51));
        texts.SetCode(layout, 40, FormatReal(arc.radius));
        if (!circle) {
            texts.SetCode(layout, 50, FormatReal(arc.startAngle));
            texts.SetCode(layout, 51, FormatReal(std::fmod(arc.endAngle, 360.0)));
        }
    } else if (&layout == &kEllipse) {
        // Parameters counter-clockwise seen from +Z, whatever the ellipse's extrusion.
        double parameters[kw::kValueArrays] = {};
        parameters[kw::EllipseValues::kStartParameter] = real(41);
        parameters[kw::EllipseValues::kEndParameter] = real(42);
        ValuesToWorld(entity, kTypeEllipse, 1,
                      [&](int array, std::size_t) -> double& { return parameters[array]; });
        const kw::PlacedEllipse e = kw::PlaceEllipse(placement, centre, {real(11), real(21), real(31)},
                                                     real(40), parameters[kw::EllipseValues::kStartParameter],
                                                     parameters[kw::EllipseValues::kEndParameter]);
        texts.SetCode(layout, 11, FormatReal(e.major.x));
        texts.SetCode(layout, 21, FormatReal(e.major.y));
        texts.SetCode(layout, 31, FormatReal(e.major.z));
        texts.SetCode(layout, 40, FormatReal(e.ratio));
        texts.SetCode(layout, 41, FormatReal(e.startParameter));
        texts.SetCode(layout, 42, FormatReal(e.endParameter));
    } else if (&layout == &kInsert) {
        return false;
    } else if (&layout == &kLWPolyLine || &layout == &kPolyLine) {
        if (placement.KeepsCircles())
            return true;
        for (const GroupRecord& vertex : source.Children(kVertexList))
            if (RealOfCode(vertex, 42) != 0.0)
                return false;
    }
    return true;
}

// The vertices of a copied polyline, as numbers for its box.
struct VertexPositions {
    std::vector<double> x, y, z, bulge;
};

// Replaces the copy's vertex records by the source's positions moved by the displacement, and their
// bulges. Widths and every other vertex group are not carried: a copy is an outline.
VertexPositions CopyVertexPositions(const GroupRecord& source, GroupRecord& copy,
                                    const GroupTemplate& vertexKind, const kw::Placement& placement,
                                    TextStorage& storage) {
    const std::vector<GroupRecord>& from = source.Children(kVertexList);
    std::vector<GroupRecord>& vertices = copy.Children(kVertexList);
    vertices.clear();
    std::size_t count = from.size();
    VertexPositions positions{std::vector<double>(count), std::vector<double>(count),
                              std::vector<double>(count, 0.0), std::vector<double>(count)};
    for (std::size_t i = 0; i < count; ++i) {
        const kw::SpacePoint p =
            PlacedPoint(placement, RealOfCode(from[i], 10), RealOfCode(from[i], 20), 0.0);
        positions.x[i] = p.x;
        positions.y[i] = p.y;
        positions.bulge[i] = placement.Mirrors() ? -RealOfCode(from[i], 42) : RealOfCode(from[i], 42);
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
SplinePoints MoveSplinePoints(const GroupRecord& source, GroupRecord& copy, const kw::Placement& placement,
                              TextStorage& storage) {
    SplinePoints points;
    for (const GroupRecord& knot : copy.Children(kKnotList)) {
        points.knots.push_back(RealOfCode(knot, 40));
        points.weights.push_back(knot.IsPresent(knot.FindSlot(41)) ? RealOfCode(knot, 41) : 1.0);
    }
    for (GroupRecord& control : copy.Children(kControlList)) {
        RecordTexts texts;
        const kw::SpacePoint p =
            PlacedPoint(placement, RealOfCode(control, 10), RealOfCode(control, 20), RealOfCode(control, 30));
        texts.SetCode(kSplineControl, 10, FormatReal(p.x));
        texts.SetCode(kSplineControl, 20, FormatReal(p.y));
        texts.SetCode(kSplineControl, 30, FormatReal(p.z));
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
        const kw::SpacePoint p = PlacedPoint(placement, RealOfCode(sourceFit, 11), RealOfCode(sourceFit, 21),
                                             RealOfCode(sourceFit, 31));
        texts.SetCode(kSplineFit, 11, FormatReal(p.x));
        texts.SetCode(kSplineFit, 21, FormatReal(p.y));
        texts.SetCode(kSplineFit, 31, FormatReal(p.z));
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
    return ModifyCopyPlaced(target, source, kw::Placement::Translation(toX - fromX, toY - fromY, toZ - fromZ),
                            newId);
}

bool CKwDxf::ModifyCopyPlaced(EntityList& target, Entity* source, const kw::Placement& placing, bool newId) {
    if (!source)
        return false;
    const CopyKind* kind = CopyKindOf(GetEntitiesTypeOf(*source));
    if (kind == nullptr || source->m_kind.Template() != kind->layout)
        return false;
    // A copy that stays where its source is (a history copy) keeps the values as they are given; any
    // other placement starts from the world, the source's own extrusion applied first.
    const bool stays = placing.IsTranslation() && placing.offset.x == 0.0 && placing.offset.y == 0.0 &&
                       placing.offset.z == 0.0;
    const kw::Placement placement = stays ? placing : kw::Compose(placing, ObjectPlacementOf(*source));
    const double d[3] = {placement.offset.x, placement.offset.y, placement.offset.z};
    RecordTexts texts;
    if (!placement.IsTranslation()) {
        if (!PlaceKindValues(placement, *source, *kind->layout, texts))
            return false;
        // The placed values are world coordinates.
        const GroupRecord& record = source->m_kind;
        if (record.IsPresent(record.FindSlot(210))) {
            texts.SetCode(*kind->layout, 210, FormatReal(0.0));
            texts.SetCode(*kind->layout, 220, FormatReal(0.0));
            texts.SetCode(*kind->layout, 230, FormatReal(1.0));
        }
    }
    std::unique_ptr<Entity> copy = NewCopyRecord(*source, newId);
    // Positions in triples of codes: 10, 20, 30 and 11, 21, 31.
    for (std::size_t first = 0; first + 2 < kind->moved.size(); first += 3) {
        const MovedCode* moved = &kind->moved[first];
        const double x = RealOfCode(source->m_kind, moved[0].code),
                     y = RealOfCode(source->m_kind, moved[1].code),
                     z = RealOfCode(source->m_kind, moved[2].code);
        const kw::SpacePoint p = moved[0].axis == kNotMoved ? PlacedDirection(placement, x, y, z)
                                                            : PlacedPoint(placement, x, y, z);
        texts.SetCode(*kind->layout, moved[0].code, FormatReal(p.x));
        texts.SetCode(*kind->layout, moved[1].code, FormatReal(p.y));
        texts.SetCode(*kind->layout, moved[2].code, FormatReal(p.z));
    }
    if (!texts.Empty())
        texts.ReplaceIn(copy->m_kind, *m_storage);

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
            CopyVertexPositions(source->m_kind, copy->m_kind, *kind->vertex, placement, *m_storage);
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
        SplinePoints p = MoveSplinePoints(source->m_kind, copy->m_kind, placement, *m_storage);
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
