// The drawing's side of spline conversion: each converted piece becomes a LINE or an ARC of the
// drawing (moved by the explode offset, Z 0) with a copy in history-new.
#include "KwDxf.h"
#include "Records.h"

#include "CreateRecordTexts.h"
#include "SplineConversion.h"

#include "kw/SplineEvaluation.h"

#include <functional>
#include <limits>

namespace conversion = kw::spline_conversion;
using kw::dxf::create::TruncatedInteger;

namespace {

// Binds one span of a curve to the interface that the interval conversion samples. The curve and
// the basis table are held by reference, so both must outlive this object, and the table must
// already be prepared for the same span.
class SplineSpan final : public conversion::SpanEvaluator {
public:
    SplineSpan(const kw::SplineCurve& curve, int span, kw::SplineBasisTable& basis)
        : curve_(curve), span_(span), basis_(basis) {}
    conversion::Point At(double t) override {
        kw::SplinePoint point;
        // A refused evaluation is reported as a point that is not a number. The conversion tests
        // its points for finiteness and drops such an interval without writing a piece.
        if (!kw::EvaluateSplineSpan(curve_, span_, t, basis_, point))
            return {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
        return {point.x, point.y};
    }

private:
    const kw::SplineCurve& curve_;
    int span_;
    kw::SplineBasisTable& basis_;
};

// Forwards each converted piece to a lambda, so that NurbsTo3Arc can decide what a piece becomes.
// Both callbacks must be set before the conversion starts, because calling an empty std::function
// throws.
class CallbackOutput final : public conversion::ChainOutput {
public:
    std::function<void(conversion::Point, conversion::Point)> line;
    std::function<void(conversion::Point, double, double, double)> arc;
    void Line(conversion::Point from, conversion::Point to) override { line(from, to); }
    void Arc(conversion::Point center, double radius, double startAngle, double endAngle) override {
        arc(center, radius, startAngle, endAngle);
    }
};

class CallbackVisitor final : public conversion::SpanVisitor {
public:
    explicit CallbackVisitor(std::function<void(int)> convert) : convert_(std::move(convert)) {}
    void ConvertSpan(int span) override { convert_(span); }

private:
    std::function<void(int)> convert_;
};

} // namespace

// Reads three entries from x and from y. The result is 0 even when the points lie on a line; that
// case shows only in cross, which is then 0 along with the centre, angles and radius.
int CKwDxf::Find3PointArc(double& centerX, double& centerY, double& startAngle, double& endAngle,
                          double& radius, double& cross, double* x, double* y) {
    conversion::ThreePointArc arc = conversion::Find3PointArc(x, y);
    centerX = arc.centerX;
    centerY = arc.centerY;
    startAngle = arc.startAngle;
    endAngle = arc.endAngle;
    radius = arc.radius;
    cross = arc.cross;
    return 0;
}

// Builds the curve description once, then lets the knot walk hand over each convertible span.
// Returns -1 with nothing added when the knots are missing or fewer than 2; a missing degree
// counts as 0.
int CKwDxf::NurbsToPolyLine(EntityList& entities, EntityList& historyNew, double* /*flags*/, double* degree,
                            double* knotCount, double* knots, double* weights, double* controlCount,
                            double* controlX, double* controlY, double* /*controlZ*/, double* /*fitCount*/,
                            double* /*fitX*/, double* /*fitY*/, double* /*fitZ*/, double splineTolerance,
                            double lineTolerance, double radiusTolerance, int /*method*/, int color,
                            const char* layer, bool temporary) {
    int knotTotal = knotCount && knots ? TruncatedInteger(knotCount[0]) : 0;
    if (knotTotal < 2)
        return -1;
    kw::SplineCurve curve;
    curve.degree = degree ? TruncatedInteger(degree[0]) : 0;
    curve.knots = knots;
    curve.knotCount = static_cast<std::size_t>(knotTotal);
    curve.controlX = controlX;
    curve.controlY = controlY;
    int controls = controlCount && controlX && controlY ? TruncatedInteger(controlCount[0]) : 0;
    // A negative count would wrap to a huge unsigned number, so the curve gets 0 instead. The walk
    // receives the signed value, which rejects every span when it is 0 or less.
    curve.controlCount = static_cast<std::size_t>(std::max(controls, 0));
    // The weights are laid out with the knots, one entry per knot.
    curve.weightCount = static_cast<std::size_t>(knotTotal);
    curve.weights = kw::RationalWeights(weights, curve.weightCount, curve.controlCount);
    kw::SplineBasisTable basis(curve.degree);
    // The budget is refilled once per spline, not per span: the spans draw on it in turn, and when
    // it is spent the remaining ones become chords.
    m_splinePiecesLeft = m_splinePieceBudget;
    CallbackVisitor visitor([&](int span) {
        // Must come before the conversion of the span, since the evaluator refuses a table
        // prepared for another span and the span would then yield no pieces.
        basis.Prepare(span);
        NurbsTo3Arc(entities, historyNew, knots[span], knots[span + 1], curve, span, basis, splineTolerance,
                    lineTolerance, radiusTolerance, color, layer, temporary);
    });
    return conversion::WalkKnotSpans(curve.degree, knotTotal, knots, controls, visitor);
}

// Converts one span into drawing entities and returns 0 whatever was produced. With the running
// number at 41, three kept pieces are numbered 42, 43 and 44, while three temporary ones all carry
// 42.
int CKwDxf::NurbsTo3Arc(EntityList& entities, EntityList& historyNew, double t0, double t1,
                        const kw::SplineCurve& curve, int span, kw::SplineBasisTable& basis,
                        double splineTolerance, double lineTolerance, double radiusTolerance, int color,
                        const char* layer, bool temporary) {
    SplineSpan evaluator(curve, span, basis);
    CallbackOutput output;
    // A temporary result takes the number one above the running number and leaves it unchanged.
    auto nextId = [&]() -> unsigned long { return temporary ? m_entityNumber + 1 : ++m_entityNumber; };
    output.line = [&](conversion::Point from, conversion::Point to) {
        AddLine(entities, nextId(), from.x, from.y, 0, to.x, to.y, 0, color, layer);
        // The copy is taken from the tail of the list, so it has to be made directly after the
        // piece is added and before the next one follows.
        if (!temporary)
            ModifyCopy(historyNew, entities.GetTail(), 0, 0, 0, 0, 0, 0, false);
    };
    output.arc = [&](conversion::Point center, double radius, double startAngle, double endAngle) {
        AddArc(entities, nextId(), center.x, center.y, 0, radius, startAngle, endAngle, color, layer);
        if (!temporary)
            ModifyCopy(historyNew, entities.GetTail(), 0, 0, 0, 0, 0, 0, false);
    };
    // The callbacks capture local variables by reference, which holds because the conversion
    // finishes within this call. The tolerances are positional: spline, line, radius.
    conversion::ConvertInterval(t0, t1, evaluator, {splineTolerance, lineTolerance, radiusTolerance}, output,
                                m_splinePiecesLeft);
    return 0;
}
