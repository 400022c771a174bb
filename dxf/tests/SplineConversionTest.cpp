// Spline conversion: the three-point circle, the halving of a span with its tolerances, the walk over
// the knot spans, degenerate splines that must end, and an independent check on real splines that the
// chain of lines and arcs stays close to the curve.
#include "EditTestDrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

using edit_test::EditDrawing;
using edit_test::Values;

namespace {

struct Arc3 {
    double centerX, centerY, startAngle, endAngle, radius, cross;
};

Arc3 Circle(EditDrawing& drawing, std::array<double, 3> x, std::array<double, 3> y) {
    Arc3 arc{};
    drawing.Find3PointArc(arc.centerX, arc.centerY, arc.startAngle, arc.endAngle, arc.radius, arc.cross,
                          x.data(), y.data());
    return arc;
}

double Degrees(double d) {
    return d * 3.141592653589793 / 180;
}

TEST(Find3PointArc, CounterClockwiseAndClockwiseTurns) {
    EditDrawing drawing;
    Arc3 ccw = Circle(drawing, {1, 0, -1}, {0, 1, 0});
    EXPECT_NEAR(ccw.centerX, 0, 1e-12);
    EXPECT_NEAR(ccw.centerY, 0, 1e-12);
    EXPECT_NEAR(ccw.radius, 1, 1e-12);
    EXPECT_DOUBLE_EQ(ccw.startAngle, 0);
    EXPECT_DOUBLE_EQ(ccw.endAngle, 180);
    EXPECT_DOUBLE_EQ(ccw.cross, 2);
    // The same arc walked clockwise is still given counter-clockwise, from the last point.
    Arc3 cw = Circle(drawing, {-1, 0, 1}, {0, 1, 0});
    EXPECT_DOUBLE_EQ(cw.startAngle, 0);
    EXPECT_DOUBLE_EQ(cw.endAngle, 180);
    EXPECT_DOUBLE_EQ(cw.cross, -2);
}

TEST(Find3PointArc, ArcThroughZeroDegreesStartsBelowZero) {
    EditDrawing drawing;
    for (bool clockwise : {true, false}) {
        double first = clockwise ? 60 : 300, last = clockwise ? 300 : 60;
        Arc3 arc = Circle(drawing, {2 * std::cos(Degrees(first)), 2, 2 * std::cos(Degrees(last))},
                          {2 * std::sin(Degrees(first)), 0, 2 * std::sin(Degrees(last))});
        EXPECT_NEAR(arc.startAngle, -60, 1e-9) << clockwise;
        EXPECT_NEAR(arc.endAngle, 60, 1e-9) << clockwise;
        EXPECT_NEAR(arc.radius, 2, 1e-12);
    }
}

TEST(Find3PointArc, NearlyCollinearPointsGiveNoCircle) {
    EditDrawing drawing;
    Arc3 line = Circle(drawing, {0, 1, 2}, {0, 1, 2});
    EXPECT_EQ(line.cross, 0);
    EXPECT_EQ(line.radius, 0);
    EXPECT_EQ(line.centerX, 0);
    // cross = 2 x area; just below and just above the limit of 1e-7.
    Arc3 below = Circle(drawing, {0, 1, 2}, {0, 0.49e-7, 0});
    EXPECT_EQ(below.cross, 0);
    Arc3 above = Circle(drawing, {0, 1, 2}, {0, -0.51e-7, 0});
    EXPECT_NEAR(above.cross, 1.02e-7, 1e-15);
    EXPECT_GT(above.radius, 1e6);
}

// Converts one spline into the drawing's entity list and returns what was created.
struct Conversion {
    EditDrawing drawing;
    int result = 0;
    std::vector<Values> created;
};

void Convert(Conversion& c, int degree, std::vector<double> knots,
             std::vector<std::pair<double, double>> points, double spline = 0.05, double line = 0.01,
             double radius = 50000, bool temporary = false) {
    std::vector<double> x, y, z, weights(knots.size() + 1, 1.0);
    for (auto [px, py] : points) {
        x.push_back(px);
        y.push_back(py);
        z.push_back(0);
    }
    x.push_back(0), y.push_back(0), z.push_back(0), knots.push_back(0);
    double flags = 8, degreeValue = degree, knotCount = static_cast<double>(knots.size() - 1);
    double controlCount = static_cast<double>(points.size()), fitCount = 0;
    char layer[] = "SPLINES";
    c.result = c.drawing.NurbsToPolyLine(c.drawing.Entities(), c.drawing.HistoryNewEntities(), &flags,
                                         &degreeValue, &knotCount, knots.data(), weights.data(),
                                         &controlCount, x.data(), y.data(), z.data(), &fitCount, nullptr,
                                         nullptr, nullptr, spline, line, radius, 0, 5, layer, temporary);
    c.created = edit_test::QueryEntities(c.drawing);
}

struct End {
    double x, y;
};

// Where a created LINE or ARC begins and ends, in the direction of the curve when the previous end is given.
std::pair<End, End> Ends(const Values& v) {
    if (v.type == 1)
        return {{v.a[0][0], v.a[1][0]}, {v.a[3][0], v.a[4][0]}};
    double r = v.a[6][0];
    return {{v.a[0][0] + r * std::cos(Degrees(v.a[3][0])), v.a[1][0] + r * std::sin(Degrees(v.a[3][0]))},
            {v.a[0][0] + r * std::cos(Degrees(v.a[4][0])), v.a[1][0] + r * std::sin(Degrees(v.a[4][0]))}};
}

double Gap(End a, End b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Each piece starts where the one before it ended (an arc may run against the curve direction).
void ExpectConnectedChain(const std::vector<Values>& chain, End start, End end) {
    ASSERT_FALSE(chain.empty());
    End at = start;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        auto [from, to] = Ends(chain[i]);
        if (Gap(from, at) > Gap(to, at))
            std::swap(from, to);
        ASSERT_LT(Gap(from, at), 1e-6) << "piece " << i;
        at = to;
    }
    EXPECT_LT(Gap(at, end), 1e-6);
}

TEST(NurbsToPolyLine, DegreeOneGivesOneLinePerKnotSpan) {
    Conversion c;
    Convert(c, 1, {0, 0, 1, 2, 3, 3}, {{0, 0}, {4, 0}, {4, 3}, {0, 3}});
    EXPECT_EQ(c.result, 0);
    ASSERT_EQ(c.created.size(), 3u);
    for (const Values& v : c.created) {
        EXPECT_EQ(v.type, 1u);
        EXPECT_EQ(v.layer, "SPLINES");
        EXPECT_EQ(v.color, 5u);
    }
    EXPECT_DOUBLE_EQ(c.created[1].a[0][0], 4);
    EXPECT_DOUBLE_EQ(c.created[1].a[4][0], 3);
    // Each piece has its copy in history-new under the same identifier.
    EXPECT_EQ(c.drawing.HistoryNewIds(), (std::vector<unsigned long>{1, 2, 3}));
}

// A cubic Bezier that stays within 0.03 % of its radius of a quarter circle of radius 10.
const std::vector<std::pair<double, double>> kQuarterCircle = {
    {10, 0}, {10, 5.5228474983}, {5.5228474983, 10}, {0, 10}};
const std::vector<double> kBezierKnots = {0, 0, 0, 0, 1, 1, 1, 1};

TEST(NurbsToPolyLine, CircularSpanBecomesOneArcBelowTheRadiusTolerance) {
    Conversion c;
    Convert(c, 3, kBezierKnots, kQuarterCircle);
    ASSERT_EQ(c.created.size(), 1u);
    const Values& arc = c.created[0];
    EXPECT_EQ(arc.type, 2u);
    EXPECT_NEAR(arc.a[0][0], 0, 0.01);
    EXPECT_NEAR(arc.a[6][0], 10, 0.01);
    EXPECT_NEAR(arc.a[3][0], 0, 0.01);
    EXPECT_NEAR(arc.a[4][0], 90, 0.01);
}

TEST(NurbsToPolyLine, ArcAtOrAboveTheRadiusToleranceBecomesItsChord) {
    for (double radiusTolerance : {5.0, 0.0}) {
        Conversion c;
        Convert(c, 3, kBezierKnots, kQuarterCircle, 0.05, 0.01, radiusTolerance);
        ASSERT_EQ(c.created.size(), 1u);
        EXPECT_EQ(c.created[0].type, 1u);
        EXPECT_DOUBLE_EQ(c.created[0].a[0][0], 10);
        EXPECT_DOUBLE_EQ(c.created[0].a[4][0], 10);
    }
}

TEST(NurbsToPolyLine, ZeroSplineToleranceGivesAFineChainOfLines) {
    Conversion c;
    Convert(c, 3, kBezierKnots, kQuarterCircle, 0.0);
    EXPECT_GT(c.created.size(), 8u);
    for (const Values& v : c.created)
        EXPECT_EQ(v.type, 1u);
    ExpectConnectedChain(c.created, {10, 0}, {0, 10});
}

// The line tolerance is compared with twice the triangle area, a squared length: a tall but narrow
// triangle passes it although its middle point lies far from the chord.
// A span is straight when twice the area of its start, middle and end is within the line tolerance
// and the curve between them stays within the spline tolerance of the chord: a spike 9 high on a base
// of 0.001 has twice the area 0.009 but is no line; a bump 0.01 high on a base of 1 (twice the area
// 0.01) is one, and an arc once the line tolerance is tighter than that.
TEST(NurbsToPolyLine, LineToleranceIsComparedWithTwiceTheArea) {
    Conversion spike;
    Convert(spike, 2, {0, 0, 0, 1, 1, 1}, {{0, 0}, {0.0005, 18}, {0.001, 0}}, 0.05, 0.01);
    EXPECT_GT(spike.created.size(), 1u);
    Conversion bump;
    Convert(bump, 2, {0, 0, 0, 1, 1, 1}, {{0, 0}, {0.5, 0.02}, {1, 0}}, 0.05, 0.011);
    ASSERT_EQ(bump.created.size(), 1u);
    EXPECT_EQ(bump.created[0].type, 1u);
    EXPECT_DOUBLE_EQ(bump.created[0].a[3][0], 1);
    Conversion tighter;
    Convert(tighter, 2, {0, 0, 0, 1, 1, 1}, {{0, 0}, {0.5, 0.02}, {1, 0}}, 0.05, 0.008);
    ASSERT_EQ(tighter.created.size(), 1u);
    EXPECT_EQ(tighter.created[0].type, 2u);
}

TEST(NurbsToPolyLine, TooFewKnotsOrAnEmptyKnotRangeCreateNothing) {
    Conversion one;
    Convert(one, 0, {0}, {{1, 1}});
    EXPECT_EQ(one.result, -1);
    EXPECT_TRUE(one.created.empty());
    Conversion flat;
    Convert(flat, 3, {1, 1, 1, 1, 1, 1, 1, 1}, kQuarterCircle);
    EXPECT_EQ(flat.result, 0);
    EXPECT_TRUE(flat.created.empty());
    Conversion backwards;
    Convert(backwards, 1, {2, 2, 1, 1}, {{0, 0}, {1, 1}});
    EXPECT_TRUE(backwards.created.empty());
}

// Regression: the step after the first span lands exactly on the last knot (0.99 + 0.01 == 1), where no
// span holds the parameter; taking the previous span again would repeat the same parameter for ever.
TEST(NurbsToPolyLine, WalkEndsWhenTheParameterLandsOnTheLastKnot) {
    ASSERT_EQ(0.99 + (1.0 - 0.0) * 0.05 / 5, 1.0);
    Conversion c;
    Convert(c, 1, {0, 0, 0.99, 1, 1}, {{0, 0}, {1, 0}, {1, 1}});
    ASSERT_EQ(c.created.size(), 1u);
    EXPECT_DOUBLE_EQ(c.created[0].a[3][0], 1);
    EXPECT_DOUBLE_EQ(c.created[0].a[4][0], 0);
}

TEST(NurbsToPolyLine, SpansOutsideAnUnclampedDomainAreNotConverted) {
    // Uniform knots 0..7 with four cubic control points: the curve's domain is the span [3, 4].
    Conversion c;
    std::vector<std::pair<double, double>> points = {{0, 0}, {6, 0}, {6, 6}, {0, 6}};
    Convert(c, 3, {0, 1, 2, 3, 4, 5, 6, 7}, points, 0.0001);
    ExpectConnectedChain(c.created, {(0 + 4 * 6 + 6) / 6.0, (0 + 0 + 6) / 6.0},
                         {(6 + 4 * 6 + 0) / 6.0, (0 + 4 * 6 + 6) / 6.0});
    // More knots than the control points can use: nothing is read past the control points.
    Conversion more;
    Convert(more, 3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, points);
    ExpectConnectedChain(more.created, {5, 1}, {5, 5});
}

TEST(NurbsToPolyLine, TemporaryResultsLeaveTheNumberingAndHistoryAlone) {
    Conversion c;
    Convert(c, 1, {0, 0, 1, 2, 2}, {{0, 0}, {1, 0}, {1, 1}}, 0.05, 0.01, 50000, true);
    ASSERT_EQ(c.created.size(), 2u);
    EXPECT_EQ(c.created[0].id, 1u);
    EXPECT_EQ(c.created[1].id, 1u);
    EXPECT_EQ(c.drawing.EntityNumber(), 0u);
    EXPECT_TRUE(c.drawing.HistoryNewEntities().IsEmpty());
}

// Degenerate splines end, and with a bounded number of pieces.
TEST(NurbsToPolyLine, DegenerateSplinesEnd) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> points;
        double spline, line;
        std::size_t most;
    };
    std::vector<Case> cases = {
        {"coincident control points", {{3, 3}, {3, 3}, {3, 3}, {3, 3}}, 0.05, 0.01, 1},
        {"a control point that is not a number", {{0, 0}, {nan, 1}, {2, 2}, {3, 0}}, 0.05, 0.01, 0},
        {"enormous coordinates", {{0, 0}, {1e200, 1e200}, {-1e200, 1e200}, {3, 0}}, -1, 0.01, 200},
        {"no tolerance can be met", kQuarterCircle, -1, -1, 200},
        {"infinite coordinates", {{0, 0}, {INFINITY, 0}, {0, 1}, {1, 1}}, 0.05, 0.01, 0},
    };
    for (const Case& test : cases) {
        Conversion c;
        Convert(c, 3, kBezierKnots, test.points, test.spline, test.line);
        EXPECT_LE(c.created.size(), test.most) << test.what;
        for (const Values& v : c.created)
            for (int array : {0, 1, 3, 4})
                EXPECT_TRUE(std::isfinite(v.a[array][0])) << test.what;
    }
}

