// The control may hold drawn lines back and send them to the renderer together, but the picture must be
// the one the calls give when each reaches the renderer before the next: where pieces overlap at the
// same depth the first one drawn keeps the pixel. Each scene is drawn in one entity block and again
// with the block closed and reopened after every call, which sends everything on at once, and the two
// pictures must match pixel for pixel.
#include "DrawFixture.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using drawtest::DrawTest;

using Call = std::function<void(kw::IDraw*)>;

struct Scene {
    std::string name;
    std::vector<Call> calls;
    bool splinePreview = false;
};

Call Colour(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return [=](kw::IDraw* d) { d->SetLineColor(r, g, b); };
}

Call Line(double x0, double y0, double x1, double y1, std::int32_t selected = 0) {
    return [=](kw::IDraw* d) { d->Line(x0, y0, 0, x1, y1, 0, selected, 1); };
}

Call Arc(double cx, double cy, double start, double end, double radius, std::int32_t selected = 0) {
    return [=](kw::IDraw* d) { d->Arc(cx, cy, 0, start, end, radius, selected, 2); };
}

Call Width(double width) {
    return [=](kw::IDraw* d) { d->SetLineWidth(width); };
}

Call Polyline(std::vector<double> x, std::vector<double> y, std::vector<double> bulge, std::int32_t closed) {
    return [=](kw::IDraw* d) {
        const std::vector<double> z(x.size(), 0.0);
        d->LWPolyLine(x.data(), y.data(), z.data(), bulge.data(), closed, static_cast<std::int32_t>(x.size()),
                      0, 3);
    };
}

// A cubic spline of two spans, bent enough for its arc preview to show arcs and chords.
Call Spline(double x, double y, std::int32_t selected = 0) {
    return [=](kw::IDraw* d) {
        const double flag = 8, degree = 3, knotCount = 9, controlCount = 5, fitCount = 0;
        const double knots[] = {0, 0, 0, 0, 0.5, 1, 1, 1, 1};
        const double weights[] = {1, 1, 1, 1, 1};
        const double cx[] = {x, x + 10, x + 25, x + 40, x + 50};
        const double cy[] = {y, y + 30, y - 20, y + 30, y};
        const double cz[] = {0, 0, 0, 0, 0};
        d->NURBS(&flag, &degree, &knotCount, knots, weights, &controlCount, cx, cy, cz, &fitCount, nullptr,
                 nullptr, nullptr, selected, 4);
    };
}

Call Point(double x, double y, std::int32_t selected = 0) {
    return [=](kw::IDraw* d) { d->Point(x, y, 0, selected, 5); };
}

// More segments than one batch holds, crossing one another in changing colours: the batches and the
// renderer's hand-overs in between must keep the order.
Scene ManyLines() {
    Scene scene{"more lines than one batch holds", {}, true};
    for (int i = 0; i < 9000; ++i) {
        const double t = i * 0.01;
        scene.calls.push_back(Colour(static_cast<std::uint8_t>(i * 7),
                                     static_cast<std::uint8_t>(255 - i % 200),
                                     static_cast<std::uint8_t>(i * 3)));
        scene.calls.push_back(Line(50 + 45 * std::cos(t), 25 + 22 * std::sin(t), 50 - 40 * std::cos(3 * t),
                                   25 - 20 * std::sin(2 * t)));
    }
    scene.calls.push_back(Spline(10, 20));
    return scene;
}

std::vector<Scene> Scenes() {
    return {
        ManyLines(),
        {"crossing and coinciding lines",
         {Colour(255, 0, 0), Line(0, 0, 100, 50), Colour(0, 255, 0), Line(0, 50, 100, 0), Colour(0, 0, 255),
          Line(0, 0, 100, 50), Line(50, -10, 50, 60), Colour(255, 255, 0), Line(-10, 25, 110, 25)}},
        {"arcs and bulged polylines over lines",
         {Colour(255, 0, 0), Arc(50, 25, 0, 360, 20), Colour(0, 255, 255), Line(20, 25, 80, 25),
          Polyline({10, 50, 90, 50}, {25, 5, 25, 45}, {0.4, 0, -0.6, 0}, 1), Colour(255, 0, 255),
          Arc(50, 25, 30, 300, 20), Line(30, 0, 70, 50)}},
        {"selected pieces between plain ones",
         {Colour(255, 255, 255), Line(0, 10, 100, 40), Colour(255, 128, 0), Line(0, 40, 100, 10, 1),
          Colour(0, 255, 0), Line(10, 0, 90, 50), Arc(50, 25, 0, 270, 15, 1), Colour(0, 0, 255),
          Line(0, 25, 100, 25), Point(50, 25), Point(30, 32, 1), Line(20, 20, 80, 30)}},
        {"a wide line among narrow ones",
         {Colour(255, 0, 0), Line(0, 20, 100, 30), Width(4), Colour(0, 255, 0), Line(0, 30, 100, 20),
          Width(1), Colour(0, 0, 255), Line(50, 0, 50, 50), Line(0, 25, 100, 25)}},
        {"spline previews crossed by later lines",
         {Colour(255, 255, 255), Line(0, 25, 100, 25), Colour(255, 0, 255), Spline(10, 20),
          Colour(0, 255, 255), Line(85, 0, 95, 50), Colour(255, 255, 0), Spline(20, 15), Colour(0, 0, 255),
          Line(0, 30, 100, 28), Arc(35, 25, 0, 360, 12), Colour(255, 128, 0), Spline(-30, 10, 1),
          Line(5, 0, 25, 50), Point(15, 22)},
         true},
    };
}

