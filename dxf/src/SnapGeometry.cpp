/*
 * Turns the geometry of lines, arcs, points, ellipses, polylines and splines into snap candidates,
 * then picks the one that suits a cursor position. Each shape function computes its points and
 * hands them to CandidateList::Add, which drops kinds that are switched off and anything beyond
 * the list's limit. Polylines reuse the line and arc functions for their segments, passing the
 * segment number along. That number later lets ChooseCandidate match a centre to the arc that was
 * nearest to the cursor.
 */
#include "SnapGeometry.h"

#include "kw/OffsetPath.h"
#include "kw/PlaneGeometry.h"
#include "kw/SplineEvaluation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace kw::snap {

namespace {

using kw::kDegreesPerRadian;

// Adding a turn before fmod brings negative angles into range: -90 gives 270, and 360 gives 0. The
// result lies in [0, 360) only for inputs of -360 or more.
double Normalize(double degrees) {
    return std::fmod(degrees + 360.0, 360.0);
}

// True when angle a lies strictly inside the counter-clockwise range from s to e (all in [0, 360)).
bool StrictlyInside(double s, double e, double a) {
    if (s < e)
        return s < a && a < e;
    // The range passes through 0: from 300 to 60, angle 0 is inside and 180 is not. Equal ends
    // count as a full turn, which leaves out only the shared end angle.
    return a < e || a > s;
}

} // namespace

void CandidateList::Add(unsigned long id, unsigned int kind, unsigned int type, unsigned int segment,
                        double x, double y) {
    // Kinds count from 1, so the range test must come before the switch lookup at kind - 1.
    if (kind < 1 || kind > kSnapKinds || switches_[kind - 1] != 1 || Full())
        return;
    list_.push_back({static_cast<std::uint32_t>(id), kind, type, segment, x, y, 0.0});
}

void AddLineCandidates(CandidateList& out, unsigned long id, double x1, double y1, double x2, double y2,
                       unsigned int segment) {
    out.Add(id, kEndPoint, kTypeLine, segment, x1, y1);
    out.Add(id, kEndPoint, kTypeLine, segment, x2, y2);
    out.Add(id, kMidPoint, kTypeLine, segment, (x1 + x2) / 2, (y1 + y2) / 2);
}

void AddArcCandidates(CandidateList& out, unsigned long id, double centerX, double centerY, double radius,
                      double startAngle, double endAngle, unsigned int segment) {
    auto add = [&](unsigned int kind, double degrees) {
        out.Add(id, kind, kTypeArc, segment, centerX + radius * std::cos(degrees / kDegreesPerRadian),
                centerY + radius * std::sin(degrees / kDegreesPerRadian));
    };
    add(kEndPoint, startAngle);
    add(kEndPoint, endAngle);
    const double s = Normalize(startAngle);
    const double e = Normalize(endAngle);
    // An end at or before the start gets one more turn, so the middle falls on the arc itself: 300
    // to 60 gives 300 + 120 / 2 = 360, not 180.
    add(kMidPoint, s + ((s >= e ? e + 360.0 : e) - s) / 2);
    out.Add(id, kCenter, kTypeArc, segment, centerX, centerY);
    // 0 and 360 degrees are the same point; it is offered once.
    for (double quadrant : {0.0, 90.0, 180.0, 270.0})
        if (StrictlyInside(s, e, quadrant))
            add(kQuadrant, quadrant);
}

void AddPointCandidates(CandidateList& out, unsigned long id, double x, double y) {
    out.Add(id, kEndPoint, kTypePoint, 0, x, y);
}

// The parameters are in radians, measured from the major axis, whose vector is relative to the
// centre. With major axis (0, 2) and ratio 0.5, a is 2, b is 1 and phi is 90 degrees, so a
// parameter of 90 degrees gives the point one unit left of the centre.
void AddEllipseCandidates(CandidateList& out, unsigned long id, double centerX, double centerY, double majorX,
                          double majorY, double ratio, double startParameter, double endParameter) {
    const double a = std::sqrt(majorX * majorX + majorY * majorY);
    const double b = a * ratio;
    const double phi = std::atan2(majorY, majorX);
    auto add = [&](unsigned int kind, double t) {
        out.Add(id, kind, kTypeEllipse, 0,
                centerX + a * std::cos(t) * std::cos(phi) - b * std::sin(t) * std::sin(phi),
                centerY + a * std::cos(t) * std::sin(phi) + b * std::sin(t) * std::cos(phi));
    };
    add(kEndPoint, startParameter);
    add(kEndPoint, endParameter);
    out.Add(id, kCenter, kTypeEllipse, 0, centerX, centerY);
    const double s = Normalize(startParameter * kDegreesPerRadian);
    const double e = Normalize(endParameter * kDegreesPerRadian);
    // This halves the parameter range, not the arc length; the sum is done in degrees to share the
    // wrap rule of arcs, then converted back.
    add(kMidPoint, (s + ((s >= e ? e + 360.0 : e) - s) / 2) / kDegreesPerRadian);
    for (double quadrant : {0.0, 90.0, 180.0, 270.0})
        if (StrictlyInside(s, e, quadrant))
            add(kQuadrant, quadrant / kDegreesPerRadian);
}

