// Points on B-spline curves: the Cox-de Boor evaluation of one knot span, and the knot vectors of real
// files that break its textbook preconditions (uniform, short, out of order), which must never read
// outside the arrays they were given.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "kw/SplineEvaluation.h"

namespace {

// Arrays on the heap with exactly the given length, so that the address sanitizer reports any read
// past their end.
struct ExactArray {
    explicit ExactArray(std::vector<double> values)
        : size(values.size()), data(std::make_unique<double[]>(values.size())) {
        for (std::size_t i = 0; i < size; ++i)
            data[i] = values[i];
    }
    std::size_t size;
    std::unique_ptr<double[]> data;
};

// Owns the knots and coordinates and holds a curve whose raw pointers lead into them. The pointers
// survive a move, since the heap blocks change owner but not place, and the unique_ptr members
// rule out copying. controlCount comes from x alone, so y must have the same length.
struct TestSpline {
    TestSpline(int degree, std::vector<double> knots, std::vector<double> x, std::vector<double> y)
        : knotArray(std::move(knots)), xArray(std::move(x)), yArray(std::move(y)) {
        curve.degree = degree;
        curve.knots = knotArray.data.get();
        curve.knotCount = knotArray.size;
        curve.controlX = xArray.data.get();
        curve.controlY = yArray.data.get();
        curve.controlCount = xArray.size;
    }
    // Uses a new table for each call, prepared for the same span, because a table prepared for
    // another span is refused. The point starts as NaN, so a coordinate left unwritten fails the
    // caller's comparisons too.
    kw::SplinePoint At(int span, double t) const {
        kw::SplineBasisTable basis(curve.degree);
        basis.Prepare(span);
        kw::SplinePoint point{std::nan(""), std::nan("")};
        EXPECT_TRUE(kw::EvaluateSplineSpan(curve, span, t, basis, point));
        return point;
    }
    ExactArray knotArray, xArray, yArray;
    kw::SplineCurve curve;
};

// Eight knots are four control points plus degree plus one. Only span 3, from 0 to 1, has any
// length, and over it the basis functions are the Bernstein polynomials of a cubic Bezier curve.
TestSpline CubicBezier() {
    return TestSpline(3, {0, 0, 0, 0, 1, 1, 1, 1}, {0, 1, 3, 4}, {0, 2, 2, 0});
}

TEST(SplineEvaluation, CubicBezierMeetsItsEndsAndMidpoint) {
    const TestSpline spline = CubicBezier();
    const kw::SplinePoint start = spline.At(3, 0.0);
    EXPECT_DOUBLE_EQ(start.x, 0.0);
    EXPECT_DOUBLE_EQ(start.y, 0.0);
    // The caller names the span, so t may be its right end, although FindKnotSpan finds no span
    // for the last knot value.
    const kw::SplinePoint end = spline.At(3, 1.0);
    EXPECT_DOUBLE_EQ(end.x, 4.0);
    EXPECT_DOUBLE_EQ(end.y, 0.0);
    // The four points weigh 1, 3, 3 and 1 eighths here: x = 16 / 8 = 2 and y = 12 / 8 = 1.5.
    const kw::SplinePoint middle = spline.At(3, 0.5);
    EXPECT_DOUBLE_EQ(middle.x, (0 + 3 * 1 + 3 * 3 + 4) / 8.0);
    EXPECT_DOUBLE_EQ(middle.y, (0 + 3 * 2 + 3 * 2 + 0) / 8.0);
}

TEST(SplineEvaluation, DegreeZeroGivesTheControlPointOfTheSpan) {
    const TestSpline spline(0, {0, 1, 2, 3}, {10, 20, 30}, {-1, -2, -3});
    // Span 1 runs from 1 to 2, so only 1.5 and no other value lies inside it: with degree zero, t
    // has no influence.
    for (double t : {0.0, 1.5, 2.7, 99.0}) {
        const kw::SplinePoint point = spline.At(1, t);
        EXPECT_EQ(point.x, 20.0) << t;
        EXPECT_EQ(point.y, -2.0) << t;
    }
}

TEST(SplineEvaluation, ReusedTableWithinOneSpanGivesTheSameAsAFreshOne) {
    const TestSpline spline(2, {0, 0, 0, 1, 2, 3, 3, 3}, {0, 1, 2, 3, 4}, {0, 3, -1, 2, 0});
    kw::SplineBasisTable reused(2);
    // Prepared once for all five parameters. Values left in the table by an earlier t must not
    // change the next point.
    reused.Prepare(3);
    for (double t : {1.0, 1.25, 1.5, 1.99, 2.0}) {
        kw::SplinePoint point;
        ASSERT_TRUE(kw::EvaluateSplineSpan(spline.curve, 3, t, reused, point));
        const kw::SplinePoint fresh = spline.At(3, t);
        EXPECT_DOUBLE_EQ(point.x, fresh.x) << t;
        EXPECT_DOUBLE_EQ(point.y, fresh.y) << t;
    }
}

TEST(SplineEvaluation, FullTableAndWindowAgree) {
    const TestSpline spline(3, {0, 0, 0, 0, 1, 2, 3, 3, 3, 3}, {0, 1, 2, 4, 5, 7}, {0, 2, -2, 3, 1, 0});
    const int rows = static_cast<int>(spline.curve.knotCount);
    std::vector<std::vector<double>> storage(rows, std::vector<double>(4));
    std::vector<double*> table(rows);
    for (int span = 3; span <= 5; ++span) {
        for (int row = 0; row < rows; ++row) {
            // Without this the 1.0 set for the previous span would remain as a second starting
            // value.
            std::fill(storage[row].begin(), storage[row].end(), 0.0);
            table[row] = storage[row].data();
        }
        // Column 0 holds the basis of degree zero, which is 1 for the evaluated span and 0
        // elsewhere. A plain table has no Prepare, so the caller sets it.
        storage[span][0] = 1.0;
        for (double t : {span - 3.0, span - 2.5, span - 2.0}) {
            kw::SplinePoint full;
            ASSERT_TRUE(kw::EvaluateSplineSpan(spline.curve, span, t, table.data(), full));
            const kw::SplinePoint window = spline.At(span, t);
            EXPECT_DOUBLE_EQ(full.x, window.x);
            EXPECT_DOUBLE_EQ(full.y, window.y);
        }
    }
}

TEST(SplineEvaluation, UniformCubicAtAKnotWeighsOneFourOne) {
    // With even knots the cubic basis at a knot is 1/6, 4/6, 1/6 and 0, so the fourth point drops
    // out: x = 36 / 6 = 6 and y = 12 / 6 = 2.
    const TestSpline spline(3, {0, 1, 2, 3, 4, 5, 6, 7}, {0, 6, 12, 18}, {6, 0, 6, 0});
    const kw::SplinePoint point = spline.At(3, 3.0);
    EXPECT_NEAR(point.x, (0 + 4 * 6 + 12) / 6.0, 1e-12);
    EXPECT_NEAR(point.y, (6 + 0 + 6) / 6.0, 1e-12);
}

// Spans of an unclamped vector below the degree, or too near its end, need knots and control points
// before the first or after the last; the point must come from what exists and stay in its hull.
TEST(SplineEvaluation, UnclampedSpansStayInsideTheArraysAndTheHull) {
    const TestSpline spline(3, {0, 1, 2, 3, 4, 5, 6, 7}, {0, 6, 12, 18}, {6, 0, 6, 0});
    // A cubic span s draws on control points s - 3 to s. Of these, span 0 has only point 0 and
    // span 6 only point 3. The limits below are the box around the control points.
    for (int span = 0; span <= 6; ++span) {
        for (double fraction : {0.0, 0.5}) {
            const kw::SplinePoint point = spline.At(span, span + fraction);
            EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y)) << span;
            EXPECT_GE(point.x, 0.0) << span;
            EXPECT_LE(point.x, 18.0) << span;
            EXPECT_GE(point.y, 0.0) << span;
            EXPECT_LE(point.y, 6.0) << span;
        }
    }
}

