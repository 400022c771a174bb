// Rendering read back from the offscreen surface and seen through GL feedback: the background, lines in
// their colour, the axis icon, curve tessellation and its floors, polylines, splines and markers.
#include "DrawFixture.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

using drawtest::Capture;
using drawtest::DrawTest;
using drawtest::Rgb;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

void ExpectNear(Rgb actual, Rgb expected, int tolerance) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "channel " << i;
}

// 200 x 100 pixels showing x -50.2 .. 150.2 and y -25.1 .. 75.1, 1.002 units per pixel.
class DrawRenderTest : public DrawTest {
protected:
    void SetUp() override {
        Open(200, 100);
        draw->SetViewRange(0, 0, 100, 50);
        draw->Size(dc, 200, 100);
    }
    // Window coordinates (origin bottom left) of a drawing point.
    static std::pair<double, double> Window(double x, double y) {
        return {(x + 50.2) / 1.002, (y + 25.1) / 1.002};
    }
    // The strip starts at the drawing point (x0, y0) and ends at (x1, y1).
    static void ExpectStripEnds(const drawtest::Feedback& strip, double x0, double y0, double x1, double y1) {
        ASSERT_FALSE(strip.segments.empty());
        const auto [startX, startY] = Window(x0, y0);
        const auto [endX, endY] = Window(x1, y1);
        EXPECT_NEAR(strip.segments.front()[0].x, startX, 1e-3);
        EXPECT_NEAR(strip.segments.front()[0].y, startY, 1e-3);
        EXPECT_NEAR(strip.segments.back()[1].x, endX, 1e-3);
        EXPECT_NEAR(strip.segments.back()[1].y, endY, 1e-3);
    }
};

TEST_F(DrawRenderTest, BackgroundIsAVerticalGradientBetweenTheTwoColours) {
    draw->SetBackgroundTop(255, 0, 0);
    draw->SetBackgroundBottom(0, 0, 255);
    BeginFrame();
    EndFrame();
    ExpectNear(PixelAt(0, 0), {255, 0, 0}, 4);
    ExpectNear(PixelAt(199, 0), {255, 0, 0}, 4);
    ExpectNear(PixelAt(0, 99), {0, 0, 255}, 4);
    ExpectNear(PixelAt(199, 99), {0, 0, 255}, 4);
    ExpectNear(PixelAt(100, 50), {127, 0, 127}, 4);
}

TEST_F(DrawRenderTest, DefaultBackgroundRunsFromDarkBlueToGreen) {
    BeginFrame();
    EndFrame();
    ExpectNear(PixelAt(0, 0), {0, 0, 50}, 2);
    ExpectNear(PixelAt(0, 99), {0, 75, 25}, 2);
}

TEST_F(DrawRenderTest, LineIsDrawnInItsColour) {
    BeginFrame();
    draw->SetLineColor(255, 255, 0);
    draw->Line(0, 25, 0, 100, 25, 0, 0, 1);
    EndFrame();
    // Drawing y 25 is window row 50 from the top.
    int yellow = 0;
    for (int y = 47; y <= 53; ++y)
        yellow += PixelAt(100, y) == Rgb{255, 255, 0};
    EXPECT_EQ(yellow, 1);
    EXPECT_NE(PixelAt(100, 40), (Rgb{255, 255, 0}));
    EXPECT_NE(PixelAt(20, 50), (Rgb{255, 255, 0})) << "left of the line's start";
}

TEST_F(DrawRenderTest, SelectedLineShowsRedGripsAtItsEnds) {
    BeginFrame();
    draw->SetLineColor(255, 255, 255);
    draw->Line(0, 25, 0, 100, 25, 0, 1, 1);
    EndFrame();
    // The grip is 7 pixels across around the end point; the line keeps its own pixels, as it was drawn
    // first at the same depth.
    const auto [x, y] = Window(100, 25);
    int red = 0;
    for (int px = static_cast<int>(x) - 4; px <= static_cast<int>(x) + 4; ++px)
        for (int py = 100 - static_cast<int>(y) - 4; py <= 100 - static_cast<int>(y) + 4; ++py)
            red += PixelAt(px, py) == Rgb{255, 0, 0};
    EXPECT_GE(red, 40);
    EXPECT_LE(red, 49);
    // Stippled: some pixels along the line are white and some show the background.
    int white = 0;
    for (int px = 60; px < 140; ++px)
        for (int py = 48; py <= 52; ++py)
            white += PixelAt(px, py) == Rgb{255, 255, 255};
    EXPECT_GT(white, 20);
    EXPECT_LT(white, 78);
}

