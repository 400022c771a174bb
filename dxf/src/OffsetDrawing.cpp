// OFFSET on the drawing: every selected entity gets a parallel copy (or, for a polyline, the cutter
// path) on the side of the pick point; the sources stay as they are and the copies are appended to
// the drawing and recorded in history-new.
#include "KwDxf.h"
#include "Records.h"

#include "CreateRecordTexts.h"
#include "kw/OffsetEntities.h"
#include "kw/OffsetPath.h"
#include "kw/SplineEvaluation.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace kw::dxf;
using kw::dxf::create::InheritedColor;
using kw::dxf::create::InheritedLayer;

namespace {

// Spikes sharper than this (degrees of turn at two vertices in a row) leave a control polygon.
constexpr double kSpikeLimit = 170.0;
// Control points are truncated to this many steps per unit before the offset.
constexpr double kControlSteps = 10000.0;
// Counts packed as doubles are limited to what an array holds, and to this.
constexpr std::size_t kMostSplineEntries = 1u << 24;

// Limits a count read from the drawing to the entries really held, so that a stated 12 with 8 held
// gives 8 and the loops and iterators built on it stay within the arrays.
std::size_t Count(double stated, std::size_t held) {
    return std::min(kw::CountFromValue(stated, kMostSplineEntries), held);
}

} // namespace

// Copies the entity's packed values into one vector per value array and returns false when the
// entity has none for this type. An empty array gets a single 0.0, so callers can read element [0]
// of any array without a test. For the same reason a size of 1 does not prove that the entity had
// a value there.
bool CKwDxf::GetOffsetValues(Entity* entity, unsigned int type,
                             std::vector<double> (&arrays)[kw::kValueArrays]) {
    ValueLayout layout;
    const double* entityValues = GetEntityValues(*entity, type, layout);
    if (entityValues == nullptr)
        return false;
    for (int index = 0; index < kw::kValueArrays; ++index) {
        const double* values = entityValues + layout.offset[index];
        arrays[index].assign(values, values + layout.length[index]);
        arrays[index].resize(std::max<std::size_t>(arrays[index].size(), 1), 0.0);
    }
    return true;
}

// Walks the drawing once and hands each selected entity to the routine of its type. A distance of
// 0 returns -1 before the history lists are emptied, so the earlier history stays. A stop by the
// user still returns 0; callers learn of it from m_editCancelled.
int CKwDxf::ModifyOffset(double distance, double pickX, double pickY, double pickZ, unsigned int,
                         unsigned int, char*, unsigned int) {
    (void)pickZ;
    m_editCancelled = false;
    if (distance == 0.0)
        return -1;
    EmptyHistoryLists();
    // The offset paths go to the list's end and are walked too; progress counts the entities it had.
    const std::uint64_t total = m_listEntities.GetCount();
    // Counts the entities reported so far and stops at total. With 3 entities and 2 copies
    // appended during the walk, the last report is 3 of 3, never 4 of 3.
    std::uint64_t walked = 0;
    for (EntityPosition position = m_listEntities.GetHeadPosition(); position;) {
        Entity* entity = m_listEntities.GetNext(position);
        // A stop comes between two entities: the offsets made before it stay.
        if (walked < total && !ReportEntityProgress(++walked, total)) {
            m_editCancelled = true;
            break;
        }
        // The test comes after the progress report, so unselected entities count towards the
        // progress too.
        if (!entity->m_selected)
            continue;
        switch (GetEntitiesTypeOf(*entity)) {
        case kTypeLine:
            ModifyOffset_LINE(entity, distance, pickX, pickY);
            break;
        case kTypeArc:
            ModifyOffset_ARC(entity, distance, pickX, pickY, kTypeArc);
            break;
        case kTypeCircle:
            ModifyOffset_CIRCLE(entity, distance, pickX, pickY);
            break;
        case kTypeEllipse:
            ModifyOffset_ELLIPSE(entity, distance, pickX, pickY);
            break;
        case kTypeSpline:
            ModifyOffset_SPLINE(entity, distance, pickX, pickY);
            break;
        case kTypeLWPolyLine:
            ModifyOffset_LWPOLYLINE2(entity, distance, pickX, pickY);
            break;
        // Selected entities of this type are passed over without a copy, and the walk goes on; the
        // default case would end the command.
        case kTypePolyLine:
            break;
        default:
            return -1;
        }
    }
    // The loop has reported nothing for an empty drawing, so a single report of 0 of 0 is made
    // here.
    if (total == 0)
        ReportEntityProgress(0, 0);
    // The offsets of this command reused one working memory; the next command may be long in coming.
    kw::offset::ReleaseWorkingMemory();
    return 0;
}