// A spline of enormous extent needs more pieces than memory holds to meet the tolerances; past its
// budget the rest of it becomes chords, still one connected chain.
TEST(NurbsToPolyLine, EnormousSplineStopsAtItsPieceBudget) {
    Conversion c;
    c.drawing.SetSplinePieceBudget(500);
    std::vector<std::pair<double, double>> points = {
        {0, 0}, {4e9, 1e10}, {1e10, -3e9}, {2e10, 5e9}, {3e10, 0}};
    Convert(c, 3, {0, 0, 0, 0, 5e7, 1e8, 1e8, 1e8, 1e8}, points);
    EXPECT_GE(c.created.size(), 500u);
    EXPECT_LE(c.created.size(), 500u + 2 * 65);
    ExpectConnectedChain(c.created, {0, 0}, {3e10, 0});
}

// ---- Independent check on splines of real drawings ----

// A plain Cox-de Boor evaluation (0 / 0 taken as 0), written apart from the library's.
// A B-spline evaluated from its definition (a rational one with its weights, one per control point).
struct Curve {
    int degree;
    std::vector<double> knots, x, y, weights;

    double Basis(int i, int p, double t) const {
        if (p == 0)
            return (knots[i] <= t && t < knots[i + 1]) ? 1.0 : 0.0;
        double left = 0, right = 0;
        if (knots[i + p] != knots[i])
            left = (t - knots[i]) / (knots[i + p] - knots[i]) * Basis(i, p - 1, t);
        if (knots[i + p + 1] != knots[i + 1])
            right = (knots[i + p + 1] - t) / (knots[i + p + 1] - knots[i + 1]) * Basis(i + 1, p - 1, t);
        return left + right;
    }
    End At(double t) const {
        // The end of the domain belongs to the last non-empty span.
        double last = knots[knots.size() - degree - 1];
        if (t >= last)
            t = std::nextafter(last, -INFINITY);
        End p{0, 0};
        double total = 0;
        for (std::size_t i = 0; i < x.size(); ++i) {
            double b = Basis(static_cast<int>(i), degree, t) * (i < weights.size() ? weights[i] : 1.0);
            p.x += b * x[i];
            p.y += b * y[i];
            total += b;
        }
        return {p.x / total, p.y / total};
    }
};

