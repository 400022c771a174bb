// Creation of single entities: an ordinary entity record whose group values are formatted as text,
// so that a created entity is queried, saved and deleted like one read from a file. Every creator has
// one shape: the groups of its kind record as a table, then the box its kind's extents rule gives.
#include "KwDxf.h"
#include "RecordGroups.h"
#include "Records.h"

#include "CreateRecordTexts.h"

#include <algorithm>

using namespace kw::dxf;
using kw::dxf::create::CodeText;
using kw::dxf::create::FormatInteger;
using kw::dxf::create::FormatReal;
using kw::dxf::create::FormatSplineReal;
using kw::dxf::create::RecordTexts;

namespace {

// What every created spline states as its knot, control point and fit tolerances.
constexpr const char* kCreatedSplineTolerance = "0.0000000001";

// A null pointer becomes an empty string, so a caller may leave a text out. CreateData, for
// instance, passes a null block name when it was given no texts.
const char* TextOrEmpty(const char* text) {
    return text ? text : "";
}

// Appends a sub-record of the template holding exactly these groups.
void AppendRecord(std::vector<GroupRecord>& records, const GroupTemplate& kind,
                  std::initializer_list<CodeText> texts, TextStorage& storage) {
    // The record is built inside the vector first and filled there, so the texts go to the stored
    // record and not to a temporary. A reference to it holds only until the vector next grows.
    records.emplace_back(kind);
    RecordTexts(kind, texts).AssignTo(records.back(), storage);
}

} // namespace

// Fills the groups that entities of every kind share. Name and layer are always set, while handle,
// subclass marker and colour each depend on a condition, so a group that does not apply is left
// out instead of being written empty.
int CKwDxf::InitEntitiesCommon(GroupRecord& common, int color, std::string_view handle, const char* name,
                               const char* layer) {
    RecordTexts texts;
    texts.Set(kCommonName, TextOrEmpty(name));
    // An empty handle leaves the handle group unset. AppendCreatedEntity passes on whatever
    // NewHandle gives, and that may be empty.
    if (!handle.empty())
        texts.Set(kCommonHandle, std::string(handle));
    if (HoldsSubclassMarkers())
        texts.SetCode(kCommon, 100, "AcDbEntity");
    texts.Set(kCommonLayer, TextOrEmpty(layer));
    // Zero is a colour number and is written; only negative numbers leave the group out. A caller
    // of CreateData who passes 0xFFFFFFFF arrives here with -1, so the entity gets no colour
    // group.
    if (color >= 0)
        texts.Set(kCommonColor, FormatInteger(color));
    texts.AssignTo(common, *m_storage);
    return 0;
}

// The common part of all creators: makes the entity, fills its common and kind records and hands
// it to the list. It is appended at the tail, which CreateData relies on when it copies GetTail()
// into the history. The returned reference lets the creator add child records and extents
// afterwards, to the entity already in the list.
Entity& CKwDxf::AppendCreatedEntity(EntityList& list, unsigned long id, const char* name, int color,
                                    const char* layer, const GroupTemplate& kind,
                                    std::initializer_list<CodeText> texts) {
    std::unique_ptr<Entity> entity = NewEntity();
    InitEntitiesCommon(entity->m_common, color, NewHandle(), name, layer);
    // Id and handle are independent: the id is the caller's and is kept as 32 bits, while the
    // handle comes from NewHandle.
    entity->m_id = static_cast<std::uint32_t>(id);
    // The kind record must be laid out from its template before texts are assigned to it, because
    // the texts are addressed by that template's group codes.
    entity->m_kind = GroupRecord(kind);
    RecordTexts kindTexts;
    // Creators list their subclass markers unconditionally; they are dropped here for a drawing
    // that holds none. The occurrence is passed on because a code can repeat: an ARC has two
    // groups 100, numbered 0 and 1.
    for (const CodeText& text : texts)
        if (text.code != 100 || HoldsSubclassMarkers())
            kindTexts.SetCode(kind, text.code, text.text, text.occurrence);
    kindTexts.AssignTo(entity->m_kind, *m_storage);
    // The reference is taken before the move, since the local pointer is null afterwards. Moving
    // the owning pointer leaves the entity itself where it is.
    Entity& appended = *entity;
    list.AddTail(std::move(entity));
    return appended;
}

