// Object snap: the characteristic points of the entity under the cursor (end, mid, centre, quadrant
// and insertion points) and the choice of the one nearest to the cursor, with the centre of an arc
// or the insertion point of a block reference offered when the cursor is far from all of them.
#include "KwDxf.h"
#include "Records.h"

#include "kw/OffsetPath.h"
#include "kw/PlaneGeometry.h"
#include "kw/SplineEvaluation.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace kw::dxf;

namespace {

using kw::kDegreesPerRadian;

constexpr unsigned int kEndPoint = 1;
constexpr unsigned int kMidPoint = 2;
constexpr unsigned int kCenter = 3;
constexpr unsigned int kQuadrant = 5;
constexpr unsigned int kInsertion = 8;
// Block references nested deeper than this offer nothing more: real drawings stay far below it, and a
// block that refers to itself would otherwise never end.
constexpr int kDeepestInsert = 32;
// Candidates of one query at most; a block of millions of members stops adding beyond it.
constexpr std::size_t kMostCandidates = 4000000;

double Normalize(double degrees) {
    return std::fmod(degrees + 360.0, 360.0);
}

// True when angle a lies strictly inside the counter-clockwise range from s to e (all in [0, 360)).
bool StrictlyInside(double s, double e, double a) {
    if (s < e)
        return s < a && a < e;
    return a < e || a > s;
}

} // namespace

int CKwDxf::SetOSnap(int endPoint, int midPoint, int center, int node, int quadrant, int intersection,
                     int extension, int insertion, int perpendicular, int tangent, int nearest,
                     int apparentIntersection, int parallel) {
    const int switches[13] = {endPoint,  midPoint,  center,        node,    quadrant, intersection,
                              extension, insertion, perpendicular, tangent, nearest,  apparentIntersection,
                              parallel};
    std::copy(std::begin(switches), std::end(switches), m_snapSettings);
    return 0;
}

void CKwDxf::AddSnapCandidate(std::vector<SnapCandidate>& list, unsigned long id, unsigned int kind,
                              unsigned int type, unsigned int segment, double x, double y) {
    if (kind < 1 || kind > 13 || m_snapSettings[kind - 1] != 1 || list.size() >= kMostCandidates)
        return;
    list.push_back({static_cast<std::uint32_t>(id), kind, type, segment, x, y, 0.0});
}

int CKwDxf::GetOSnapPosition_LINE(std::vector<SnapCandidate>& list, unsigned long id, double x1, double y1,
                                  double x2, double y2, unsigned int segment) {
    AddSnapCandidate(list, id, kEndPoint, kTypeLine, segment, x1, y1);
    AddSnapCandidate(list, id, kEndPoint, kTypeLine, segment, x2, y2);
    AddSnapCandidate(list, id, kMidPoint, kTypeLine, segment, (x1 + x2) / 2, (y1 + y2) / 2);
    return 0;
}

int CKwDxf::GetOSnapPosition_ARC(std::vector<SnapCandidate>& list, unsigned long id, double centerX,
                                 double centerY, double radius, double startAngle, double endAngle,
                                 unsigned int segment) {
    auto add = [&](unsigned int kind, double degrees) {
        AddSnapCandidate(list, id, kind, kTypeArc, segment,
                         centerX + radius * std::cos(degrees / kDegreesPerRadian),
                         centerY + radius * std::sin(degrees / kDegreesPerRadian));
    };
    add(kEndPoint, startAngle);
    add(kEndPoint, endAngle);
    const double s = Normalize(startAngle);
    const double e = Normalize(endAngle);
    add(kMidPoint, s + ((s >= e ? e + 360.0 : e) - s) / 2);
    AddSnapCandidate(list, id, kCenter, kTypeArc, segment, centerX, centerY);
    // 0 and 360 degrees are the same point; it is offered once.
    for (double quadrant : {0.0, 90.0, 180.0, 270.0})
        if (StrictlyInside(s, e, quadrant))
            add(kQuadrant, quadrant);
    return 0;
}

int CKwDxf::GetOSnapPosition_POINT(std::vector<SnapCandidate>& list, unsigned long id, double x, double y) {
    AddSnapCandidate(list, id, kEndPoint, kTypePoint, 0, x, y);
    return 0;
}