// 200 x 100 pixels showing x -50.2 .. 150.2 and y -25.1 .. 75.1.
class DrawOrderTest : public DrawTest {
protected:
    void SetUp() override {
        Open(200, 100);
        draw->SetViewRange(0, 0, 100, 50);
        draw->Size(dc, 200, 100);
    }

    std::vector<std::uint8_t> Render(const Scene& scene, bool blockPerCall) {
        draw->SetNURBSParam(0.05, 0.01, 50000, scene.splinePreview ? 1 : 0, 0);
        draw->SetLineWidth(1);
        BeginFrame();
        for (const Call& call : scene.calls) {
            call(draw);
            if (blockPerCall) {
                draw->EndEntities(0);
                draw->BeginEntities(1);
            }
        }
        EndFrame();
        return surface->ReadPixels();
    }
};

TEST_F(DrawOrderTest, HeldBackLinesGiveThePictureOfCallsDrawnOneByOne) {
    for (const Scene& scene : Scenes()) {
        const std::vector<std::uint8_t> together = Render(scene, false);
        const std::vector<std::uint8_t> oneByOne = Render(scene, true);
        ASSERT_EQ(together.size(), oneByOne.size());
        std::size_t differing = 0, drawn = 0;
        for (std::size_t i = 0; i < together.size(); i += 3) {
            differing += together[i] != oneByOne[i] || together[i + 1] != oneByOne[i + 1] ||
                         together[i + 2] != oneByOne[i + 2];
            // The background has no red and little green; every scene draws in colours that have.
            drawn += oneByOne[i] > 100 || oneByOne[i + 1] > 100;
        }
        EXPECT_EQ(differing, 0u) << scene.name;
        EXPECT_GT(drawn, 300u) << scene.name;
    }
}

// A preview's points and chords alternate along the curve and overlap where they meet, so the control
// may group them by kind only where that changes no pixel: the picture must be the one of the pieces
// drawn one by one. The spline is a polyline of two straight spans, whose preview is a point and a chord
// per span; the reference draws the curve without its preview and then those pieces as points and lines.
TEST_F(DrawOrderTest, SplinePreviewGivesThePictureOfItsPiecesDrawnOneByOne) {
    const Call polyline = [](kw::IDraw* d) {
        const double flag = 8, degree = 1, knotCount = 5, controlCount = 3, fitCount = 0;
        const double knots[] = {0, 0, 0.5, 1, 1};
        const double weights[] = {1, 1, 1};
        const double cx[] = {0, 25, 50};
        const double cy[] = {0, 20, 0};
        const double cz[] = {0, 0, 0};
        d->NURBS(&flag, &degree, &knotCount, knots, weights, &controlCount, cx, cy, cz, &fitCount, nullptr,
                 nullptr, nullptr, 0, 4);
    };
    const Call pointSize = [](kw::IDraw* d) { d->SetPointSize(4); };
    const Scene withPreview{"preview", {Colour(255, 0, 255), polyline}, true};
    const Scene pieces{"pieces",
                       {Colour(255, 0, 255), polyline, pointSize, Width(3), Colour(255, 255, 255),
                        Point(0, 0), Colour(0, 250, 0), Line(0, 0, 25, 20), Colour(255, 255, 255),
                        Point(25, 20), Colour(0, 250, 0), Line(25, 20, 50, 0), Width(1)},
                       false};
    const std::vector<std::uint8_t> drawn = Render(withPreview, false);
    const std::vector<std::uint8_t> oneByOne = Render(pieces, true);
    EXPECT_EQ(drawn, oneByOne);
}

// Splines are evaluated once per scale and replayed on later frames; a spline that differs in one control
// point must still be drawn as itself.
TEST_F(DrawOrderTest, RepaintOfAChangedSplineDrawsTheNewShape) {
    auto spline = [](double bend) {
        return [=](kw::IDraw* d) {
            const double flag = 8, degree = 3, knotCount = 8, controlCount = 4, fitCount = 0;
            const double knots[] = {0, 0, 0, 0, 1, 1, 1, 1};
            const double weights[] = {1, 1, 1, 1};
            const double cx[] = {10, 20, 60, 90};
            const double cy[] = {10, bend, 45, 10};
            const double cz[] = {0, 0, 0, 0};
            d->NURBS(&flag, &degree, &knotCount, knots, weights, &controlCount, cx, cy, cz, &fitCount,
                     nullptr, nullptr, nullptr, 0, 1);
        };
    };
    const Scene first{"first", {Colour(255, 255, 0), spline(40)}, true};
    const Scene changed{"changed", {Colour(255, 255, 0), spline(45)}, true};
    const std::vector<std::uint8_t> before = Render(first, false);
    const std::vector<std::uint8_t> repainted = Render(first, false);
    const std::vector<std::uint8_t> after = Render(changed, false);
    // Other spline parameters in between make the control forget what it kept.
    draw->SetNURBSParam(0.5, 0.01, 50000, 1, 0);
    BeginFrame();
    spline(45)(draw);
    EndFrame();
    const std::vector<std::uint8_t> fresh = Render(changed, false);
    EXPECT_EQ(before, repainted);
    EXPECT_NE(before, after);
    EXPECT_EQ(after, fresh);
}

} // namespace