int CKwDxf::AddLine(EntityList& list, unsigned long id, double startX, double startY, double startZ,
                    double endX, double endY, double endZ, int color, const char* layer) {
    Entity& entity = AppendCreatedEntity(list, id, "LINE", color, layer, kLine,
                                         {{100, "AcDbLine"},
                                          {10, FormatReal(startX)},
                                          {20, FormatReal(startY)},
                                          {30, FormatReal(startZ)},
                                          {11, FormatReal(endX)},
                                          {21, FormatReal(endY)},
                                          {31, FormatReal(endZ)}});
    // A segment reaches no further than its two ends, so passing both through the point rule
    // covers the whole line.
    GetMinMax_POINT(&entity, startX, startY, startZ);
    GetMinMax_POINT(&entity, endX, endY, endZ);
    return 0;
}

// The angles are in degrees and go unchanged into both the groups and the extents. The extents
// rule takes them before the radius, unlike this parameter list.
int CKwDxf::AddArc(EntityList& list, unsigned long id, double centerX, double centerY, double centerZ,
                   double radius, double startAngle, double endAngle, int color, const char* layer) {
    Entity& entity = AppendCreatedEntity(list, id, "ARC", color, layer, kArc,
                                         {{100, "AcDbCircle"},
                                          {10, FormatReal(centerX)},
                                          {20, FormatReal(centerY)},
                                          {30, FormatReal(centerZ)},
                                          {40, FormatReal(radius)},
                                          {100, "AcDbArc", 1},
                                          {50, FormatReal(startAngle)},
                                          {51, FormatReal(endAngle)}});
    GetMinMax_ARC(&entity, centerX, centerY, centerZ, startAngle, endAngle, radius);
    return 0;
}

int CKwDxf::AddCircle(EntityList& list, unsigned long id, double centerX, double centerY, double centerZ,
                      double radius, int color, const char* layer) {
    Entity& entity = AppendCreatedEntity(list, id, "CIRCLE", color, layer, kCircle,
                                         {{100, "AcDbCircle"},
                                          {10, FormatReal(centerX)},
                                          {20, FormatReal(centerY)},
                                          {30, FormatReal(centerZ)},
                                          {40, FormatReal(radius)}});
    // For the extents a circle is an arc that runs the full turn from 0 to 360 degrees.
    GetMinMax_ARC(&entity, centerX, centerY, centerZ, 0, 360, radius);
    return 0;
}

int CKwDxf::AddPoint(EntityList& list, unsigned long id, double x, double y, double z, int color,
                     const char* layer) {
    Entity& entity = AppendCreatedEntity(
        list, id, "POINT", color, layer, kPoint,
        {{100, "AcDbPoint"}, {10, FormatReal(x)}, {20, FormatReal(y)}, {30, FormatReal(z)}});
    GetMinMax_POINT(&entity, x, y, z);
    return 0;
}

// The major axis is a vector from the centre, not a position, and the ratio gives the minor axis
// as a part of its length. Start and end are ellipse parameters in radians, unlike the degrees of
// AddArc.
int CKwDxf::AddEllipse(EntityList& list, unsigned long id, double centerX, double centerY, double centerZ,
                       double majorX, double majorY, double majorZ, double ratio, double startParameter,
                       double endParameter, int color, const char* layer) {
    Entity& entity = AppendCreatedEntity(list, id, "ELLIPSE", color, layer, kEllipse,
                                         {{100, "AcDbEllipse"},
                                          {10, FormatReal(centerX)},
                                          {20, FormatReal(centerY)},
                                          {30, FormatReal(centerZ)},
                                          {11, FormatReal(majorX)},
                                          {21, FormatReal(majorY)},
                                          {31, FormatReal(majorZ)},
                                          {40, FormatReal(ratio)},
                                          {41, FormatReal(startParameter)},
                                          {42, FormatReal(endParameter)}});
    GetMinMax_Ellipse(&entity, centerX, centerY, centerZ, majorX, majorY, majorZ, ratio, startParameter,
                      endParameter);
    return 0;
}