TEST_F(DrawRenderTest, AxisIconAppearsOnlyWhenAsked) {
    // The origin is in view, 50 pixels from the left and 25 from the bottom; the X shaft runs right.
    auto shaftPixel = [&](std::int32_t withoutIcon) {
        BeginFrame(withoutIcon);
        EndFrame();
        return PixelAt(75, 75);
    };
    const Rgb without = shaftPixel(1);
    const Rgb with = shaftPixel(0);
    EXPECT_NE(with, without);
    EXPECT_GT(with[2], without[2]);
}

TEST_F(DrawRenderTest, AxisIconKeepsToTheCornerWhenTheOriginIsOutOfView) {
    // The origin lies below and left of the view: the icon stands 6 pixels inside the bottom-left corner
    // with its X shaft running 50 pixels to the right.
    draw->SetViewRange(1000, 1000, 1100, 1050);
    draw->Size(dc, 200, 100);
    auto changed = [&] {
        BeginFrame(1);
        EndFrame();
        const Rgb without = PixelAt(30, 94);
        BeginFrame(0);
        EndFrame();
        return PixelAt(30, 94) != without;
    };
    EXPECT_TRUE(changed());
    // Far above and right of it, the icon keeps 62 pixels inside the top-right corner instead.
    draw->SetViewRange(-1100, -1050, -1000, -1000);
    draw->Size(dc, 200, 100);
    BeginFrame(1);
    EndFrame();
    const Rgb without = PixelAt(200 - 62 + 25, 62 - 1);
    BeginFrame(0);
    EndFrame();
    EXPECT_NE(PixelAt(200 - 62 + 25, 62 - 1), without);
}

TEST_F(DrawRenderTest, ArcRunsCounterClockwiseFromStartToEnd) {
    BeginFrame();
    const auto backwards = Capture([&] { draw->Arc(50, 25, 0, 350, 10, 20, 0, 1); });
    const auto forwards = Capture([&] { draw->Arc(50, 25, 0, 350, 370, 20, 0, 1); });
    EndFrame();
    EXPECT_TRUE(backwards.segments.empty());
    ASSERT_FALSE(forwards.segments.empty());
    // The 20 degree arc stays right of the centre.
    for (const auto& segment : forwards.segments)
        EXPECT_GT(segment[0].x, Window(50, 0).first + 18.0);
}

TEST_F(DrawRenderTest, CurvesKeepTheirTessellationFloorAtAnyScale) {
    // No scale at all: every curve falls back to the smallest angle step.
    draw->SetViewPosition(dc, -50.2, -25.1, 0.0, 150.2, 75.1, 0.0);
    BeginFrame();
    const auto circle = Capture([&] { draw->Arc(50, 25, 0, 0, 360, 20, 0, 1); });
    const auto wound = Capture([&] { draw->Arc(50, 25, 0, 0, 3600000, 20, 0, 1); });
    const auto ellipse = Capture([&] { draw->Ellipse(50, 25, 0, 20, 0, 0, 0.5, 0, 6.2832, 0, 1); });
    EndFrame();
    EXPECT_GE(circle.segments.size(), 620u);
    EXPECT_LE(circle.segments.size(), 630u);
    EXPECT_LE(wound.segments.size(), 630u);
    EXPECT_LE(ellipse.segments.size(), 630u);
}

TEST_F(DrawRenderTest, ArcStepFollowsTheScreenScale) {
    BeginFrame();
    // Radius 40 units at about 1.4 units per pixel diagonal: a vertex every five pixel diagonals.
    const auto circle = Capture([&] { draw->Arc(50, 25, 0, 0, 360, 40, 0, 1); });
    EndFrame();
    const double step = 5.0 * std::sqrt(2.0) * 1.002 / 40.0;
    EXPECT_NEAR(static_cast<double>(circle.segments.size()), std::ceil(2 * M_PI / step), 1.0);
}

TEST_F(DrawRenderTest, ClosedPolylineDrawsItsClosingSegmentWithoutTouchingTheArrays) {
    // Exactly three elements each: the control must not read or write element 3.
    const std::vector<double> x = {0, 50, 50}, y = {0, 0, 40}, z = {0, 0, 0}, bulge = {0, 0, 0};
    BeginFrame();
    const auto closed =
        Capture([&] { draw->LWPolyLine(x.data(), y.data(), z.data(), bulge.data(), 1, 3, 0, 1); });
    const auto open =
        Capture([&] { draw->LWPolyLine(x.data(), y.data(), z.data(), bulge.data(), 0, 3, 0, 1); });
    EndFrame();
    EXPECT_EQ(closed.segments.size(), 3u);
    EXPECT_EQ(open.segments.size(), 2u);
}

