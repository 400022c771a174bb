// The view geometry: range and size, wheel zoom, pan, zoom window, saved view positions, and the
// S_FALSE contract before the rendering context exists.
#include "DrawFixture.h"

namespace {

using drawtest::DrawTest;

struct View {
    // The order follows the arguments of GetViewPosition, so the braced lists in the tests read
    // x0, y0, unitX, x1, y1, unitY. The units are drawing units per window pixel.
    double x0, y0, unitX, x1, y1, unitY;
};

View ViewOf(kw::IDraw* draw) {
    // Zeroed first, so a call that writes nothing reads as an all-zero view.
    View v{};
    draw->GetViewPosition(&v.x0, &v.y0, &v.unitX, &v.x1, &v.y1, &v.unitY);
    return v;
}

void ExpectView(const View& actual, const View& expected) {
    EXPECT_NEAR(actual.x0, expected.x0, 1e-9);
    EXPECT_NEAR(actual.y0, expected.y0, 1e-9);
    EXPECT_NEAR(actual.x1, expected.x1, 1e-9);
    EXPECT_NEAR(actual.y1, expected.y1, 1e-9);
    // Tighter than the corners because a unit is multiplied by a pixel count: 1e-12 over 200
    // pixels is 2e-10, still within 1e-9.
    EXPECT_NEAR(actual.unitX, expected.unitX, 1e-12);
    EXPECT_NEAR(actual.unitY, expected.unitY, 1e-12);
}

class DrawViewTest : public DrawTest {
protected:
    void SetUp() override {
        Open(200, 100);
        draw->SetViewRange(0, 0, 100, 50);
        // A fatal failure here keeps the test body from running on a view that was never fitted.
        ASSERT_EQ(draw->Size(dc, 200, 100), kw::S_OK);
    }
};

TEST_F(DrawViewTest, RangeIsWidenedMadeSquareAndFittedToTheWindow) {
    // The 100 x 50 range becomes a 100.2 square about its centre (50, 25). The window is 100
    // pixels high, so a pixel is 1.002, and 200 pixels across give 200.4, from -50.2 to 150.2.
    ExpectView(ViewOf(draw), {-50.2, -25.1, 1.002, 150.2, -25.1 + 100.2, 1.002});
    double x0, y0, z0, x1, y1, z1;
    draw->GetDrawSize(&x0, &y0, &z0, &x1, &y1, &z1);
    EXPECT_NEAR(x0, -50.2, 1e-9);
    EXPECT_NEAR(y1, 75.1, 1e-9);
    EXPECT_EQ(z0, 0.0);
    EXPECT_EQ(z1, 0.0);
}

TEST_F(DrawViewTest, WindowPointsConvertFromTheTopLeftCorner) {
    double x = 0, y = 0, z = 1;
    // Pixel y counts downward from the top edge: x = -50.2 + 100 * 1.002 = 50 and y = 75.1 - 50 *
    // 1.002 = 25.
    draw->GetDrawPosition(100, 50, &x, &y, &z);
    EXPECT_NEAR(x, 50.0, 1e-9);
    EXPECT_NEAR(y, 25.0, 1e-9);
    EXPECT_EQ(z, 0.0);
}

TEST_F(DrawViewTest, ForwardWheelStepHalvesTheWindowAboutTheCursor) {
    ASSERT_EQ(draw->SetMouseWheel(dc, 120, 100, 50, 0.5), kw::S_OK);
    ExpectView(ViewOf(draw), {-0.1, -0.05, 0.501, 100.1, 50.05, 0.501});
    draw->SetMouseWheel(dc, -120, 100, 50, 0.5);
    const View back = ViewOf(draw);
    // A backward step multiplies by 1 + 0.5, so it does not undo the forward one: 200.4 shrinks to
    // 100.2, then grows to 150.3.
    EXPECT_NEAR(back.x1 - back.x0, 100.2 * 1.5, 1e-9);
    EXPECT_NEAR((back.x0 + back.x1) / 2, 50.0, 1e-9);
}

TEST_F(DrawViewTest, PanFollowsTheCursorAndSurvivesTheNextSize) {
    ASSERT_EQ(draw->SetZoomPan(dc, 10, 5), kw::S_OK);
    const View panned = ViewOf(draw);
    // Moving right by 10 pixels lowers x by 10.02, while moving down by 5 raises y by 5.01,
    // because the two y axes run opposite ways.
    ExpectView(panned, {-50.2 - 10.02, -25.1 + 5.01, 1.002, 150.2 - 10.02, 75.1 + 5.01, 1.002});
    draw->Size(dc, 200, 100);
    ExpectView(ViewOf(draw), panned);
}

TEST_F(DrawViewTest, SavedViewPositionRestoresWindowAndScales) {
    // The cursor is off centre, so the saved window cannot be mistaken for one fitted about the
    // range's centre.
    draw->SetMouseWheel(dc, 120, 30, 70, 0.5);
    const View saved = ViewOf(draw);
    draw->SetZoomPan(dc, -40, 13);
    draw->SetMouseWheel(dc, -120, 0, 0, 0.5);
    ASSERT_EQ(draw->SetViewPosition(dc, saved.x0, saved.y0, saved.unitX, saved.x1, saved.y1, saved.unitY),
              kw::S_OK);
    ExpectView(ViewOf(draw), saved);
    // A further Size must keep the restored window instead of fitting the range again.
    draw->Size(dc, 200, 100);
    ExpectView(ViewOf(draw), saved);
}

TEST_F(DrawViewTest, ZoomWindowFitsTheRectangleInTheWindowProportions) {
    // Pixels (50, 25) to (150, 75): drawing x -0.1 .. 100.1, y 0.05 .. 50.15; the wider side decides.
    ASSERT_EQ(draw->SetZoomWindow(dc, 150, 75, 50, 25), kw::S_OK);
    const View view = ViewOf(draw);
    EXPECT_NEAR(view.x1 - view.x0, 100.2, 1e-9);
    EXPECT_NEAR(view.y1 - view.y0, 50.1, 1e-9);
    EXPECT_NEAR((view.x0 + view.x1) / 2, 50.0, 1e-9);
    EXPECT_NEAR(view.unitX, 0.501, 1e-12);
}

TEST_F(DrawViewTest, ZeroHeightCountsAsOne) {
    ASSERT_EQ(draw->Size(dc, 400, 0), kw::S_OK);
    const View view = ViewOf(draw);
    // With the height taken as 1, one pixel spans the whole height of the view.
    EXPECT_NEAR(view.unitY, view.y1 - view.y0, 1e-9);
    EXPECT_NEAR(view.unitX * 400, view.x1 - view.x0, 1e-9);
}

TEST_F(DrawViewTest, PerspectiveViewKeepsThePlanWindowAndAnswersNoDrawingPoints) {
    const View plan = ViewOf(draw);
    draw->SetViewPort(3);
    ASSERT_EQ(draw->Size(dc, 200, 100), kw::S_OK);
    draw->SetMouseWheel(dc, 120, 100, 50, 0.5);
    draw->SetZoomPan(dc, 10, 10);
    ExpectView(ViewOf(draw), plan);
    // Starting from 1 shows that the zeros below were written by the call.
    double x = 1, y = 1, z = 1;
    draw->GetDrawPosition(100, 50, &x, &y, &z);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);
    EXPECT_EQ(z, 0.0);
    // Its background has fixed colours: dark blue at the top, green at the bottom.
    BeginFrame(0);
    EndFrame();
    const auto top = PixelAt(100, 0), bottom = PixelAt(100, 99);
    // Index 1 is green and index 2 is blue.
    EXPECT_GT(top[2], top[1]);
    EXPECT_GT(bottom[1], bottom[2]);
}