// Each array must hold at least count entries; null arrays are acceptable only with a count of
// zero or less, which CreateData ensures through CountWithArrays. The vertex records take x, y and
// bulge, while z is passed only to the extents.
int CKwDxf::AddLWPolyLine(EntityList& list, unsigned long id, double* x, double* y, double* z, double* bulge,
                          int flags, int count, int color, const char* layer) {
    // Clamping comes before the count is written or cast. A count of -1 would otherwise turn into
    // a huge size in reserve; now it gives group 90 the value 0 and no vertices.
    count = std::max(count, 0);
    Entity& entity =
        AppendCreatedEntity(list, id, "LWPOLYLINE", color, layer, kLWPolyLine,
                            {{100, "AcDbPolyline"}, {90, FormatInteger(count)}, {70, FormatInteger(flags)}});
    std::vector<GroupRecord>& vertices = entity.m_kind.Children(kVertexList);
    vertices.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        AppendRecord(vertices, kLWPolyLineVertex,
                     {{10, FormatReal(x[i])}, {20, FormatReal(y[i])}, {42, FormatReal(bulge[i])}},
                     *m_storage);
    // Without vertices there is nothing to measure, so the extents rule is not called.
    if (count > 0)
        GetMinMax_LWPolyLine(&entity, x, y, z, bulge, static_cast<unsigned long>(flags),
                             static_cast<unsigned long>(count));
    return 0;
}

// Writes the older form, in which the vertices are separate records closed by a SEQEND. As in
// AddLWPolyLine, the arrays must hold count entries and z serves only the extents; each VERTEX
// gets 0.0 as its elevation.
int CKwDxf::AddPolyLine(EntityList& list, unsigned long id, double* x, double* y, double* z, double* bulge,
                        int flags, int count, int color, const char* layer) {
    count = std::max(count, 0);
    // Subclass markers came with R13; an R12 drawing has none.
    const bool subclasses = HoldsSubclassMarkers();
    RecordTexts head(kPolyLine,
                     {{66, "1"}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {70, FormatInteger(flags)}});
    if (subclasses)
        head.SetCode(kPolyLine, 100, "AcDb2dPolyline");
    // The kind groups are left empty here because the texts gathered in head are assigned right
    // after. This call also takes the polyline's own handle, ahead of those of its vertices.
    Entity& entity = AppendCreatedEntity(list, id, "POLYLINE", color, layer, kPolyLine, {});
    head.AssignTo(entity.m_kind, *m_storage);
    // Each VERTEX and the SEQEND are records of their own, with a handle and the polyline's layer.
    auto ownRecord = [&](const GroupTemplate& kind, RecordTexts texts) {
        // Every call takes a new handle, in file order: a polyline of three vertices asks for
        // five, one for itself, three for the vertices and one for the SEQEND.
        const std::string handle = NewHandle();
        if (!handle.empty())
            texts.SetCode(kind, 5, handle);
        texts.SetCode(kind, 8, TextOrEmpty(layer));
        // This marker takes the first group 100 of the record; the vertex loop has already put its
        // two markers at occurrences 1 and 2, so the three do not overwrite each other.
        if (subclasses)
            texts.SetCode(kind, 100, "AcDbEntity");
        GroupRecord record(kind);
        texts.AssignTo(record, *m_storage);
        return record;
    };
    std::vector<GroupRecord>& vertices = entity.m_kind.Children(kVertexList);
    vertices.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        RecordTexts texts(kVertex, {{10, FormatReal(x[i])},
                                    {20, FormatReal(y[i])},
                                    {30, "0.0"},
                                    {42, FormatReal(bulge[i])},
                                    {70, "0"}});
        if (subclasses) {
            texts.SetCode(kVertex, 100, "AcDbVertex", 1);
            texts.SetCode(kVertex, 100, "AcDb2dVertex", 2);
        }
        vertices.push_back(ownRecord(kVertex, std::move(texts)));
    }
    // The SEQEND is added even when there are no vertices, so the sequence announced by group 66
    // is always closed.
    entity.m_kind.Children(kSeqendList).push_back(ownRecord(kSeqend, {}));
    if (count > 0)
        GetMinMax_LWPolyLine(&entity, x, y, z, bulge, static_cast<unsigned long>(flags),
                             static_cast<unsigned long>(count));
    return 0;
}