TEST_F(DrawRenderTest, PositiveBulgeBendsBelowAChordDrawnRightwards) {
    const std::vector<double> x = {0, 40}, y = {25, 25}, z = {0, 0};
    const std::vector<double> below = {1, 0}, above = {-1, 0};
    BeginFrame();
    const auto counterClockwise =
        Capture([&] { draw->LWPolyLine(x.data(), y.data(), z.data(), below.data(), 0, 2, 0, 1); });
    const auto clockwise =
        Capture([&] { draw->LWPolyLine(x.data(), y.data(), z.data(), above.data(), 0, 2, 0, 1); });
    EndFrame();
    const double chordY = Window(0, 25).second;
    float lowest = 1e9f, highest = -1e9f;
    for (const auto& segment : counterClockwise.segments)
        for (const auto& vertex : segment) {
            lowest = std::min(lowest, vertex.y);
            highest = std::max(highest, vertex.y);
        }
    // Within the sagitta of one five-pixel step of the bottom of the half circle.
    EXPECT_NEAR(lowest, chordY - 20.0 / 1.002, 0.4);
    EXPECT_LE(highest, chordY + 1e-3);
    for (const auto& segment : clockwise.segments)
        for (const auto& vertex : segment)
            EXPECT_GE(vertex.y, chordY - 1e-3);
}

// A quarter turn (bulge tan 22.5°) on a chord of 40 units: radius 40 / sqrt(2), centre off the chord,
// the strip from P to Q and, at its middle, the sagitta of 40 / sqrt(2) * (1 - cos 45°) below it.
TEST_F(DrawRenderTest, BulgeOfAQuarterTurnRunsFromItsStartToItsEndThroughItsSagitta) {
    const std::vector<double> x = {0, 40}, y = {25, 25}, z = {0, 0}, quarter = {std::tan(M_PI / 8), 0};
    BeginFrame();
    const auto strip =
        Capture([&] { draw->LWPolyLine(x.data(), y.data(), z.data(), quarter.data(), 0, 2, 0, 1); });
    EndFrame();
    ExpectStripEnds(strip, 0, 25, 40, 25);
    ASSERT_FALSE(strip.segments.empty());
    const double startY = Window(0, 25).second;
    float lowest = 1e9f;
    for (const auto& segment : strip.segments)
        lowest = std::min({lowest, segment[0].y, segment[1].y});
    const double sagitta = startY - Window(0, 25 - 40 / std::sqrt(2.0) * (1 - std::sqrt(0.5))).second;
    EXPECT_NEAR(startY - lowest, sagitta, 0.4);
}

// A bulge on coincident ends, one too small for its centre to be represented and an infinite one draw
// finite vertices only.
TEST_F(DrawRenderTest, BulgeWithoutARepresentableCentreDrawsFiniteVertices) {
    const std::vector<double> x = {10, 10, 40, 60}, y = {25, 25, 25, 30}, z = {0, 0, 0, 0};
    const std::vector<double> bulge = {1, 1e-320, std::numeric_limits<double>::infinity(), 0};
    BeginFrame();
    const auto strip =
        Capture([&] { draw->LWPolyLine(x.data(), y.data(), z.data(), bulge.data(), 0, 4, 0, 1); });
    EndFrame();
    ASSERT_FALSE(strip.segments.empty());
    for (const auto& segment : strip.segments)
        for (const auto& vertex : segment) {
            EXPECT_TRUE(std::isfinite(vertex.x));
            EXPECT_TRUE(std::isfinite(vertex.y));
        }
}

struct Spline {
    std::vector<double> degree, knotCount, knots, weights, controlCount, x, y, z, fitCount, fitX, fitY, fitZ;
};

Spline CubicBezier() {
    return {{3},
            {8},
            {0, 0, 0, 0, 1, 1, 1, 1},
            {1, 1, 1, 1},
            {4},
            {0, 10, 40, 50},
            {0, 40, 40, 0},
            {0, 0, 0, 0},
            {0},
            {},
            {},
            {}};
}

void DrawSpline(kw::IDraw* draw, const Spline& s, std::int32_t selected = 0) {
    const double flag = 8;
    draw->NURBS(&flag, s.degree.data(), s.knotCount.data(), s.knots.data(), s.weights.data(),
                s.controlCount.data(), s.x.data(), s.y.data(), s.z.data(), s.fitCount.data(), s.fitX.data(),
                s.fitY.data(), s.fitZ.data(), selected, 1);
}