double DistanceToSegment(End p, End a, End b) {
    double dx = b.x - a.x, dy = b.y - a.y, length = dx * dx + dy * dy;
    double u = length > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length : 0;
    u = std::clamp(u, 0.0, 1.0);
    return std::hypot(p.x - (a.x + u * dx), p.y - (a.y + u * dy));
}

double DistanceToPiece(End p, const Values& v) {
    if (v.type == 1)
        return DistanceToSegment(p, {v.a[0][0], v.a[1][0]}, {v.a[3][0], v.a[4][0]});
    double cx = v.a[0][0], cy = v.a[1][0], r = v.a[6][0];
    double start = v.a[3][0], end = v.a[4][0];
    double angle = std::atan2(p.y - cy, p.x - cx) * 180 / 3.141592653589793;
    double sweep = std::fmod(end - start + 720, 360.0);
    double at = std::fmod(angle - start + 720, 360.0);
    if (at <= sweep)
        return std::fabs(std::hypot(p.x - cx, p.y - cy) - r);
    auto [a, b] = Ends(v);
    return std::min(std::hypot(p.x - a.x, p.y - a.y), std::hypot(p.x - b.x, p.y - b.y));
}

// Points along a created piece, for the distance from the chain to the curve.
std::vector<End> Along(const Values& v, int count) {
    std::vector<End> points;
    for (int k = 0; k <= count; ++k) {
        double u = static_cast<double>(k) / count;
        if (v.type == 1) {
            points.push_back(
                {v.a[0][0] + u * (v.a[3][0] - v.a[0][0]), v.a[1][0] + u * (v.a[4][0] - v.a[1][0])});
        } else {
            double sweep = std::fmod(v.a[4][0] - v.a[3][0] + 720, 360.0);
            double angle = Degrees(v.a[3][0] + u * sweep);
            points.push_back(
                {v.a[0][0] + v.a[6][0] * std::cos(angle), v.a[1][0] + v.a[6][0] * std::sin(angle)});
        }
    }
    return points;
}