// Picks the polyline form by what the drawing can hold. The signature matches AddLWPolyLine, which
// lets CreateData choose between the two through one member pointer.
int CKwDxf::AddPlanePolyline(EntityList& list, unsigned long id, double* x, double* y, double* z,
                             double* bulge, int flags, int count, int color, const char* layer) {
    return HoldsLightweightPolylines() ? AddLWPolyLine(list, id, x, y, z, bulge, flags, count, color, layer)
                                       : AddPolyLine(list, id, x, y, z, bulge, flags, count, color, layer);
}

// Builds the head first, then knots, weights, control points and fit points as child records, and
// the extents last. Each array must hold as many entries as its own count; only weights may be
// null, in which case each weight counts as 1.
int CKwDxf::AddSpline(EntityList& list, unsigned long id, int flags, int degree, int knotCount, double* knots,
                      double* weights, int controlCount, double* controlX, double* controlY, double* controlZ,
                      int fitCount, double* fitX, double* fitY, double* fitZ, int color, const char* layer) {
    // The clamped counts are used for groups 72 to 74 as well as for the loops, so the stated
    // numbers agree with the records that follow.
    knotCount = std::max(knotCount, 0);
    controlCount = std::max(controlCount, 0);
    fitCount = std::max(fitCount, 0);
    Entity& entity = AppendCreatedEntity(list, id, "SPLINE", color, layer, kSpline,
                                         {{100, "AcDbSpline"},
                                          {70, FormatInteger(flags)},
                                          {71, FormatInteger(degree)},
                                          {72, FormatInteger(knotCount)},
                                          {73, FormatInteger(controlCount)},
                                          {74, FormatInteger(fitCount)},
                                          {42, kCreatedSplineTolerance},
                                          {43, kCreatedSplineTolerance},
                                          {44, kCreatedSplineTolerance}});
    std::vector<GroupRecord>& knotRecords = entity.m_kind.Children(kKnotList);
    knotRecords.reserve(static_cast<std::size_t>(knotCount));
    for (int i = 0; i < knotCount; ++i)
        AppendRecord(knotRecords, kSplineKnot, {{40, FormatSplineReal(knots[i])}}, *m_storage);
    // A rational spline has one weight per control point, written as one block after the knots and
    // kept with the last knot, as a read spline keeps such a block; other splines have none (their
    // weights are all one, whatever the caller gave).
    constexpr int kRationalFlag = 4;
    // Flags 12 (8 + 4) pass the test and flags 8 do not. At least one knot is required because the
    // weights are stored in the last knot's record, and back() on an empty vector is undefined.
    if (knotCount > 0 && controlCount > 0 && (flags & kRationalFlag) != 0) {
        std::vector<RecordGroup> groups = RecordGroupsOf(knotRecords.back());
        for (int i = 0; i < controlCount; ++i) {
            // The weights come as long as the knots (one per control point, the rest unused).
            const double weight = weights && i < knotCount ? weights[i] : 1.0;
            // The template has a slot for one group 41, which the first weight takes; later ones
            // follow as extra groups without a slot. Four control points thus give one slot group
            // and three extras.
            if (i == 0)
                groups.push_back({layout::kSlot, kSplineKnot.FindSlot(41), 41, FormatSplineReal(weight)});
            else
                groups.push_back({layout::kExtra, -1, 41, FormatSplineReal(weight)});
        }
        // The groups were a copy that began with the knot's own value, so rebuilding keeps that
        // value and puts the weights after it.
        RebuildRecord(knotRecords.back(), *m_storage, groups);
    }
    std::vector<GroupRecord>& controlRecords = entity.m_kind.Children(kControlList);
    controlRecords.reserve(static_cast<std::size_t>(controlCount));
    for (int i = 0; i < controlCount; ++i)
        AppendRecord(controlRecords, kSplineControl,
                     {{10, FormatSplineReal(controlX[i])},
                      {20, FormatSplineReal(controlY[i])},
                      {30, FormatSplineReal(controlZ[i])}},
                     *m_storage);
    std::vector<GroupRecord>& fitRecords = entity.m_kind.Children(kFitList);
    fitRecords.reserve(static_cast<std::size_t>(fitCount));
    for (int i = 0; i < fitCount; ++i)
        AppendRecord(fitRecords, kSplineFit,
                     {{11, FormatSplineReal(fitX[i])},
                      {21, FormatSplineReal(fitY[i])},
                      {31, FormatSplineReal(fitZ[i])}},
                     *m_storage);

    // The extents rule takes flags, degree and counts as pointers to double, so the integers are
    // copied into locals that live through the call.
    double flagsValue = flags, degreeValue = degree, knotValue = knotCount, controlValue = controlCount,
           fitValue = fitCount;
    // One capacity serves all the arrays and is the largest count: 8 knots, 4 control points and
    // no fit points give 8.
    std::size_t capacity = static_cast<std::size_t>(std::max({knotCount, controlCount, fitCount}));
    GetMinMax_NURBS(&entity, &flagsValue, &degreeValue, &knotValue, knots, weights, &controlValue, controlX,
                    controlY, controlZ, &fitValue, fitX, fitY, fitZ, capacity);
    return 0;
}