TEST_F(DrawRenderTest, ClampedBezierStripStartsAndEndsOnItsEndControlPoints) {
    const Spline bezier = CubicBezier();
    BeginFrame();
    const auto strip = Capture([&] { DrawSpline(draw, bezier); });
    EndFrame();
    ExpectStripEnds(strip, 0, 0, 50, 0);
    // The curve's highest point is at three quarters of the control polygon's height (t = 1/2).
    float highest = 0;
    for (const auto& segment : strip.segments)
        highest = std::max(highest, segment[0].y);
    EXPECT_NEAR(highest, Window(0, 30).second, 0.05);
}

// A circle of radius 20 about (50, 25) as a rational quadratic spline: its corners weigh 1/sqrt(2).
Spline RationalCircle() {
    const double h = std::sqrt(0.5);
    return {{2},
            {12},
            {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4},
            {1, h, 1, h, 1, h, 1, h, 1, 1, 1, 1},
            {9},
            {70, 70, 50, 30, 30, 30, 50, 70, 70},
            {25, 45, 45, 45, 25, 5, 5, 5, 25},
            {0, 0, 0, 0, 0, 0, 0, 0, 0},
            {0},
            {},
            {},
            {}};
}

// The largest distance in pixels of a strip's vertices from the circle of radius 20 about (50, 25).
double LargestOffCircle(const drawtest::Feedback& strip) {
    const auto [cx, cy] = std::pair<double, double>{(50 + 50.2) / 1.002, (25 + 25.1) / 1.002};
    double largest = 0;
    for (const auto& segment : strip.segments)
        for (const auto& vertex : segment)
            largest = std::max(largest, std::fabs(std::hypot(vertex.x - cx, vertex.y - cy) - 20 / 1.002));
    return largest;
}

// The weights shape the drawn curve, also when its shape is replayed, and the same spline without them
// is drawn as its own shape, not as the rational one's.
TEST_F(DrawRenderTest, RationalSplineIsDrawnOnTheCurveItsWeightsDefine) {
    const Spline circle = RationalCircle();
    Spline plain = circle;
    plain.weights.assign(12, 1.0);
    BeginFrame();
    const auto first = Capture([&] { DrawSpline(draw, circle); });
    const auto replayed = Capture([&] { DrawSpline(draw, circle); });
    const auto unweighted = Capture([&] { DrawSpline(draw, plain); });
    EndFrame();
    ASSERT_GT(first.segments.size(), 8u);
    EXPECT_LT(LargestOffCircle(first), 0.01);
    EXPECT_LT(LargestOffCircle(replayed), 0.01);
    EXPECT_GT(LargestOffCircle(unweighted), 0.5);
}

TEST_F(DrawRenderTest, SplineSpanHasAtMostTwoHundredVertices) {
    draw->SetViewPosition(dc, -50.2, -25.1, 0.0, 150.2, 75.1, 0.0);
    const Spline bezier = CubicBezier();
    BeginFrame();
    const auto strip = Capture([&] { DrawSpline(draw, bezier); });
    EndFrame();
    EXPECT_EQ(strip.segments.size(), 200u);
}

TEST_F(DrawRenderTest, SplineCountsThatAreNotCountsDrawNothing) {
    for (double wild : {kNaN, -4.0, 0.0, 0.9}) {
        Spline spline = CubicBezier();
        spline.knotCount = {wild};
        Spline degree = CubicBezier();
        degree.degree = {wild < 0 || std::isnan(wild) ? wild : 1e9};
        BeginFrame();
        const auto knots = Capture([&] { DrawSpline(draw, spline); });
        const auto degrees = Capture([&] { DrawSpline(draw, degree); });
        EndFrame();
        EXPECT_TRUE(knots.segments.empty()) << wild;
        EXPECT_TRUE(degrees.segments.empty()) << wild;
    }
}

TEST_F(DrawRenderTest, SplineReadsOnlyTheControlPointsItWasGiven) {
    // Knots for seven control points but only four passed: only spans with their points are drawn.
    Spline spline = CubicBezier();
    spline.knotCount = {11};
    spline.knots = {0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4};
    BeginFrame();
    const auto strip = Capture([&] { DrawSpline(draw, spline); });
    EndFrame();
    EXPECT_FALSE(strip.segments.empty());
}

