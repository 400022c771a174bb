// Picking: hit records with the entity names under a small region around a window point.
#include "DrawFixture.h"

#include <vector>

namespace {

using drawtest::DrawTest;

// 200 x 100 pixels; drawing (50, 25) is window pixel (100, 50).
class DrawPickTest : public DrawTest {
protected:
    // One drawing unit is about one pixel here: window x is (x + 50.2) / 1.002, so drawing x 40,
    // 50 and 60 land near 90, 100 and 110.
    void SetUp() override {
        Open(200, 100);
        draw->SetViewRange(0, 0, 100, 50);
        draw->Size(dc, 200, 100);
    }
    // The filler differs from every count and name the tests expect, so an entry that was never
    // written cannot pass for a result.
    std::vector<std::uint32_t> buffer = std::vector<std::uint32_t>(64, 0xDEADBEEF);
};

TEST_F(DrawPickTest, LineAndOverlappingPolylineSegmentGiveOneAndTwoNames) {
    const std::vector<double> x = {0, 100}, y = {25, 25}, z = {0, 0}, bulge = {0, 0};
    ASSERT_EQ(draw->PrepareSelect(dc, 100, 50, 5, 5, static_cast<std::int32_t>(buffer.size()), buffer.data()),
              kw::S_OK);
    draw->Line(0, 25, 0, 100, 25, 0, 0, 7);
    draw->LWPolyLine(x.data(), y.data(), z.data(), bulge.data(), 0, 2, 0, 9);
    std::int32_t hits = 0;
    ASSERT_EQ(draw->GetSelected(dc, &hits), kw::S_OK);
    ASSERT_EQ(hits, 2);
    // A record is a name count, two depth values and then the names. The line's single name makes
    // its record four entries long, so the polyline's starts at 4 with its names, both 9, at 7 and
    // 8.
    EXPECT_EQ(buffer[0], 1u);
    EXPECT_EQ(buffer[3], 7u);
    EXPECT_EQ(buffer[4], 2u);
    EXPECT_EQ(buffer[7], 9u);
    EXPECT_EQ(buffer[8], 9u);
}

TEST_F(DrawPickTest, EmptyPassAndMissesGiveNoHits) {
    // Starts at a value no pass reports, so the zero below must have been written by GetSelected.
    std::int32_t hits = -7;
    draw->PrepareSelect(dc, 100, 50, 5, 5, static_cast<std::int32_t>(buffer.size()), buffer.data());
    draw->GetSelected(dc, &hits);
    EXPECT_EQ(hits, 0);
    // The region spans about 7.5 to 12.5 in window y, while the line lies at 50 and the circle
    // reaches only from about 40 to 60.
    draw->PrepareSelect(dc, 100, 10, 5, 5, static_cast<std::int32_t>(buffer.size()), buffer.data());
    draw->Line(0, 25, 0, 100, 25, 0, 0, 7);
    draw->Arc(50, 25, 0, 0, 360, 10, 0, 8);
    draw->GetSelected(dc, &hits);
    EXPECT_EQ(hits, 0);
}

TEST_F(DrawPickTest, TooSmallBufferReportsMinusOne) {
    // Even one record with a single name needs four entries, so three cannot hold the first hit.
    std::vector<std::uint32_t> tiny(3);
    draw->PrepareSelect(dc, 100, 50, 5, 5, static_cast<std::int32_t>(tiny.size()), tiny.data());
    draw->Line(0, 25, 0, 100, 25, 0, 0, 7);
    draw->Line(50, 0, 0, 50, 50, 0, 0, 8);
    std::int32_t hits = 0;
    draw->GetSelected(dc, &hits);
    EXPECT_EQ(hits, -1);
}

TEST_F(DrawPickTest, ArcSplineAndPointAreHitWhereTheyAreDrawn) {
    // A circle of radius 10 about (50, 25) passes through (60, 25): window (110, 50).
    const double flag = 8, degree = 1, knotCount = 4, knots[] = {0, 0, 1, 1}, weights[] = {1, 1};
    // Both control points have x 60, so the spline is a vertical line touching the circle at its
    // rightmost point.
    const double controlCount = 2, cx[] = {60, 60}, cy[] = {0, 50}, cz[] = {0, 0}, fitCount = 0;
    draw->PrepareSelect(dc, 110, 50, 3, 3, static_cast<std::int32_t>(buffer.size()), buffer.data());
    draw->Arc(50, 25, 0, 0, 360, 10, 0, 3);
    draw->NURBS(&flag, &degree, &knotCount, knots, weights, &controlCount, cx, cy, cz, &fitCount, nullptr,
                nullptr, nullptr, 0, 4);
    // Its centre is near window x 90, outside the region's 108.5 to 111.5, so only the arc and the
    // spline are recorded.
    draw->Point(40, 25, 0, 0, 5);
    std::int32_t hits = 0;
    draw->GetSelected(dc, &hits);
    ASSERT_EQ(hits, 2);
    EXPECT_EQ(buffer[3], 3u);
    EXPECT_EQ(buffer[7], 4u);

    // Points are clipped by their centre, so a region off the centre that still holds it records the hit.
    draw->PrepareSelect(dc, 90 + 2, 50, 5, 5, static_cast<std::int32_t>(buffer.size()), buffer.data());
    draw->Point(40, 25, 0, 0, 5);
    draw->GetSelected(dc, &hits);
    ASSERT_EQ(hits, 1);
    EXPECT_EQ(buffer[3], 5u);
    // This region starts at 92.5, past the centre near 90.
    draw->PrepareSelect(dc, 90 + 4, 50, 3, 3, static_cast<std::int32_t>(buffer.size()), buffer.data());
    draw->Point(40, 25, 0, 0, 5);
    draw->GetSelected(dc, &hits);
    EXPECT_EQ(hits, 0);
}

TEST_F(DrawPickTest, PickPassLeavesTheViewAsItWas) {
    double before[6], after[6];
    draw->GetViewPosition(&before[0], &before[1], &before[2], &before[3], &before[4], &before[5]);
    draw->PrepareSelect(dc, 100, 50, 5, 5, static_cast<std::int32_t>(buffer.size()), buffer.data());
    draw->Line(0, 25, 0, 100, 25, 0, 1, 7);
    std::int32_t hits = 0;
    draw->GetSelected(dc, &hits);
    draw->GetViewPosition(&after[0], &after[1], &after[2], &after[3], &after[4], &after[5]);
    // Compared exactly, so the view must come back without even a rounding difference.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(before[i], after[i]);
    // A frame after the pass still draws into the whole window.
    BeginFrame();
    draw->SetLineColor(255, 255, 255);
    // Lies at row 74 from the top and is sampled at column 5, far outside the picked region, so a
    // projection still narrowed to that region would not show it.
    draw->Line(-50, 0, 0, 150, 0, 0, 0, 1);
    EndFrame();
    int white = 0;
    for (int y = 70; y <= 80; ++y)
        white += PixelAt(5, y) == drawtest::Rgb{255, 255, 255};
    EXPECT_EQ(white, 1);
}

} // namespace