bool Clamped(const Curve& curve) {
    std::size_t n = curve.knots.size();
    if (curve.degree < 1 || n != curve.x.size() + curve.degree + 1)
        return false;
    for (int i = 1; i <= curve.degree; ++i)
        if (curve.knots[i] != curve.knots[0] || curve.knots[n - 1 - i] != curve.knots[n - 1])
            return false;
    return curve.knots[n - 1] > curve.knots[0];
}

// How far a chord may lie from the arc it replaces when the arc's radius is at or above the radius
// tolerance: the sagitta of a chord of that length on a circle of exactly that radius.
double ChordAllowance(const Values& piece, double radiusTolerance) {
    if (piece.type != 1)
        return 0;
    double half = std::hypot(piece.a[3][0] - piece.a[0][0], piece.a[4][0] - piece.a[1][0]) / 2;
    if (half >= radiusTolerance)
        return radiusTolerance;
    return radiusTolerance - std::sqrt(radiusTolerance * radiusTolerance - half * half);
}

struct Deviation {
    double curveToChain = 0, chainToCurve = 0;
};

// The largest distance, beyond what each piece is allowed, from dense curve samples to the chain and
// from points along the chain to the curve.
Deviation Measure(const Curve& curve, const std::vector<Values>& chain, double radiusTolerance) {
    std::size_t knots = curve.knots.size();
    double first = curve.knots[curve.degree], last = curve.knots[knots - curve.degree - 1];
    std::vector<End> samples;
    for (int k = 0; k <= 2000; ++k)
        samples.push_back(curve.At(first + (last - first) * k / 2000.0));
    Deviation deviation;
    for (End p : samples) {
        double nearest = INFINITY;
        for (const Values& piece : chain)
            nearest = std::min(nearest, DistanceToPiece(p, piece) - ChordAllowance(piece, radiusTolerance));
        deviation.curveToChain = std::max(deviation.curveToChain, nearest);
    }
    for (const Values& piece : chain) {
        double allowance = ChordAllowance(piece, radiusTolerance);
        for (End p : Along(piece, 16)) {
            double nearest = INFINITY;
            for (std::size_t k = 0; k + 1 < samples.size(); ++k)
                nearest = std::min(nearest, DistanceToSegment(p, samples[k], samples[k + 1]));
            deviation.chainToCurve = std::max(deviation.chainToCurve, nearest - allowance);
        }
    }
    return deviation;
}