TEST(SplineEvaluation, FewerControlPointsThanTheKnotsNeedStaysInside) {
    const TestSpline spline(3, {0, 0, 0, 0, 1, 2, 3, 3, 3, 3}, {1, 2}, {5, 6});
    // Ten knots of a cubic belong to six control points, but two are given. Span 3 finds points 0
    // and 1, span 4 only point 1, and from span 5 on none of its four points exists.
    for (int span = 3; span <= 8; ++span) {
        const kw::SplinePoint point = spline.At(span, span - 3.0);
        EXPECT_GE(point.x, 1.0) << span;
        EXPECT_LE(point.x, 2.0) << span;
    }
}

TEST(SplineEvaluation, KnotsOutOfOrderGiveFinitePoints) {
    const TestSpline spline(2, {0, 3, 1, 1, 2, 0}, {0, 1, 2}, {0, 1, 0});
    // Spans 1 and 4 run backwards (3 to 1, 2 to 0) and span 2 has no length, so knot differences
    // can be negative or zero. The point may then leave the hull, but no division may give
    // infinity or NaN.
    for (int span = 0; span <= 4; ++span) {
        const kw::SplinePoint point = spline.At(span, 1.5);
        EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y)) << span;
    }
}

TEST(SplineEvaluation, RefusesWhatCannotBeEvaluated) {
    struct Case {
        const char* what;
        int degree;
        int span;
        std::size_t controlCount;
    };
    // Each case breaks one condition and keeps the others valid. With eight knots, span 7 would
    // start at the last knot and have none to end at.
    const Case cases[] = {
        {"negative degree", -1, 3, 4},  {"degree above the limit", kw::kMaxSplineDegree + 1, 3, 4},
        {"negative span", 3, -1, 4},    {"span at the last knot", 3, 7, 4},
        {"no control points", 3, 3, 0},
    };
    TestSpline spline = CubicBezier();
    for (const Case& c : cases) {
        spline.curve.degree = c.degree;
        spline.curve.controlCount = c.controlCount;
        // The table gets the case's own degree and span, so its constructor and Prepare must also
        // cope with -1.
        kw::SplineBasisTable basis(c.degree);
        basis.Prepare(c.span);
        kw::SplinePoint point{7, 7};
        EXPECT_FALSE(kw::EvaluateSplineSpan(spline.curve, c.span, 0.5, basis, point)) << c.what;
        EXPECT_EQ(point.x, 7) << c.what;
    }
}

