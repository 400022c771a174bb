// Splines drawn from their B-spline definition: a parameter step per knot span chosen from the screen
// scale, the selected spline's control polygon, and the preview of its conversion into arcs and lines.
#include "Draw.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace kw {

namespace {

constexpr double kInitialStep = 0.1;
constexpr double kSmallestStep = 0.005;
constexpr double kFarLimitPixels = 5.0;
// Every span has at most 1 / kSmallestStep vertices; the loop bound adds one for rounding.
constexpr long kMaximumSpanVertices = 201;
// Halving a positive double this often reaches zero, which ends the step search in any case.
constexpr int kMaximumHalvings = 1100;
// Above this degree the basis table and each curve point would cost more than drawing is worth; such
// input comes only from damaged files.
constexpr std::size_t kMaximumDegree = 64;
// Each level halves the interval; deeper than this the pieces are far below a pixel.
constexpr int kMaximumPreviewDepth = 30;
constexpr double kCollinearLimit = 1e-7;
constexpr Rgb kGuideColour = {0, 0, 255};
constexpr Rgb kControlPointColour = {255, 0, 0};
constexpr Rgb kFitPointColour = {0, 255, 0};
constexpr Rgb kPreviewArcColour = {250, 0, 0};
constexpr Rgb kPreviewLineColour = {0, 250, 0};
// Longer definitions come only from damaged files or rare huge splines; those are evaluated each time.
constexpr std::size_t kMostShapeKnots = 4096;

} // namespace

std::array<double, SplineShapeCache::kParameters> CDraw::ShapeParameters() const {
    return {m_unit, m_splineLine, m_splineTolerance, m_splineRadius, static_cast<double>(m_showSplineArc)};
}

bool CDraw::FitBasisTable(std::size_t knotCount, std::size_t degree) {
    if (!(m_basisKnots >= knotCount && m_basisDegree >= degree)) {
        m_basis.assign((knotCount - 1) * (degree + 1), 0.0);
        m_basisKnots = knotCount;
        m_basisDegree = degree;
        return true;
    }
    // Only the part this spline uses; the rest is zero already, as every span clears what it set.
    const std::size_t columns = m_basisDegree + 1;
    for (std::size_t j = 0; j + 1 < knotCount; ++j)
        std::fill_n(m_basis.begin() + static_cast<std::ptrdiff_t>(j * columns), degree + 1, 0.0);
    return true;
}

void CDraw::ClearBasisSpan(std::size_t span, std::size_t degree) {
    const std::size_t columns = m_basisDegree + 1;
    for (std::size_t j = span - degree; j <= span + 1 && j < m_basisKnots - 1; ++j)
        for (std::size_t k = 0; k <= degree; ++k)
            m_basis[j * columns + k] = 0.0;
}

PlanePoint CDraw::CurvePoint(std::size_t span, std::size_t degree, const double* knots, const double* x,
                             const double* y, const double* w, double t) {
    const std::size_t columns = m_basisDegree + 1;
    auto entry = [&](std::size_t j, std::size_t k) -> double& { return m_basis[j * columns + k]; };
    for (std::size_t k = 1; k <= degree; ++k) {
        for (std::size_t j = span - k; j <= span; ++j) {
            double value = 0.0;
            if (entry(j, k - 1) != 0.0)
                value += (t - knots[j]) * entry(j, k - 1) / (knots[j + k] - knots[j]);
            if (entry(j + 1, k - 1) != 0.0)
                value += (knots[j + k + 1] - t) * entry(j + 1, k - 1) / (knots[j + k + 1] - knots[j + 1]);
            entry(j, k) = value;
        }
    }
    PlanePoint point{0.0, 0.0};
    if (w) {
        // A rational spline in homogeneous coordinates: the weighted sums over the weighted basis.
        double total = 0.0;
        for (std::size_t j = span - degree; j <= span; ++j) {
            const double weighted = entry(j, degree) * w[j];
            point.x += weighted * x[j];
            point.y += weighted * y[j];
            total += weighted;
        }
        if (total == 0.0 || !std::isfinite(total))
            return {x[span], y[span]};
        return {point.x / total, point.y / total};
    }
    for (std::size_t j = span - degree; j <= span; ++j) {
        point.x += entry(j, degree) * x[j];
        point.y += entry(j, degree) * y[j];
    }
    return point;
}

