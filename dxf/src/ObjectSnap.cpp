// Object snap: the characteristic points of the entity under the cursor (end, mid, centre, quadrant
// and insertion points) and the choice of the one nearest to the cursor, with the centre of an arc
// or the insertion point of a block reference offered when the cursor is far from all of them. The
// geometry is in SnapGeometry.cpp; here the entities' values are read and handed to it.
#include "KwDxf.h"
#include "Records.h"
#include "SnapGeometry.h"

#include "kw/SplineEvaluation.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace kw::dxf;

namespace {

// Block references nested deeper than this offer nothing more: real drawings stay far below it, and a
// block that refers to itself would otherwise never end.
constexpr int kDeepestInsert = 32;

} // namespace

// The switches are stored in parameter order, so a setting's index is its place in this list:
// endPoint is 0, insertion 7 and parallel 12. Reordering the array would make every later snap
// query read the wrong switch.
int CKwDxf::SetOSnap(int endPoint, int midPoint, int center, int node, int quadrant, int intersection,
                     int extension, int insertion, int perpendicular, int tangent, int nearest,
                     int apparentIntersection, int parallel) {
    const int switches[13] = {endPoint,  midPoint,  center,        node,    quadrant, intersection,
                              extension, insertion, perpendicular, tangent, nearest,  apparentIntersection,
                              parallel};
    // Copies all 13 values, so m_snapSettings needs room for at least that many.
    std::copy(std::begin(switches), std::end(switches), m_snapSettings);
    return 0;
}

// Like the other methods of this family, it adds to the caller's list without emptying it first
// and passes on the switches as they stand at the call. The 0 returned does not say whether a
// candidate was added.
int CKwDxf::GetOSnapPosition_LINE(std::vector<SnapCandidate>& list, unsigned long id, double x1, double y1,
                                  double x2, double y2, unsigned int segment) {
    kw::snap::CandidateList out(list, m_snapSettings);
    kw::snap::AddLineCandidates(out, id, x1, y1, x2, y2, segment);
    return 0;
}

// Circles come through here too, with the start and end angles from their own values.
int CKwDxf::GetOSnapPosition_ARC(std::vector<SnapCandidate>& list, unsigned long id, double centerX,
                                 double centerY, double radius, double startAngle, double endAngle,
                                 unsigned int segment) {
    kw::snap::CandidateList out(list, m_snapSettings);
    kw::snap::AddArcCandidates(out, id, centerX, centerY, radius, startAngle, endAngle, segment);
    return 0;
}

// Serves rays as well as points; for a ray only the first x and y are passed, not its direction.
int CKwDxf::GetOSnapPosition_POINT(std::vector<SnapCandidate>& list, unsigned long id, double x, double y) {
    kw::snap::CandidateList out(list, m_snapSettings);
    kw::snap::AddPointCandidates(out, id, x, y);
    return 0;
}

int CKwDxf::GetOSnapPosition_ELLIPSE(std::vector<SnapCandidate>& list, unsigned long id, double centerX,
                                     double centerY, double majorX, double majorY, double ratio,
                                     double startParameter, double endParameter) {
    kw::snap::CandidateList out(list, m_snapSettings);
    kw::snap::AddEllipseCandidates(out, id, centerX, centerY, majorX, majorY, ratio, startParameter,
                                   endParameter);
    return 0;
}

// The three arrays run in parallel, one entry per vertex, and count must not exceed the rows they
// hold. The flags are a double because they come straight from the entity's value arrays.
int CKwDxf::GetOSnapPosition_LWPOLYLINE(std::vector<SnapCandidate>& list, unsigned long id, const double* x,
                                        const double* y, const double* bulge, double flags,
                                        std::size_t count) {
    kw::snap::CandidateList out(list, m_snapSettings);
    kw::snap::AddPolylineCandidates(out, id, x, y, bulge, flags, count);
    return 0;
}