int CKwDxf::GetOSnapPosition_ELLIPSE(std::vector<SnapCandidate>& list, unsigned long id, double centerX,
                                     double centerY, double majorX, double majorY, double ratio,
                                     double startParameter, double endParameter) {
    const double a = std::sqrt(majorX * majorX + majorY * majorY);
    const double b = a * ratio;
    const double phi = std::atan2(majorY, majorX);
    auto add = [&](unsigned int kind, double t) {
        AddSnapCandidate(list, id, kind, kTypeEllipse, 0,
                         centerX + a * std::cos(t) * std::cos(phi) - b * std::sin(t) * std::sin(phi),
                         centerY + a * std::cos(t) * std::sin(phi) + b * std::sin(t) * std::cos(phi));
    };
    add(kEndPoint, startParameter);
    add(kEndPoint, endParameter);
    AddSnapCandidate(list, id, kCenter, kTypeEllipse, 0, centerX, centerY);
    const double s = Normalize(startParameter * kDegreesPerRadian);
    const double e = Normalize(endParameter * kDegreesPerRadian);
    add(kMidPoint, (s + ((s >= e ? e + 360.0 : e) - s) / 2) / kDegreesPerRadian);
    for (double quadrant : {0.0, 90.0, 180.0, 270.0})
        if (StrictlyInside(s, e, quadrant))
            add(kQuadrant, quadrant / kDegreesPerRadian);
    return 0;
}

int CKwDxf::GetOSnapPosition_LWPOLYLINE(std::vector<SnapCandidate>& list, unsigned long id, const double* x,
                                        const double* y, const double* bulge, double flags,
                                        std::size_t count) {
    if (count == 0)
        return 0;
    const std::size_t segments = flags == 1.0 ? count : count - 1;
    for (std::size_t i = 0; i < segments && list.size() < kMostCandidates; ++i) {
        const std::size_t next = (i + 1) % count;
        const auto segment = static_cast<unsigned int>(i);
        if (bulge[i] == 0.0 || !std::isfinite(bulge[i])) {
            GetOSnapPosition_LINE(list, id, x[i], y[i], x[next], y[next], segment);
            continue;
        }
        const NORMAL_PARAM arc = kw::offset::GetChordSegment(x[i], y[i], x[next], y[next], bulge[i]);
        if (arc.radius > 0.0)
            GetOSnapPosition_ARC(list, id, arc.f1, arc.f2, arc.radius, arc.f3, arc.f4, segment);
    }
    return 0;
}

int CKwDxf::GetOSnapPosition_NURBS(std::vector<SnapCandidate>& list, unsigned long id, int degree,
                                   const double* knots, std::size_t knotCount, const double* controlX,
                                   const double* controlY, std::size_t controlCount) {
    if (knotCount < 2)
        return -1;
    if (!(knots[0] < knots[knotCount - 1]) || degree < 0 || degree > kw::kMaxSplineDegree)
        return 0;
    const kw::SplineCurve curve{degree, knots, knotCount, controlX, controlY, controlCount};
    const int span = kw::FindKnotSpan(knots, knotCount, knots[0]);
    if (span < 0)
        return 0;
    kw::SplineBasisTable basis(degree);
    basis.Prepare(span);
    kw::SplinePoint start;
    if (kw::EvaluateSplineSpan(curve, span, knots[0], basis, start))
        AddSnapCandidate(list, id, kEndPoint, kTypeSpline, 0, start.x, start.y);
    return 0;
}

int CKwDxf::GetOSnapPosition_INSERT(std::vector<SnapCandidate>& list, unsigned long id, double x, double y,
                                    double z, const std::string& blockName, int depth) {
    AddSnapCandidate(list, id, kInsertion, kTypeInsert, 0, x, y);
    if (depth >= kDeepestInsert)
        return 0;
    BlockRecord* block = FindBlock(blockName);
    if (!block)
        return 0;
    for (EntityPosition position = block->entities.GetHeadPosition(); position;) {
        Entity* member = block->entities.GetNext(position);
        std::vector<SnapCandidate> memberList;
        // A nested reference carries the outer insertion point in its own candidates.
        if (GetEntitiesTypeOf(*member) == kTypeInsert) {
            double a0 = 0.0, a1 = 0.0, a2 = 0.0;
            char name[kMaxValueLength + 1] = "";
            char* texts[1] = {name};
            GetEntitiesInsert(member, &a0, &a1, &a2, texts);
            GetOSnapPosition_INSERT(memberList, id, a0 + x, a1 + y, a2 + z, name, depth + 1);
        } else {
            GetOSnapPosition_Entity(memberList, id, member, depth + 1);
            SetOSnapPosition_Add(memberList, x, y, z);
        }
        const std::size_t room = kMostCandidates - std::min(kMostCandidates, list.size());
        list.insert(list.end(), memberList.begin(), memberList.begin() + std::min(room, memberList.size()));
    }
    return 0;
}

