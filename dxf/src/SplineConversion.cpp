// Spline conversion: the three-point circle, the halving of one span and the walk over the spans.
#include "SplineConversion.h"
#include "kw/PlaneGeometry.h"

#include "kw/SplineEvaluation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kw::spline_conversion {

namespace {

constexpr double kSplitPoint = 0.5;
constexpr double kSampleSpacing = 0.25;
constexpr double kSpanStepFactor = 0.05;
constexpr double kCollinearityLimit = 1e-7;

double Distance(double x0, double y0, double x1, double y1) {
    double dx = x1 - x0;
    double dy = y1 - y0;
    return std::sqrt(dx * dx + dy * dy);
}

double AngleInDegrees(double centerX, double centerY, double x, double y) {
    double angle = std::atan2(y - centerY, x - centerX) * kDegreesPerRadian;
    if (angle < 0)
        angle += 360.0;
    return angle;
}

bool IsFinite(Point p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// The largest deviation of three samples from the circle; a sample whose deviation cannot be measured
// (not a number) does not raise it, so an immeasurable circle is judged by the line test alone.
double LargestRadialError(const ThreePointArc& arc, const Point* samples) {
    double largest = 0;
    for (int i = 0; i < 3; ++i) {
        double error = std::fabs(arc.radius - Distance(arc.centerX, arc.centerY, samples[i].x, samples[i].y));
        if (error > largest)
            largest = error;
    }
    return largest;
}

// The largest distance of samples (count of them) from the segment from a to b.
double LargestChordError(Point a, Point b, const Point* samples, int count) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double largest = 0;
    for (int i = 0; i < count; ++i) {
        double t = length2 > 0 ? ((samples[i].x - a.x) * dx + (samples[i].y - a.y) * dy) / length2 : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        const double error = Distance(a.x + t * dx, a.y + t * dy, samples[i].x, samples[i].y);
        if (error > largest)
            largest = error;
    }
    return largest;
}

class IntervalConversion {
public:
    IntervalConversion(SpanEvaluator& curve, const Tolerances& tolerances, ChainOutput& output,
                       std::size_t& piecesLeft)
        : curve_(curve), tolerances_(tolerances), output_(output), piecesLeft_(piecesLeft),
          givenUp_(piecesLeft == 0) {}

    void Convert(double t0, double t1, int depth) {
        double tm = t0 + (t1 - t0) * kSplitPoint;
        Point p0 = curve_.At(t0);
        Point p1 = curve_.At(tm);
        Point p2 = curve_.At(t1);
        // A point that is not finite cannot be written into a drawing, and halving will not mend it.
        if (!IsFinite(p0) || !IsFinite(p1) || !IsFinite(p2))
            return;
        if (givenUp_) {
            Line(p0, p2);
            return;
        }
        double x[3] = {p0.x, p1.x, p2.x};
        double y[3] = {p0.y, p1.y, p2.y};
        ThreePointArc arc = Find3PointArc(x, y);
        const bool straight = std::fabs(arc.cross) <= tolerances_.line;
        if (depth >= kMaximumSubdivisionDepth) {
            givenUp_ = !straight;
            Line(p0, p2);
            return;
        }
        double q = (tm - t0) * kSampleSpacing;
        double r = (t1 - tm) * kSampleSpacing;
        Point first[3] = {curve_.At(t0 + q), curve_.At(t0 + 2 * q), curve_.At(t0 + 3 * q)};
        Point second[3] = {curve_.At(tm + r), curve_.At(tm + 2 * r), curve_.At(tm + 3 * r)};
        if (straight) {
            // Start, middle and end in a line: the curve between them may still bend away from it, to
            // either side (an S-shaped span), and is halved until the samples lie along the chord.
            const Point samples[6] = {first[0], first[1], first[2], second[0], second[1], second[2]};
            if (LargestChordError(p0, p2, samples, 6) <= tolerances_.spline) {
                Line(p0, p2);
                return;
            }
            Convert(t0, tm, depth + 1);
            Convert(tm, t1, depth + 1);
            return;
        }
        double error1 = LargestRadialError(arc, first);
        double error2 = LargestRadialError(arc, second);
        if (error1 <= tolerances_.spline && error2 <= tolerances_.spline) {
            if (arc.radius < tolerances_.radius)
                Arc(arc);
            else
                Line(p0, p2);
            return;
        }
        Convert(t0, tm, depth + 1);
        Convert(tm, t1, depth + 1);
    }

private:
    void Line(Point from, Point to) {
        output_.Line(from, to);
        Spend();
    }
    void Arc(const ThreePointArc& arc) {
        output_.Arc({arc.centerX, arc.centerY}, arc.radius, arc.startAngle, arc.endAngle);
        Spend();
    }
    void Spend() {
        if (piecesLeft_ > 0)
            --piecesLeft_;
        if (piecesLeft_ == 0)
            givenUp_ = true;
    }