// The one method of this family that passes on the result of the geometry call instead of a fixed
// 0.
int CKwDxf::GetOSnapPosition_NURBS(std::vector<SnapCandidate>& list, unsigned long id, int degree,
                                   const double* knots, std::size_t knotCount, const double* controlX,
                                   const double* controlY, std::size_t controlCount, const double* weights,
                                   std::size_t weightCount) {
    kw::snap::CandidateList out(list, m_snapSettings);
    return kw::snap::AddSplineCandidates(out, id, degree, knots, knotCount, controlX, controlY, controlCount,
                                         weights, weightCount);
}

// Offers the reference's own insertion point, then the points of every member of the block once
// per cell: 3 cells of a block with 4 lines make 12 member calls. Members are given the
// reference's id, not their own, so each point found belongs to the entity the caller asked about.
// The method and GetOSnapPosition_Entity call each other for nested references.
int CKwDxf::GetOSnapPosition_INSERT(std::vector<SnapCandidate>& list, unsigned long id, const Entity& insert,
                                    const kw::Placement& enclosing, int depth) {
    BlockRecord* block = ReferencedBlock(insert);
    const kw::InsertPlacing placing = InsertPlacingOf(insert, block);
    // The insertion point is where the block's base point goes.
    const kw::SpacePoint at = kw::Compose(enclosing, kw::InsertCellPlacement(placing, 0))
                                  .Point(placing.base.x, placing.base.y, placing.base.z);
    kw::snap::CandidateList out(list, m_snapSettings);
    out.Add(id, kw::snap::kInsertion, kTypeInsert, 0, at.x, at.y);
    // The insertion point is already in the list, so a reference without a block, or one at the
    // depth limit, still offers that. With a block that contains itself, the references at depths
    // 0 to 32 each give their point and the one at 32 opens no further level.
    if (depth >= kDeepestInsert || !block)
        return 0;
    for (std::size_t cell = 0, cells = kw::InsertCellCount(placing); cell < cells; ++cell) {
        // The enclosing placement is composed with the cell's, so a member of a nested block is
        // carried through all outer references in one step.
        const kw::Placement placement = kw::Compose(enclosing, kw::InsertCellPlacement(placing, cell));
        if (placement.Flattens())
            continue;
        // GetNext moves position on before the member is used; the loop ends when it becomes null.
        for (EntityPosition position = block->entities.GetHeadPosition(); position;) {
            Entity* member = block->entities.GetNext(position);
            std::vector<SnapCandidate> memberList;
            GetOSnapPosition_Entity(memberList, id, member, depth + 1, placement);
            kw::snap::AppendCandidates(list, memberList);
        }
    }
    return 0;
}