int CKwDxf::SetOSnapPosition_Add(std::vector<SnapCandidate>& list, double dx, double dy, double dz) {
    for (SnapCandidate& candidate : list) {
        candidate.x += dx;
        candidate.y += dy;
        candidate.z += dz;
    }
    return 0;
}

int CKwDxf::GetOSnapPosition_Entity(std::vector<SnapCandidate>& list, unsigned long id, Entity* entity,
                                    int depth) {
    const unsigned int type = GetEntitiesTypeOf(*entity);
    if (type == kTypeInsert) {
        double a0 = 0.0, a1 = 0.0, a2 = 0.0;
        char name[kMaxValueLength + 1] = "";
        char* texts[1] = {name};
        GetEntitiesInsert(entity, &a0, &a1, &a2, texts);
        return GetOSnapPosition_INSERT(list, id, a0, a1, a2, name, depth);
    }
    std::vector<double> a[13];
    if (type == kTypeOther || !GetOffsetValues(entity, type, a))
        return 0;
    switch (type) {
    case kTypeLine:
        return GetOSnapPosition_LINE(list, id, a[0][0], a[1][0], a[3][0], a[4][0], 0);
    case kTypeArc:
    case kTypeCircle:
        return GetOSnapPosition_ARC(list, id, a[0][0], a[1][0], a[6][0], a[3][0], a[4][0], 0);
    case kTypePoint:
    case kTypeRay:
        return GetOSnapPosition_POINT(list, id, a[0][0], a[1][0]);
    case kTypeEllipse:
        return GetOSnapPosition_ELLIPSE(list, id, a[0][0], a[1][0], a[3][0], a[4][0], a[6][0], a[7][0],
                                        a[8][0]);
    case kTypeLWPolyLine:
    case kTypePolyLine: {
        const std::size_t count =
            std::min({kw::CountFromValue(a[5][0], a[0].size()), a[0].size(), a[1].size(), a[3].size()});
        return GetOSnapPosition_LWPOLYLINE(list, id, a[0].data(), a[1].data(), a[3].data(), a[4][0], count);
    }
    case kTypeSpline: {
        const std::size_t knots = kw::CountFromValue(a[2][0], a[3].size());
        const std::size_t controls =
            std::min({kw::CountFromValue(a[5][0], a[6].size()), a[6].size(), a[7].size()});
        return GetOSnapPosition_NURBS(list, id, static_cast<int>(a[1][0]), a[3].data(), knots, a[6].data(),
                                      a[7].data(), controls);
    }
    default:
        return 0;
    }
}

int CKwDxf::GetOSnapPosition(std::vector<SnapCandidate>& list, unsigned long id) {
    for (EntityPosition position = m_listEntities.GetHeadPosition(); position;) {
        Entity* entity = m_listEntities.GetNext(position);
        if (entity->m_id == id) {
            GetOSnapPosition_Entity(list, id, entity, 0);
            return 0;
        }
    }
    return -1;
}

int CKwDxf::GetOSanp(double& x, double& y, unsigned int& kind, double cursorX, double cursorY,
                     double aperture, unsigned long count, unsigned long* ids) {
    (void)count;
    const unsigned int wanted = kind;
    kind = 0;
    if (!ids)
        return 0;
    std::vector<SnapCandidate> list;
    if (GetOSnapPosition(list, ids[0]) != 0 || list.empty())
        return 0;
    const SnapCandidate* nearest = nullptr;
    double nearestDistance = 0.0;
    for (const SnapCandidate& candidate : list) {
        if (wanted != 0 && candidate.kind != wanted)
            continue;
        const double distance = std::hypot(candidate.x - cursorX, candidate.y - cursorY);
        if (!nearest || distance < nearestDistance) {
            nearest = &candidate;
            nearestDistance = distance;
        }
    }
    if (!nearest)
        return 0;
    if (wanted == 0 && !(nearestDistance <= aperture)) {
        // Far from every point: an arc, circle or ellipse offers its centre, a block reference its
        // insertion point.
        unsigned int fallback = 0;
        if (nearest->type == kTypeArc || nearest->type == kTypeCircle || nearest->type == kTypeEllipse)
            fallback = kCenter;
        else if (nearest->type == kTypeInsert)
            fallback = kInsertion;
        const SnapCandidate* chosen = nullptr;
        for (const SnapCandidate& candidate : list)
            if (fallback != 0 && candidate.kind == fallback && candidate.segment == nearest->segment) {
                chosen = &candidate;
                break;
            }
        nearest = chosen;
    }
    if (!nearest)
        return 0;
    x = nearest->x;
    y = nearest->y;
    kind = nearest->kind;
    return 0;
}