// Uses no fixture, since the control must not have been given a context.
TEST(DrawBeforeCreate, ContextMethodsAnswerFalseAndSettersSucceed) {
    kw::IDraw* draw = drawtest::NewControl();
    ASSERT_NE(draw, nullptr);
    kw::OffscreenSurface surface(16, 16);
    const long dc = surface.Handle();
    EXPECT_EQ(draw->Begin(dc), kw::S_FALSE);
    EXPECT_EQ(draw->Size(dc, 16, 16), kw::S_FALSE);
    EXPECT_EQ(draw->BackGround(0), kw::S_FALSE);
    EXPECT_EQ(draw->BeginEntities(0), kw::S_FALSE);
    EXPECT_EQ(draw->EndEntities(0), kw::S_FALSE);
    EXPECT_EQ(draw->End(dc), kw::S_FALSE);
    EXPECT_EQ(draw->Destroy(dc), kw::S_FALSE);
    EXPECT_EQ(draw->SetLineColor(1, 2, 3), kw::S_OK);
    EXPECT_EQ(draw->SetViewRange(0, 0, 1, 1), kw::S_OK);
    View view = ViewOf(draw);
    EXPECT_EQ(view.unitX, 0.0);
    // Nothing was drawn or swapped.
    EXPECT_EQ(surface.Pixel(8, 8), (drawtest::Rgb{0, 0, 0}));
    // A handle that names no surface cannot take a pixel format.
    EXPECT_EQ(draw->Create(0), kw::S_FALSE);
    // The failed Create must leave the control without a context.
    EXPECT_EQ(draw->Begin(dc), kw::S_FALSE);
    draw->Release();
}

} // namespace
