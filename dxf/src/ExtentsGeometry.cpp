#include "kw/ExtentsGeometry.h"
#include "kw/PlaneGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kw {

namespace {

// A knot vector out of order is searched span by span for every knot; beyond this many knots the
// curve points are left out (the control points still bound the curve) so that a broken file cannot
// take quadratic time.
constexpr std::size_t kUnsortedKnotLimit = 4096;

// Cosine and sine of the quarter turns 0, 1, 2, 3, exact: axis points must not pick up rounding from
// cos(pi / 2) and the like.
constexpr double kQuarterCos[4] = {1, 0, -1, 0};
constexpr double kQuarterSin[4] = {0, 1, 0, -1};

int QuarterIndex(double multiple) {
    double quarter = std::fmod(multiple, 4.0);
    if (quarter < 0)
        quarter += 4.0;
    return static_cast<int>(quarter) & 3;
}

// Calls add(q) for every multiple m x unit within [start, end] in increasing order, with q the quarter
// turn of m. A sweep of a turn or more passes every quarter, so at most four multiples are visited:
// that keeps absurd angles from a file (1e300 degrees) from looping without end.
template <class Add>
void ForEachQuarter(double start, double end, double unit, Add&& add) {
    const double first = std::ceil(start / unit);
    for (int step = 0; step < 4; ++step) {
        const double multiple = first + step;
        if (!(multiple * unit <= end))
            break;
        add(QuarterIndex(multiple));
    }
}

// Whether t, or t moved by whole turns, lies within [start, end] (end not below start).
bool ParameterWithin(double t, double start, double end) {
    constexpr double turn = 2.0 * std::numbers::pi;
    if (std::isnan(start) || std::isnan(end) || !std::isfinite(t))
        return false;
    if (!(end - start < turn))
        return true;
    const double shifted = start + std::fmod(std::fmod(t - start, turn) + turn, turn);
    return shifted <= end;
}

} // namespace

void AddArcExtents(ExtentsSink& sink, double centreX, double centreY, double startAngle, double endAngle,
                   double radius) {
    if (endAngle < startAngle)
        endAngle += 360.0;
    ForEachQuarter(startAngle, endAngle, 90.0, [&](int quarter) {
        sink.AddPoint(centreX + radius * kQuarterCos[quarter], centreY + radius * kQuarterSin[quarter]);
    });
    const double start = startAngle * kRadiansPerDegree;
    const double end = endAngle * kRadiansPerDegree;
    sink.AddPoint(centreX + radius * std::cos(start), centreY + radius * std::sin(start));
    sink.AddPoint(centreX + radius * std::cos(end), centreY + radius * std::sin(end));
}

void AddEllipseExtents(ExtentsSink& sink, double centreX, double centreY, double majorX, double majorY,
                       double ratio, double startParameter, double endParameter) {
    const double major = std::sqrt(majorX * majorX + majorY * majorY);
    const double minor = major * ratio;
    const double rotation = std::atan2(majorY, majorX);
    const double cosRotation = std::cos(rotation);
    const double sinRotation = std::sin(rotation);
    auto add = [&](double cosT, double sinT) {
        sink.AddPoint(centreX + major * cosT * cosRotation - minor * sinT * sinRotation,
                      centreY + major * cosT * sinRotation + minor * sinT * cosRotation);
    };
    if (endParameter < startParameter)
        endParameter += 2.0 * std::numbers::pi;
    ForEachQuarter(startParameter, endParameter, std::numbers::pi / 2.0,
                   [&](int quarter) { add(kQuarterCos[quarter], kQuarterSin[quarter]); });
    // The quarter points are the ends of the axes; a rotated ellipse reaches further in X and Y at the
    // parameters where its tangent is vertical or horizontal, and a box without them would not hold it.
    if (sinRotation != 0.0 && cosRotation != 0.0) {
        const double extremes[2] = {std::atan2(-minor * sinRotation, major * cosRotation),
                                    std::atan2(minor * cosRotation, major * sinRotation)};
        for (double extreme : extremes) {
            for (double t : {extreme, extreme + std::numbers::pi})
                if (ParameterWithin(t, startParameter, endParameter))
                    add(std::cos(t), std::sin(t));
        }
    }
    add(std::cos(startParameter), std::sin(startParameter));
    add(std::cos(endParameter), std::sin(endParameter));
}

bool IsClosedPolyline(double flags) {
    if (!(flags >= 0 && flags < 65536.0))
        return false;
    return (static_cast<unsigned>(std::lround(flags)) & 1u) != 0;
}

void AddPolylineExtents(ExtentsSink& sink, const PolylineVertices& polyline) {
    if (polyline.count == 0 || !polyline.x || !polyline.y)
        return;
    const std::size_t segments = polyline.closed ? polyline.count : polyline.count - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const std::size_t next = (i + 1) % polyline.count;
        const double bulge = polyline.bulge ? polyline.bulge[i] : 0.0;
        const auto arc =
            ArcOfBulge({polyline.x[i], polyline.y[i]}, {polyline.x[next], polyline.y[next]}, bulge);
        if (arc) {
            AddArcExtents(sink, arc->centre.x, arc->centre.y, arc->startAngle, arc->endAngle, arc->radius);
        } else {
            sink.AddPoint(polyline.x[i], polyline.y[i]);
            sink.AddPoint(polyline.x[next], polyline.y[next]);
        }
    }
}

void AddSplineExtents(ExtentsSink& sink, const SplineCurve& curve, const SplineFitPoints& fitPoints) {
    const bool sorted = curve.knots && std::is_sorted(curve.knots, curve.knots + curve.knotCount);
    const bool searchable = sorted || curve.knotCount <= kUnsortedKnotLimit;
    if (curve.knots && searchable && curve.degree >= 0 && curve.degree <= kMaxSplineDegree) {
        SplineBasisTable basis(curve.degree);
        int span = 0;
        for (std::size_t k = 0; k < curve.knotCount; ++k) {
            const double t = curve.knots[k];
            // A repeated knot (the ends of a clamped vector) gives the point it gave before.
            if (k > 0 && t == curve.knots[k - 1])
                continue;
            const int found = sorted ? FindKnotSpanSorted(curve.knots, curve.knotCount, t)
                                     : FindKnotSpan(curve.knots, curve.knotCount, t);
            if (found >= 0)
                span = found;
            if (span != basis.Span())
                basis.Prepare(span);
            SplinePoint point;
            if (EvaluateSplineSpan(curve, span, t, basis, point))
                sink.AddPoint(point.x, point.y);
        }
    }
    if (curve.controlX && curve.controlY) {
        for (std::size_t i = 0; i < curve.controlCount; ++i)
            sink.AddPoint(curve.controlX[i], curve.controlY[i]);
    }
    if (fitPoints.x && fitPoints.y) {
        for (std::size_t i = 0; i < fitPoints.count; ++i)
            sink.AddPoint(fitPoints.x[i], fitPoints.y[i]);
    }
}

} // namespace kw