// Moves both ends by the same vector, square to the line, and keeps their z. The side test gives
// direction as a sign, which turns the distance into a signed shift to the right of the line's
// travel.
int CKwDxf::ModifyOffset_LINE(Entity* entity, double distance, double pickX, double pickY) {
    std::vector<double> a[kw::kValueArrays];
    if (!GetOffsetValues(entity, kTypeLine, a))
        return 0;
    using V = kw::LineValues;
    double direction = 1.0;
    kw::offset::ModifyOffset_GetDirection_LINE(direction, a[V::kStartX][0], a[V::kStartY][0],
                                               a[V::kStartZ][0], a[V::kEndX][0], a[V::kEndY][0],
                                               a[V::kEndZ][0], pickX, pickY, 0.0);
    const double d = direction * distance;
    const double dx = a[V::kEndX][0] - a[V::kStartX][0];
    const double dy = a[V::kEndY][0] - a[V::kStartY][0];
    // The length is taken in the plane only, so a line that runs straight along z counts as having
    // none. The test below has to come before the divisions by length.
    const double length = std::sqrt(dx * dx + dy * dy);
    // A line without length has no side to move to.
    if (!(length > 0.0) ||
        kw::offset::IsOnePoint(a[V::kStartX][0], a[V::kStartY][0], a[V::kEndX][0], a[V::kEndY][0]))
        return 0;
    // The vector (dy, -dx) / length is the unit normal to the right of travel. For a line from (0,
    // 0) to (10, 0) and d = 2 the move is (0, -2).
    const double moveX = d * dy / length;
    const double moveY = -d * dx / length;
    // A result of 0 means that the line was appended, so the list's tail is the new copy and can
    // be recorded in the history. The entity number is used up either way.
    if (AddLine(m_listEntities, ++m_entityNumber, a[V::kStartX][0] + moveX, a[V::kStartY][0] + moveY,
                a[V::kStartZ][0], a[V::kEndX][0] + moveX, a[V::kEndY][0] + moveY, a[V::kEndZ][0],
                InheritedColor(*entity), InheritedLayer(*entity).c_str()) == 0)
        ModifyCopy(m_listHistoryNew, m_listEntities.GetTail(), 0, 0, 0, 0, 0, 0, false);
    return 0;
}

// Serves arcs and circles: type selects both the values that are fetched and the kind of entity
// that is added. The copy keeps the centre and, for an arc, both angles; only the radius changes.
int CKwDxf::ModifyOffset_ARC(Entity* entity, double distance, double pickX, double pickY, unsigned int type) {
    std::vector<double> a[kw::kValueArrays];
    if (!GetOffsetValues(entity, type, a))
        return 0;
    using V = kw::ArcValues;
    const double radius = a[V::kRadius][0];
    double direction = 1.0;
    // Arcs are tested as full circles: outside the circle is outward wherever the arc ends.
    kw::offset::ModifyOffset_GetDirection_ARC(direction, a[V::kCentreX][0], a[V::kCentreY][0],
                                              a[V::kCentreZ][0], 0.0, 360.0, radius, pickX, pickY, 0.0);
    // A direction of +1 enlarges the circle. With radius 5 and distance 2, a pick outside gives 7
    // and one inside gives 3. The negated test below also turns away a radius that is not a
    // number.
    const double newRadius = radius + direction * distance;
    // Inward by the radius or more leaves no circle to draw.
    if (!(newRadius > 0.0))
        return 0;
    const int color = InheritedColor(*entity);
    const std::string layer = InheritedLayer(*entity);
    const int created = type == kTypeCircle
                            ? AddCircle(m_listEntities, ++m_entityNumber, a[V::kCentreX][0],
                                        a[V::kCentreY][0], a[V::kCentreZ][0], newRadius, color, layer.c_str())
                            : AddArc(m_listEntities, ++m_entityNumber, a[V::kCentreX][0], a[V::kCentreY][0],
                                     a[V::kCentreZ][0], newRadius, a[V::kStartAngle][0], a[V::kEndAngle][0],
                                     color, layer.c_str());
    if (created == 0)
        ModifyCopy(m_listHistoryNew, m_listEntities.GetTail(), 0, 0, 0, 0, 0, 0, false);
    return 0;
}