TEST(SplineEvaluation, TablePreparedForAnotherSpanIsRefused) {
    const TestSpline spline = CubicBezier();
    kw::SplineBasisTable basis(3);
    basis.Prepare(2);
    kw::SplinePoint point;
    EXPECT_FALSE(kw::EvaluateSplineSpan(spline.curve, 3, 0.5, basis, point));
}

TEST(KnotSpan, FirstSpanHoldingTheParameter) {
    const double knots[] = {0, 0, 0, 0, 0.5, 1, 1, 1, 1};
    struct Case {
        double t;
        int span;
    };
    // Span i holds t when knot i <= t < knot i + 1. So 0.0 falls in span 3, past the empty spans 0
    // to 2, and 0.5 in span 4, which it starts. No knot lies above 1.0, and NaN compares false
    // with everything.
    const Case cases[] = {{0.0, 3},  {0.25, 3},  {0.5, 4},          {0.99, 4},
                          {1.0, -1}, {-1.0, -1}, {std::nan(""), -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(kw::FindKnotSpan(knots, 9, c.t), c.span) << c.t;
        EXPECT_EQ(kw::FindKnotSpanSorted(knots, 9, c.t), c.span) << c.t;
    }
    EXPECT_EQ(kw::FindKnotSpan(knots, 1, 0.0), -1);
    EXPECT_EQ(kw::FindKnotSpan(knots, 0, 0.0), -1);
}

TEST(KnotSpan, CountsFromValuesAreBounded) {
    struct Case {
        double value;
        std::size_t count;
    };
    // Fractions are cut off and the bound of 100 caps larger values. The limits must apply before
    // the conversion, since converting a double that does not fit the integer type is undefined in
    // C++.
    const Case cases[] = {
        {8.0, 8},
        {2.9, 2},
        {0.5, 0},
        {-3.0, 0},
        {std::nan(""), 0},
        {1e300, 100},
        {std::numeric_limits<double>::infinity(), 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kw::CountFromValue(c.value, 100), c.count) << c.value;
}

// The unit circle as a rational quadratic spline: nine control points on a square, every second one
// (a corner) weighing 1/sqrt(2), four spans. Its points lie on the circle; without the weights they
// stray up to 0.06 outside it.
struct RationalCircle : TestSpline {
    // The base is built before weightArray exists, so the weights are attached in the body. Each
    // inner knot is doubled, which leaves only spans 2, 4, 6 and 8 with any length.
    RationalCircle()
        : TestSpline(2, {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4}, {1, 1, 0, -1, -1, -1, 0, 1, 1},
                     {0, 1, 1, 1, 0, -1, -1, -1, 0}),
          weightArray({1, h, 1, h, 1, h, 1, h, 1}) {
        curve.weights = weightArray.data.get();
        curve.weightCount = weightArray.size;
    }
    static constexpr double h = 0.70710678118654752440;
    ExactArray weightArray;
};

TEST(SplineEvaluation, RationalSplineLiesOnTheCurveItsWeightsDefine) {
    RationalCircle circle;
    for (int span = 2; span <= 8; span += 2)
        for (double step = 0; step <= 1.0; step += 0.0625) {
            // Span 6, for example, starts at knot value 6 / 2 - 1 = 2. The step of 1/16 is exact
            // in binary, so the loop reaches 1.0 and tests both ends of each arc.
            const kw::SplinePoint point = circle.At(span, span / 2 - 1 + step);
            EXPECT_NEAR(std::hypot(point.x, point.y), 1.0, 1e-14) << span << " " << step;
        }
    // The corners' weights also pull the curve where some knots or control points are missing.
    circle.curve.controlCount = 4;
    const kw::SplinePoint shortened = circle.At(4, 1.5);
    EXPECT_TRUE(std::isfinite(shortened.x) && std::isfinite(shortened.y));
    // Weights that cancel leave no point to divide by: the span's control point stands in.
    const double cancelling[9] = {1, -1, 1, -1, 1, -1, 1, -1, 1};
    circle.curve.controlCount = 9;
    circle.curve.weights = cancelling;
    // The basis is 1/4, 1/2, 1/4 here, so weights 1, -1, 1 add up to a divisor of 0. The result is
    // control point 2.
    const kw::SplinePoint cancelled = circle.At(2, 0.5);
    EXPECT_EQ(cancelled.x, 0.0);
    EXPECT_EQ(cancelled.y, 1.0);
}

TEST(SplineEvaluation, OnlyWeightsOtherThanOneMakeASplineRational) {
    const double ones[4] = {1, 1, 1, 1};
    const double oneOff[4] = {1, 1, 1, 2};
    struct Case {
        const double* weights;
        std::size_t weightCount, controlCount;
        bool rational;
    } cases[] = {
        {nullptr, 4, 4, false}, {ones, 4, 4, false},   {oneOff, 4, 4, true},
        {oneOff, 3, 4, false},  {oneOff, 4, 3, false}, {oneOff, 4, 0, false},
    };
    // Weights count only if there is one for each control point and one of those differs from 1.
    // With three control points, the 2 in fourth place belongs to no point and is ignored.
    for (const Case& c : cases)
        EXPECT_EQ(kw::RationalWeights(c.weights, c.weightCount, c.controlCount) != nullptr, c.rational)
            << c.weightCount << " " << c.controlCount;
}

} // namespace