TEST_F(DrawRenderTest, SelectedSplineShowsItsControlPolygonAndPoints) {
    Spline spline = CubicBezier();
    spline.fitCount = {2};
    spline.fitX = {0, 50};
    spline.fitY = {0, 0};
    spline.fitZ = {0, 0};
    BeginFrame();
    const auto plain = Capture([&] { DrawSpline(draw, spline, 0); });
    const auto selected = Capture([&] { DrawSpline(draw, spline, 1); });
    EndFrame();
    EXPECT_EQ(selected.segments.size(), plain.segments.size() + 3);
    EXPECT_EQ(selected.points.size(), 6u);
}

TEST_F(DrawRenderTest, PreviewOfADegreeOneSplineIsOneChordPerSpan) {
    Spline polyline{{1}, {5}, {0, 0, 1, 2, 2}, {1, 1, 1}, {3}, {0, 30, 60}, {0, 30, 0}, {0, 0, 0}, {0}, {},
                    {},  {}};
    draw->SetNURBSParam(0.05, 0.01, 50000, 1, 0);
    BeginFrame();
    const auto strip = Capture([&] { DrawSpline(draw, polyline); });
    EndFrame();
    // The curve strip, then two chords and two preview points.
    EXPECT_EQ(strip.points.size(), 2u);
    EXPECT_GE(strip.segments.size(), 2u + 2u);
}

TEST_F(DrawRenderTest, EverySnapKindDrawsAMarkerAndOthersDrawNothing) {
    BeginFrame();
    for (std::int32_t kind = 1; kind <= 13; ++kind) {
        const auto marker = Capture([&] { draw->OSnap(kind, 50, 25, 0, 10); });
        EXPECT_FALSE(marker.segments.empty()) << kind;
    }
    for (std::int32_t kind : {0, 14, -1}) {
        const auto marker = Capture([&] { draw->OSnap(kind, 50, 25, 0, 10); });
        EXPECT_TRUE(marker.segments.empty()) << kind;
    }
    const auto square = Capture([&] { draw->OSnap(1, 50, 25, 0, 10); });
    EndFrame();
    ASSERT_EQ(square.segments.size(), 4u);
    // Ten pixel diagonals across: half of it in x is 5 * sqrt(2) pixels.
    EXPECT_NEAR(std::fabs(square.segments[0][1].x - square.segments[0][0].x), 10.0 * std::sqrt(2.0), 1e-3);
}

// Segments carry their own colours and the renderer is told the current colour only before what it
// draws with it: a marker after a line of another colour still comes out in the colour set for it.
TEST_F(DrawRenderTest, MarkerAfterALineOfAnotherColourHasItsOwnColour) {
    BeginFrame();
    draw->SetLineColor(255, 0, 0);
    draw->Line(0, 0, 0, 100, 50, 0, 0, 1);
    draw->SetLineColor(255, 200, 0);
    draw->OSnap(1, 50, 25, 0, 10);
    draw->SetLineColor(0, 255, 0);
    draw->Point(20, 40, 0, 0, 2);
    EndFrame();
    int marker = 0, point = 0, line = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            marker += PixelAt(x, y) == Rgb{255, 200, 0};
            point += PixelAt(x, y) == Rgb{0, 255, 0};
            line += PixelAt(x, y) == Rgb{255, 0, 0};
        }
    EXPECT_GT(marker, 10);
    EXPECT_GT(point, 4);
    EXPECT_GT(line, 10);
}

TEST_F(DrawRenderTest, SelectionRectangleColourFollowsTheDragDirection) {
    auto count = [&](double x0, double y0, double x1, double y1, Rgb colour) {
        BeginFrame();
        draw->SelectRect(x0, y0, x1, y1);
        EndFrame();
        int found = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                found += PixelAt(x, y) == colour;
        return found;
    };
    EXPECT_GT(count(10, 10, 0, 0, {0, 255, 0}), 10);
    EXPECT_EQ(count(10, 10, 0, 0, {0, 0, 255}), 0);
    EXPECT_GT(count(0, 0, 10, 10, {0, 0, 255}), 10);
}

TEST_F(DrawRenderTest, PolylineCountBelowOneDrawsNothing) {
    const std::vector<double> v = {0, 1};
    BeginFrame();
    const auto none = Capture([&] {
        draw->LWPolyLine(v.data(), v.data(), v.data(), v.data(), 1, -5, 0, 1);
        draw->LWPolyLine(v.data(), v.data(), v.data(), v.data(), 1, 0, 0, 1);
        draw->LWPolyLine(nullptr, nullptr, nullptr, nullptr, 1, 2, 0, 1);
    });
    EndFrame();
    EXPECT_TRUE(none.segments.empty());
}

} // namespace