// Adds the signed distance to both half axes and keeps centre, tilt and end parameters. The copy
// is thus an ellipse again, which stands in for the true parallel curve; that curve is in general
// no ellipse.
int CKwDxf::ModifyOffset_ELLIPSE(Entity* entity, double distance, double pickX, double pickY) {
    std::vector<double> a[kw::kValueArrays];
    if (!GetOffsetValues(entity, kTypeEllipse, a))
        return 0;
    using V = kw::EllipseValues;
    const double majorX = a[V::kMajorX][0];
    const double majorY = a[V::kMajorY][0];
    const double ratio = a[V::kRatio][0];
    double direction = 1.0;
    kw::offset::ModifyOffset_GetDirection_ELLIPSE(
        direction, a[V::kCentreX][0], a[V::kCentreY][0], a[V::kCentreZ][0], majorX, majorY, a[V::kMajorZ][0],
        ratio, a[V::kStartParameter][0], a[V::kEndParameter][0], pickX, pickY, 0.0);
    const double d = direction * distance;
    // Both half axes are measured in the plane; the z part of the major axis does not enter the
    // lengths and is passed on unchanged.
    const double major = std::sqrt(majorX * majorX + majorY * majorY);
    const double minor = major * ratio;
    const double angle = std::atan2(majorY, majorX);
    // The ratio has to be worked out anew from the two new half axes. With major 10, ratio 0.5 and
    // d = 2 they become 12 and 7, a ratio of about 0.583 in place of 0.5. With d = -5 the minor
    // one is 0 and no copy is made.
    const double newMajor = major + d;
    const double newMinor = minor + d;
    // Inward by the minor radius or more leaves no ellipse.
    if (!(newMajor > 0.0) || !(newMinor > 0.0))
        return 0;
    if (AddEllipse(m_listEntities, ++m_entityNumber, a[V::kCentreX][0], a[V::kCentreY][0], a[V::kCentreZ][0],
                   newMajor * std::cos(angle), newMajor * std::sin(angle), a[V::kMajorZ][0],
                   newMinor / newMajor, a[V::kStartParameter][0], a[V::kEndParameter][0],
                   InheritedColor(*entity), InheritedLayer(*entity).c_str()) == 0)
        ModifyCopy(m_listHistoryNew, m_listEntities.GetTail(), 0, 0, 0, 0, 0, 0, false);
    return 0;
}

// Offsets the control polygon, not the curve itself: the points are truncated and tidied, the side
// is tested on the result, and the polygon is then shifted. Flags, degree, knots and weights go to
// the copy, so the number of control points must stay the same throughout.
int CKwDxf::ModifyOffset_SPLINE(Entity* entity, double distance, double pickX, double pickY) {
    std::vector<double> a[kw::kValueArrays];
    if (!GetOffsetValues(entity, kTypeSpline, a))
        return 0;
    using V = kw::SplineValues;
    const int flags = create::TruncatedInteger(a[V::kFlags][0]);
    const int degree = create::TruncatedInteger(a[V::kDegree][0]);
    // Both counts are limited before they are used to build iterators; the control count also has
    // to fit the shortest of the three coordinate arrays.
    const std::size_t knotCount = Count(a[V::kKnotCount][0], a[V::kKnots].size());
    const std::size_t controlCount =
        Count(a[V::kControlCount][0],
              std::min({a[V::kControlX].size(), a[V::kControlY].size(), a[V::kControlZ].size()}));
    if (controlCount == 0 || degree < 0)
        return 0;
    std::vector<double> x(a[V::kControlX].begin(), a[V::kControlX].begin() + controlCount);
    std::vector<double> y(a[V::kControlY].begin(), a[V::kControlY].begin() + controlCount);
    std::vector<double> z(a[V::kControlZ].begin(), a[V::kControlZ].begin() + controlCount);
    // Taken from the coordinates as stored, before the steps below can move the first or last
    // point. The comparison is exact and leaves z out.
    const bool closed = x.front() == x.back() && y.front() == y.back();
    const double grid = kw::offset::GetSplineGrid(distance);
    // Only x and y are truncated, since the offset works in the plane: 1.23456 becomes 1.2345,
    // while z keeps its full value.
    for (std::size_t i = 0; i < controlCount; ++i) {
        x[i] = kw::offset::TruncateToStep(x[i], kControlSteps);
        y[i] = kw::offset::TruncateToStep(y[i], kControlSteps);
    }
    const auto count = static_cast<unsigned int>(controlCount);
    // The three steps work in place on the same arrays and get the count by value, so they can
    // move points but not remove any. They run before the side test, which therefore sees the
    // polygon that is going to be shifted.
    kw::offset::Modify_Neighbor(count, x.data(), y.data(), z.data(), grid);
    kw::offset::Modify_Cross(count, x.data(), y.data(), z.data());
    kw::offset::Modify_Acute(count, x.data(), y.data(), z.data(), kSpikeLimit);
    // The weights come laid out with the knots; a control point without one weighs one.
    std::vector<double> weights(a[V::kWeights].begin(),
                                a[V::kWeights].begin() + std::min(knotCount, a[V::kWeights].size()));
    // The length covers the larger of the two counts, because the side test goes by control points
    // while the values came laid out by knots. With 8 knots and 4 control points there are 8
    // entries.
    weights.resize(std::max({knotCount, controlCount, std::size_t{1}}), 1.0);
    double direction = 1.0;
    kw::offset::ModifyOffset_GetDirection_SPLINE(direction, static_cast<unsigned int>(degree),
                                                 static_cast<unsigned int>(knotCount), a[V::kKnots].data(),
                                                 count, x.data(), y.data(), weights.data(), pickX, pickY);
    // Shifts x and y in place. The side test has to come first, as it needs the polygon before the
    // shift.
    kw::offset::OffsetControlPolygon(x, y, direction * distance, grid, closed);
    // The copy has no fit points. The count of 0 says so, and this variable only provides an
    // address for the three arrays.
    double noFit = 0.0;
    if (AddSpline(m_listEntities, ++m_entityNumber, flags, degree, static_cast<int>(knotCount),
                  a[V::kKnots].data(), weights.data(), static_cast<int>(controlCount), x.data(), y.data(),
                  z.data(), 0, &noFit, &noFit, &noFit, InheritedColor(*entity),
                  InheritedLayer(*entity).c_str()) == 0)
        ModifyCopy(m_listHistoryNew, m_listEntities.GetTail(), 0, 0, 0, 0, 0, 0, false);
    return 0;
}