HRESULT CDraw::NURBS(const double*, const double* pDegree, const double* pNumKnots, const double* pKnots,
                     const double* pWeight, const double* pNumCtrl, const double* pCtrlX,
                     const double* pCtrlY, const double*, const double* pNumFit, const double* pFitX,
                     const double* pFitY, const double*, std::int32_t bSelect, std::uint32_t nNum) {
    if (!pDegree || !pNumKnots || !pNumCtrl || !pNumFit)
        return S_OK;
    const bool degreeValid = pDegree[0] >= 0.0 && pDegree[0] < static_cast<double>(kMaximumDegree + 1);
    const std::size_t degree = degreeValid ? static_cast<std::size_t>(pDegree[0]) : 0;
    const std::size_t knotCount = pKnots ? CountFromDouble(pNumKnots[0]) : 0;
    const std::size_t controlCount = pCtrlX && pCtrlY ? CountFromDouble(pNumCtrl[0]) : 0;
    const std::size_t fitCount = pFitX && pFitY ? CountFromDouble(pNumFit[0]) : 0;
    // The weights come laid out with the knots; the curve is rational when one of its control points'
    // weights differs from one (all ones give the plain curve, evaluated as such).
    const double* weights = nullptr;
    if (pWeight)
        for (std::size_t k = 0; k < std::min(knotCount, controlCount) && !weights; ++k)
            if (pWeight[k] != 1.0)
                weights = pWeight;

    // The curve's domain: spans p .. n - p - 2, and only spans whose control points the caller passed.
    std::size_t firstSpan = degree, lastSpan = 0;
    bool hasDomain = degreeValid && knotCount >= 2 * degree + 2 && controlCount > degree;
    if (hasDomain) {
        lastSpan = std::min(knotCount - degree - 2, controlCount - 1);
        hasDomain = lastSpan >= firstSpan;
    }
    std::size_t drawnSpans = 0;
    std::size_t lastDrawn = 0;
    // The curve reads the knots and the control points up to the last span's.
    const SplineShape* shape = hasDomain && knotCount <= kMostShapeKnots
                                   ? m_splineShapes.Find(ShapeParameters(), degree, knotCount, pKnots,
                                                         lastSpan + 1, pCtrlX, pCtrlY, weights)
                                   : nullptr;
    const bool keepShape = hasDomain && knotCount <= kMostShapeKnots && !shape && !m_picking;
    m_splineShapes.Curve().clear();

    BeginSelected(bSelect);
    PushName(nNum);
    BeginRun();
    auto vertex = [&](double vx, double vy) {
        RunVertex(vx, vy, 0.0);
        if (keepShape) {
            m_splineShapes.Curve().push_back(vx);
            m_splineShapes.Curve().push_back(vy);
        }
    };
    if (shape) {
        drawnSpans = shape->drawnSpans;
        for (std::uint32_t v = 0; v < shape->curveCount; v += 2)
            RunVertex(m_splineShapes.CurveOf(*shape)[v], m_splineShapes.CurveOf(*shape)[v + 1], 0.0);
    } else if (hasDomain) {
        FitBasisTable(knotCount, degree);
        const std::size_t columns = m_basisDegree + 1;
        for (std::size_t i = firstSpan; i <= lastSpan; ++i) {
            const double t0 = pKnots[i], t1 = pKnots[i + 1];
            if (t1 == t0)
                continue;
            m_basis[i * columns] = 1.0;
            const double length = t1 - t0;
            double trial = kInitialStep * length;
            const PlanePoint first = CurvePoint(i, degree, pKnots, pCtrlX, pCtrlY, weights, t0);
            double distance =
                Distance(first, CurvePoint(i, degree, pKnots, pCtrlX, pCtrlY, weights, t0 + trial));
            for (int halvings = 0; distance > kFarLimitPixels * m_unit && halvings < kMaximumHalvings;
                 ++halvings) {
                trial /= 2.0;
                distance =
                    Distance(first, CurvePoint(i, degree, pKnots, pCtrlX, pCtrlY, weights, t0 + trial));
            }
            if (distance < m_unit)
                trial *= 2.0;
            const double step = std::max(trial, kSmallestStep * length);
            for (long m = 0; m < kMaximumSpanVertices; ++m) {
                const double t = t0 + static_cast<double>(m) * step;
                if (!(t < t1))
                    break;
                const PlanePoint point = CurvePoint(i, degree, pKnots, pCtrlX, pCtrlY, weights, t);
                vertex(point.x, point.y);
            }
            ClearBasisSpan(i, degree);
            lastDrawn = i;
            ++drawnSpans;
        }
        if (drawnSpans > 0) {
            m_basis[lastDrawn * columns] = 1.0;
            const PlanePoint end = CurvePoint(lastDrawn, degree, pKnots, pCtrlX, pCtrlY, weights,
                                              pKnots[knotCount - degree - 1]);
            vertex(end.x, end.y);
            ClearBasisSpan(lastDrawn, degree);
        }
    }
    EndRun();
    PopName();
    EndSelected(bSelect);

    if (bSelect) {
        ApplyLineWidth(1.0f);
        FlushSegments();
        Colour(kGuideColour);
        SendColour();
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(m_stippleFactor, m_stippleGuide);
        NoteElevation(0.0);
        glBegin(GL_LINE_STRIP);
        for (std::size_t k = 0; k < controlCount; ++k)
            glVertex3d(pCtrlX[k], pCtrlY[k], 0.0);
        glEnd();
        glDisable(GL_LINE_STIPPLE);
        for (std::size_t k = 0; k < controlCount; ++k)
            Grip(pCtrlX[k], pCtrlY[k], 0.0, kControlPointColour);
        for (std::size_t k = 0; k < fitCount; ++k)
            Grip(pFitX[k], pFitY[k], 0.0, kFitPointColour);
    }

    // The preview is drawn outside the spline's name, so a pick pass could not tell whose its hits are
    // and gives them to no entity: picking leaves it out and finds the same entities sooner.
    const bool preview = m_showSplineArc == 1 && drawnSpans > 0 && !m_picking;
    if (preview) {
        m_recordingPreview = true;
        m_previews.BeginPreview();
        if (shape) {
            m_splineShapes.ReplayPreview(*shape, m_previews);
        } else {
            const std::size_t columns = m_basisDegree + 1;
            for (std::size_t i = firstSpan; i <= lastSpan; ++i) {
                if (pKnots[i + 1] == pKnots[i])
                    continue;
                m_basis[i * columns] = 1.0;
                PreviewInterval(i, degree, pKnots, pCtrlX, pCtrlY, weights, pKnots[i], pKnots[i + 1], 0);
                ClearBasisSpan(i, degree);
            }
        }
    }
    if (keepShape)
        m_splineShapes.Store(static_cast<std::uint32_t>(drawnSpans), m_previews);
    if (preview)
        EndPreview();
    Colour(m_lineColour);
    return S_OK;
}