// Reads the entity's values, applies the placement and hands the result to the method for the type
// that comes out. References branch off first, because they need their block's members rather than
// values of their own. An entity of another type, or one without values, adds nothing and still
// returns 0.
int CKwDxf::GetOSnapPosition_Entity(std::vector<SnapCandidate>& list, unsigned long id, Entity* entity,
                                    int depth, const kw::Placement& placement) {
    unsigned int type = GetEntitiesTypeOf(*entity);
    if (type == kTypeInsert)
        return GetOSnapPosition_INSERT(list, id, *entity, placement, depth);
    ValueLayout layout;
    const double* values = type == kTypeOther ? nullptr : GetEntityValues(*entity, type, layout);
    if (values == nullptr)
        return 0;
    // The values placed in buffers of their own: the placement may turn an arc into an ellipse and
    // bulged polyline segments into chords.
    std::uint32_t longest = 1;
    // Starting from 1 keeps a first row in every buffer, even for an entity whose arrays are all
    // empty, since first() reads row 0 without a check. Lengths of 4, 4 and 0 give 4; all zero
    // gives 1.
    for (std::uint32_t length : layout.length)
        longest = std::max(longest, length);
    kw::ValueBuffers b;
    b.Clear(longest);
    // The source arrays share one block, each at its own offset and with its own length; a shorter
    // one fills just the start of its buffer.
    for (int index = 0; index < kw::kValueArrays; ++index)
        std::copy(values + layout.offset[index], values + layout.offset[index] + layout.length[index],
                  b.a(index));
    unsigned int rows = layout.length[0];
    // The switch must use the type returned here, not the one read from the entity: a circle may
    // come back as an ellipse, whose values have a different meaning.
    type = kw::PlaceValues(placement, type, rows, b);
    // The first row of each array.
    auto first = [&](int index) { return b.a(index)[0]; };
    switch (type) {
    case kTypeLine: {
        using L = kw::LineValues;
        return GetOSnapPosition_LINE(list, id, first(L::kStartX), first(L::kStartY), first(L::kEndX),
                                     first(L::kEndY), 0);
    }
    case kTypeArc:
    case kTypeCircle: {
        using A = kw::ArcValues;
        return GetOSnapPosition_ARC(list, id, first(A::kCentreX), first(A::kCentreY), first(A::kRadius),
                                    first(A::kStartAngle), first(A::kEndAngle), 0);
    }
    case kTypePoint:
    case kTypeRay:
        return GetOSnapPosition_POINT(list, id, first(kw::PointValues::kX), first(kw::PointValues::kY));
    case kTypeEllipse: {
        using E = kw::EllipseValues;
        return GetOSnapPosition_ELLIPSE(list, id, first(E::kCentreX), first(E::kCentreY), first(E::kMajorX),
                                        first(E::kMajorY), first(E::kRatio), first(E::kStartParameter),
                                        first(E::kEndParameter));
    }
    case kTypeLWPolyLine:
    case kTypePolyLine: {
        using P = kw::PolylineValues;
        // The vertex count is itself a double in the first row of its array, so it is converted
        // together with the number of rows, which bounds what may be read.
        const std::size_t count = kw::CountFromValue(first(P::kVertexCount), rows);
        return GetOSnapPosition_LWPOLYLINE(list, id, b.a(P::kX), b.a(P::kY), b.a(P::kBulge), first(P::kFlags),
                                           count);
    }
    case kTypeSpline: {
        using S = kw::SplineValues;
        // Knots and control points differ in number, so each count is converted against the length
        // of its own array.
        const std::size_t knotCount = kw::CountFromValue(first(S::kKnotCount), layout.length[S::kKnots]);
        const std::size_t controls = kw::CountFromValue(first(S::kControlCount), layout.length[S::kControlX]);
        // The weight count is the smaller of the knot count and the weight array's length: 10
        // knots and 6 stored weights give 6.
        return GetOSnapPosition_NURBS(list, id, static_cast<int>(first(S::kDegree)), b.a(S::kKnots),
                                      knotCount, b.a(S::kControlX), b.a(S::kControlY), controls,
                                      b.a(S::kWeights),
                                      std::min<std::size_t>(knotCount, layout.length[S::kWeights]));
    }
    default:
        return 0;
    }
}

// Searches the main entity list in order and stops at the first match, so the id of an entity
// inside a block is not found. An unknown id gives -1; a known entity without snap points gives 0
// and leaves the list as it was.
int CKwDxf::GetOSnapPosition(std::vector<SnapCandidate>& list, unsigned long id) {
    for (EntityPosition position = m_listEntities.GetHeadPosition(); position;) {
        Entity* entity = m_listEntities.GetNext(position);
        if (entity->m_id == id) {
            GetOSnapPosition_Entity(list, id, entity, 0, kw::Placement{});
            return 0;
        }
    }
    return -1;
}

// kind works both ways: it brings in the kinds wanted and takes back the kind found, or 0 for
// none. x and y change only when a point is found, so callers must test kind and not the return
// value, which is 0 in every case. The first id alone is looked up, so a non-null ids must hold at
// least one.
int CKwDxf::GetOSanp(double& x, double& y, unsigned int& kind, double cursorX, double cursorY,
                     double aperture, unsigned long count, unsigned long* ids) {
    (void)count;
    // Saved before kind is zeroed, since the choice further down still needs the request.
    const unsigned int wanted = kind;
    kind = 0;
    if (!ids)
        return 0;
    std::vector<SnapCandidate> list;
    if (GetOSnapPosition(list, ids[0]) != 0 || list.empty())
        return 0;
    // The result points into list, so its values are copied out before the method returns.
    const SnapCandidate* nearest = kw::snap::ChooseCandidate(list, wanted, cursorX, cursorY, aperture);
    if (!nearest)
        return 0;
    x = nearest->x;
    y = nearest->y;
    kind = nearest->kind;
    return 0;
}