    SpanEvaluator& curve_;
    const Tolerances& tolerances_;
    ChainOutput& output_;
    std::size_t& piecesLeft_;
    // Set when one piece reached the depth bound or the spline's pieces are used up: the rest of the
    // span is finished with chords, so a degenerate span costs a few dozen evaluations instead of a
    // full tree of halvings.
    bool givenUp_ = false;
};

} // namespace

ThreePointArc Find3PointArc(const double* x, const double* y) {
    ThreePointArc arc;
    double dx0 = x[0] - x[1];
    double dy0 = y[0] - y[1];
    double dx2 = x[2] - x[1];
    double dy2 = y[2] - y[1];
    arc.cross = dy0 * dx2 - dy2 * dx0;
    if (std::fabs(arc.cross) < kCollinearityLimit) {
        arc.cross = 0;
        return arc;
    }
    double l0 = dx0 * dx0 + dy0 * dy0;
    double l2 = dx2 * dx2 + dy2 * dy2;
    double ux = (dy0 * l2 - dy2 * l0) / (2 * arc.cross);
    double uy = (dx2 * l0 - dx0 * l2) / (2 * arc.cross);
    arc.radius = std::sqrt(ux * ux + uy * uy);
    arc.centerX = x[1] + ux;
    arc.centerY = y[1] + uy;

    double a0 = AngleInDegrees(arc.centerX, arc.centerY, x[0], y[0]);
    double a2 = AngleInDegrees(arc.centerX, arc.centerY, x[2], y[2]);
    double lo = a0 < a2 ? a0 : a2;
    double hi = a0 < a2 ? a2 : a0;
    double mid = (lo + (hi - lo) * kSplitPoint) * kRadiansPerDegree;
    double midX = arc.centerX + arc.radius * std::cos(mid);
    double midY = arc.centerY + arc.radius * std::sin(mid);
    double oppositeX = arc.centerX + arc.radius * std::cos(mid + std::numbers::pi);
    double oppositeY = arc.centerY + arc.radius * std::sin(mid + std::numbers::pi);
    if (!(Distance(x[1], y[1], oppositeX, oppositeY) < Distance(x[1], y[1], midX, midY))) {
        arc.startAngle = lo;
        arc.endAngle = hi;
    } else {
        arc.startAngle = hi;
        arc.endAngle = lo;
        if (lo < hi)
            arc.startAngle -= 360.0;
    }
    return arc;
}

void ConvertInterval(double t0, double t1, SpanEvaluator& curve, const Tolerances& tolerances,
                     ChainOutput& output, std::size_t& piecesLeft) {
    IntervalConversion conversion(curve, tolerances, output, piecesLeft);
    conversion.Convert(t0, t1, 0);
}

bool SpanCanBeEvaluated(int span, int degree, int knotCount, int controlCount) {
    if (degree < 0 || degree > kMaxSplineDegree || span < degree)
        return false;
    if (static_cast<long long>(span) + degree + 1 >= knotCount)
        return false;
    return span < controlCount;
}

int WalkKnotSpans(int degree, int knotCount, const double* knots, int controlCount, SpanVisitor& visitor) {
    if (knotCount < 2)
        return -1;
    double first = knots[0];
    double last = knots[knotCount - 1];
    if (!(last > first))
        return 0; // no span can hold a parameter, so the walk must not start
    double step = (last - first) * kSpanStepFactor / knotCount;
    int span = 0;
    bool firstPass = true;
    // From the second pass on the parameter grows past the end of the span just found, so no span is
    // met twice and the walk ends after at most knotCount passes.
    for (double t = first; t <= last; firstPass = false) {
        int found = FindKnotSpan(knots, static_cast<std::size_t>(knotCount), t);
        if (found >= 0)
            span = found;
        else if (!firstPass)
            break; // the previous span again would give the same parameter again, without end
        if (SpanCanBeEvaluated(span, degree, knotCount, controlCount))
            visitor.ConvertSpan(span);
        t = knots[span + 1] + step;
    }
    return 0;
}

} // namespace kw::spline_conversion