void CDraw::PreviewInterval(std::size_t span, std::size_t degree, const double* knots, const double* x,
                            const double* y, const double* w, double a, double b, int depth) {
    const double m = a + (b - a) / 2.0;
    const PlanePoint p0 = CurvePoint(span, degree, knots, x, y, w, a);
    const PlanePoint p1 = CurvePoint(span, degree, knots, x, y, w, m);
    const PlanePoint p2 = CurvePoint(span, degree, knots, x, y, w, b);

    m_previews.BeginPiece(GL_POINTS, {255, 255, 255});
    m_previews.Vertex(p0.x, p0.y);
    auto chord = [&] {
        m_previews.BeginPiece(GL_LINES, kPreviewLineColour);
        m_previews.Vertex(p0.x, p0.y);
        m_previews.Vertex(p2.x, p2.y);
    };

    // The circle through the three points, relative to the middle one.
    const double dx0 = p0.x - p1.x, dy0 = p0.y - p1.y;
    const double dx2 = p2.x - p1.x, dy2 = p2.y - p1.y;
    double cross = dy0 * dx2 - dy2 * dx0;
    if (std::fabs(cross) < kCollinearLimit)
        cross = 0.0;
    // Pieces smaller than a pixel look the same whichever way they are drawn; stopping there bounds the
    // work by the spline's size on screen.
    const bool belowPixel = Distance(p0, p1) + Distance(p1, p2) < m_unit;
    if (std::fabs(cross) <= m_splineLine || cross == 0.0 || depth >= kMaximumPreviewDepth || belowPixel) {
        chord();
        return;
    }
    const double l0 = dx0 * dx0 + dy0 * dy0, l2 = dx2 * dx2 + dy2 * dy2;
    const double ux = (dy0 * l2 - dy2 * l0) / (2.0 * cross);
    const double uy = (dx2 * l0 - dx0 * l2) / (2.0 * cross);
    const double radius = std::hypot(ux, uy);
    const PlanePoint centre{p1.x + ux, p1.y + uy};

    // The largest distance from the circle over three samples in each half of the interval.
    auto error = [&](double from, double quarter) {
        double largest = 0.0;
        for (int k = 1; k <= 3; ++k) {
            const PlanePoint sample = CurvePoint(span, degree, knots, x, y, w, from + k * quarter);
            largest = std::max(largest, std::fabs(radius - Distance(centre, sample)));
        }
        return largest;
    };
    const double e1 = error(a, (m - a) / 4.0);
    const double e2 = error(m, (b - m) / 4.0);
    if (e1 <= m_splineTolerance && e2 <= m_splineTolerance) {
        if (radius < m_splineRadius) {
            auto angle = [&](PlanePoint p) {
                double degrees = std::atan2(p.y - centre.y, p.x - centre.x) * kDegreesPerRadian;
                return degrees < 0.0 ? degrees + 360.0 : degrees;
            };
            const double first = angle(p0), second = angle(p2);
            const double lo = std::min(first, second), hi = std::max(first, second);
            const double mid = (lo + (hi - lo) / 2.0) / kDegreesPerRadian;
            const PlanePoint onMid{centre.x + radius * std::cos(mid), centre.y + radius * std::sin(mid)};
            const PlanePoint opposite{centre.x - radius * std::cos(mid), centre.y - radius * std::sin(mid)};
            double start = lo, end = hi;
            if (Distance(p1, opposite) < Distance(p1, onMid)) {
                start = lo < hi ? hi - 360.0 : hi;
                end = lo;
            }
            m_previews.BeginPiece(GL_LINE_STRIP, kPreviewArcColour);
            ArcStrip(centre.x, centre.y, 0.0, start, end, radius);
        } else {
            chord();
        }
        return;
    }
    PreviewInterval(span, degree, knots, x, y, w, a, m, depth + 1);
    PreviewInterval(span, degree, knots, x, y, w, m, b, depth + 1);
}

} // namespace kw