void AddPolylineCandidates(CandidateList& out, unsigned long id, const double* x, const double* y,
                           const double* bulge, double flags, std::size_t count) {
    // Without this return, count - 1 would wrap around to a huge segment count for an open
    // polyline.
    if (count == 0)
        return;
    // Only a flags value of exactly 1 adds the closing segment: three vertices then give 0-1, 1-2
    // and 2-0, otherwise just the first two.
    const std::size_t segments = flags == 1.0 ? count : count - 1;
    for (std::size_t i = 0; i < segments && !out.Full(); ++i) {
        const std::size_t next = (i + 1) % count;
        const auto segment = static_cast<unsigned int>(i);
        if (bulge[i] == 0.0 || !std::isfinite(bulge[i])) {
            AddLineCandidates(out, id, x[i], y[i], x[next], y[next], segment);
            continue;
        }
        const NORMAL_PARAM arc = kw::offset::GetChordSegment(x[i], y[i], x[next], y[next], bulge[i]);
        if (arc.radius > 0.0)
            AddArcCandidates(out, id, arc.f1, arc.f2, arc.radius, arc.f3, arc.f4, segment);
    }
}

// Offers only the curve's start point. Returns -1 for fewer than two knots and 0 in all other
// cases, even when no candidate was added.
int AddSplineCandidates(CandidateList& out, unsigned long id, int degree, const double* knots,
                        std::size_t knotCount, const double* controlX, const double* controlY,
                        std::size_t controlCount, const double* weights, std::size_t weightCount) {
    if (knotCount < 2)
        return -1;
    // Written as a negated comparison so that NaN end knots are rejected too.
    if (!(knots[0] < knots[knotCount - 1]) || degree < 0 || degree > kw::kMaxSplineDegree)
        return 0;
    const kw::SplineCurve curve{degree,
                                knots,
                                knotCount,
                                controlX,
                                controlY,
                                controlCount,
                                kw::RationalWeights(weights, weightCount, controlCount),
                                weightCount};
    const int span = kw::FindKnotSpan(knots, knotCount, knots[0]);
    if (span < 0)
        return 0;
    kw::SplineBasisTable basis(degree);
    // The basis table has to be prepared for the span before the curve is evaluated in it.
    basis.Prepare(span);
    kw::SplinePoint start;
    if (kw::EvaluateSplineSpan(curve, span, knots[0], basis, start))
        out.Add(id, kEndPoint, kTypeSpline, 0, start.x, start.y);
    return 0;
}

// Copies from the front of more until the limit is reached and drops the rest. The two lists must
// be different objects, as insert may not read from the vector it grows.
void AppendCandidates(std::vector<Candidate>& list, const std::vector<Candidate>& more) {
    // The min keeps the unsigned subtraction from wrapping when the list is already over the
    // limit.
    const std::size_t room = kMostCandidates - std::min(kMostCandidates, list.size());
    list.insert(list.end(), more.begin(),
                more.begin() + static_cast<std::ptrdiff_t>(std::min(room, more.size())));
}

void MoveCandidates(std::vector<Candidate>& list, double dx, double dy, double dz) {
    for (Candidate& candidate : list) {
        candidate.x += dx;
        candidate.y += dy;
        candidate.z += dz;
    }
}

// A wanted kind of 0 means any kind. The result points into list, so it is valid only while the
// list is unchanged, and is null when nothing fits.
const Candidate* ChooseCandidate(const std::vector<Candidate>& list, unsigned int wanted, double cursorX,
                                 double cursorY, double aperture) {
    const Candidate* nearest = nullptr;
    double nearestDistance = 0.0;
    for (const Candidate& candidate : list) {
        if (wanted != 0 && candidate.kind != wanted)
            continue;
        const double distance = std::hypot(candidate.x - cursorX, candidate.y - cursorY);
        // The strict comparison keeps the earlier candidate when two are equally far away.
        if (!nearest || distance < nearestDistance) {
            nearest = &candidate;
            nearestDistance = distance;
        }
    }
    // The aperture limits only the search for any kind; a specifically wanted kind is returned at
    // whatever distance.
    if (!nearest || wanted != 0 || nearestDistance <= aperture)
        return nearest;
    // Far from every point: an arc, circle or ellipse offers its centre, a block reference its
    // insertion point.
    unsigned int fallback = 0;
    if (nearest->type == kTypeArc || nearest->type == kTypeCircle || nearest->type == kTypeEllipse)
        fallback = kCenter;
    else if (nearest->type == kTypeInsert)
        fallback = kInsertion;
    if (fallback == 0)
        return nullptr;
    // The segment must match so that a polyline with several arcs yields the centre of the nearest
    // one. If that kind was not collected, the result is null.
    for (const Candidate& candidate : list)
        if (candidate.kind == fallback && candidate.segment == nearest->segment)
            return &candidate;
    return nullptr;
}

} // namespace kw::snap