// Turns the packed arrays into vertices, lets the path offset work out the result and adds each
// piece it returns as a polyline of its own. One source can thus give several copies or none. The
// -1 returned on failure is not looked at by ModifyOffset, which goes on with the next entity.
int CKwDxf::ModifyOffset_LWPOLYLINE2(Entity* entity, double distance, double pickX, double pickY) {
    std::vector<double> a[kw::kValueArrays];
    if (!GetOffsetValues(entity, kTypeLWPolyLine, a))
        return -1;
    using V = kw::PolylineValues;
    // A vertex needs x, y and bulge, so the shortest of these arrays limits the count as well as
    // the stated number does.
    const std::size_t count = std::min(Count(a[V::kVertexCount][0], a[V::kX].size()),
                                       std::min({a[V::kY].size(), a[V::kBulge].size()}));
    std::vector<kw::offset::PolylineVertex> vertices;
    vertices.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        vertices.push_back({a[V::kX][i], a[V::kY][i], a[V::kBulge][i]});
    // Bit 1 of the flags marks a closed polyline; the other bits are masked out, so flags of 129
    // count as closed and 128 as open.
    const bool closed = (create::TruncatedInteger(a[V::kFlags][0]) & 1) == 1;
    std::vector<kw::offset::OffsetPolyline> pieces;
    if (kw::offset::ModifyOffset_LWPOLYLINE2(vertices, closed, distance, pickX, pickY, pieces) != 0)
        return -1;
    // Color and layer are read once from the source, so that all its pieces share them.
    const auto color = static_cast<unsigned int>(InheritedColor(*entity));
    const std::string layer = InheritedLayer(*entity);
    for (const kw::offset::OffsetPolyline& piece : pieces)
        SetLineToPolyLine(piece, color, layer.c_str());
    return 0;
}

// Spreads the vertices over parallel arrays, as AddPlanePolyline takes them, with z at 0 for each.
// A piece without vertices returns before an entity number is used up.
int CKwDxf::SetLineToPolyLine(const kw::offset::OffsetPolyline& piece, unsigned int color,
                              const char* layer) {
    if (piece.vertices.empty())
        return 0;
    const std::size_t n = piece.vertices.size();
    std::vector<double> x(n), y(n), z(n, 0.0), bulge(n);
    for (std::size_t i = 0; i < n; ++i) {
        x[i] = piece.vertices[i].x;
        y[i] = piece.vertices[i].y;
        bulge[i] = piece.vertices[i].bulge;
    }
    // All four arrays hold n entries, the count passed along with them. The history entry is made
    // only after a successful add, when the tail is this piece.
    if (AddPlanePolyline(m_listEntities, ++m_entityNumber, x.data(), y.data(), z.data(), bulge.data(),
                         piece.closed ? 1 : 0, static_cast<int>(n), static_cast<int>(color), layer) == 0)
        ModifyCopy(m_listHistoryNew, m_listEntities.GetTail(), 0, 0, 0, 0, 0, 0, false);
    return 0;
}