// The second triple is a direction, written as given without being scaled to unit length.
// CreateData takes it from the value positions that hold a line's end point.
int CKwDxf::AddRay(EntityList& list, unsigned long id, double baseX, double baseY, double baseZ,
                   double directionX, double directionY, double directionZ, int color, const char* layer) {
    Entity& entity = AppendCreatedEntity(list, id, "RAY", color, layer, kRay,
                                         {{100, "AcDbRay"},
                                          {10, FormatReal(baseX)},
                                          {20, FormatReal(baseY)},
                                          {30, FormatReal(baseZ)},
                                          {11, FormatReal(directionX)},
                                          {21, FormatReal(directionY)},
                                          {31, FormatReal(directionZ)}});
    // A ray has no end, so only its base point can widen a box.
    GetMinMax_POINT(&entity, baseX, baseY, baseZ);
    return 0;
}

// Only the block's name and the insertion point are set; no scale or rotation groups are given. A
// null name is stored as an empty text, and whether the block exists is not checked here.
int CKwDxf::AddInsert(EntityList& list, unsigned long id, double x, double y, double z, const char* blockName,
                      int color, const char* layer) {
    // The extents of a block reference come from its block's members, not from the reference itself.
    AppendCreatedEntity(list, id, "INSERT", color, layer, kInsert,
                        {{100, "AcDbBlockReference"},
                         {2, TextOrEmpty(blockName)},
                         {10, FormatReal(x)},
                         {20, FormatReal(y)},
                         {30, FormatReal(z)}});
    return 0;
}