// The spline tolerance bounds the distance wherever an arc was accepted as an arc; an arc at or above
// the radius tolerance is replaced by its chord, which may lie as far from the curve as its sagitta
// (0.46 on a 400-unit chord at the default 50000).
TEST(NurbsToPolyLine, ChainsOfCorpusSplinesStayWithinTheTolerances) {
    const std::filesystem::path corpus = std::filesystem::path(KW_CORPUS_DIR) / "dxf";
    const char* files[] = {"dxf-parser/splines.dxf", "cadquery/spline_freecad.dxf", "qcad/entities.dxf",
                           "netdxf/sample_2000.dxf", "dxf2gcode/sector.dxf",        "dxf2gcode/Czesc1.DXF"};
    if (!std::filesystem::exists(corpus))
        GTEST_SKIP() << "no corpus";
    constexpr double kSplineTolerance = 0.05;
    // An interval is judged by six samples; between them the curve may stray a little further (2 % on
    // the splines of dxf-parser/splines.dxf).
    constexpr double kBetweenSamples = 1.05;
    int checked = 0;
    for (const char* file : files) {
        EditDrawing source;
        if (source.Open((corpus / file).string().c_str()) != 0)
            continue;
        std::vector<unsigned long> splines;
        for (const auto& entity : source.EntityRecords())
            if (entity->Name() == "SPLINE")
                splines.push_back(entity->m_id);
        for (std::size_t s = 0; s < splines.size() && s < 8; ++s) {
            for (double radiusTolerance : {50000.0, 1000.0}) {
                EditDrawing drawing;
                ASSERT_EQ(drawing.Open((corpus / file).string().c_str()), 0);
                Values spline = drawing.Query(drawing.Find(drawing.Entities(), splines[s]));
                Curve curve;
                curve.degree = static_cast<int>(spline.a[1][0]);
                int knots = static_cast<int>(spline.a[2][0]), controls = static_cast<int>(spline.a[5][0]);
                curve.knots.assign(spline.a[3].begin(), spline.a[3].begin() + knots);
                curve.x.assign(spline.a[6].begin(), spline.a[6].begin() + controls);
                curve.y.assign(spline.a[7].begin(), spline.a[7].begin() + controls);
                curve.weights.assign(spline.a[4].begin(), spline.a[4].begin() + std::min(knots, controls));
                if (!Clamped(curve))
                    break;
                drawing.SetDataSelected(splines[s]);
                drawing.ModifyExplode(kSplineTolerance, 0.01, radiusTolerance, 0);
                std::vector<Values> chain = drawing.QueryAll(drawing.HistoryNewEntities());
                ASSERT_FALSE(chain.empty()) << file << " spline " << splines[s];
                Deviation deviation = Measure(curve, chain, radiusTolerance);
                EXPECT_LE(deviation.curveToChain, kBetweenSamples * kSplineTolerance)
                    << file << " " << splines[s];
                EXPECT_LE(deviation.chainToCurve, kBetweenSamples * kSplineTolerance)
                    << file << " " << splines[s];
                std::fprintf(stderr, "%s spline %lu radius tolerance %g: %zu pieces, deviation %.5f / %.5f\n",
                             file, splines[s], radiusTolerance, chain.size(), deviation.curveToChain,
                             deviation.chainToCurve);
                ++checked;
            }
        }
    }
    EXPECT_GE(checked, 10);
}

} // namespace
