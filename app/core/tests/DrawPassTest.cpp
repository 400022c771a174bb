// The view's drawing pass on an offscreen surface: the first fit, block members drawn where they are
// inserted with the INSERT's identifier, culling, and picking through the spatial index giving the
// same hits as a pass over every entity.
#include "quadrel/DrawPass.h"
#include "quadrel/QuadrelDoc.h"

#include "KwDraw.h"
#include "KwDxf.h"
#include "kw/OffscreenSurface.h"
#include "kw/RendererLeaks.h"
#include "kwtest/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

KW_IGNORE_RENDERER_LEAKS()

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;

std::string Pairs(std::initializer_list<std::pair<int, const char*>> pairs) {
    std::string text;
    for (const auto& [code, value] : pairs)
        text += std::to_string(code) + "\n" + value + "\n";
    return text;
}

// A LINE of colour 1 from (0, 0) to (100, 0) and an INSERT at (10, 20) of a block holding a LINE from
// (0, 0) to (1, 0), as a drawing without HEADER writes them.
std::string SmallDrawingBody() {
    return Pairs({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"},  {8, "0"},       {2, "B1"},       {70, "0"},
                  {10, "0"},      {20, "0"},     {30, "0"},     {3, "B1"},      {0, "LINE"},     {8, "0"},
                  {10, "0"},      {20, "0"},     {30, "0"},     {11, "1"},      {21, "0"},       {31, "0"},
                  {0, "ENDBLK"},  {8, "0"},      {0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"},
                  {8, "0"},       {62, "1"},     {10, "0"},     {20, "0"},      {30, "0"},       {11, "100"},
                  {21, "0"},      {31, "0"},     {0, "INSERT"}, {8, "0"},       {2, "B1"},       {10, "10"},
                  {20, "20"},     {30, "0"},     {0, "ENDSEC"}, {0, "EOF"}});
}

// The same with a HEADER whose extents are the 1e+20 placeholders many programs write (or others).
std::string SmallDrawing(const char* extMin = "1e+20", const char* extMax = "-1e+20") {
    return Pairs({{0, "SECTION"},
                  {2, "HEADER"},
                  {9, "$EXTMIN"},
                  {10, extMin},
                  {20, extMin},
                  {30, "0"},
                  {9, "$EXTMAX"},
                  {10, extMax},
                  {20, extMax},
                  {30, "0"},
                  {0, "ENDSEC"}}) +
           SmallDrawingBody();
}

class DrawPassTest : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("QUADREL_REGISTRY", KW_REGISTRY_FILE, 1); }
    void TearDown() override { view_.OnDestroy(); }
    void Open(const std::string& path) {
        std::string message;
        ASSERT_TRUE(document_.OnOpenDocument(path, &message)) << message;
        ASSERT_TRUE(view_.OnCreate(surface_.Handle()));
        view_.SetDocument(&document_);
        view_.OnSize(kWidth, kHeight);
        view_.FitView();
    }
    void OpenText(const std::string& text) { Open(kwtest::WriteScratchFile(text, "drawing.dxf").string()); }
    // The window pixel (from the top left) of a drawing point.
    std::pair<int, int> WindowPoint(double x, double y) {
        double v[6];
        view_.Control()->GetViewPosition(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
        return {static_cast<int>((x - v[0]) / v[2]), static_cast<int>((v[4] - y) / v[5])};
    }
    void ExpectVisible(double x0, double y0, double x1, double y1) {
        double v[6];
        view_.Control()->GetDrawSize(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
        EXPECT_LE(v[0], x0);
        EXPECT_LE(v[1], y0);
        EXPECT_GE(v[3], x1);
        EXPECT_GE(v[4], y1);
        // Fitted, not the initial ±300 or the fallback ±1000.
        EXPECT_LT(v[3] - v[0], 300.0);
    }

    kw::OffscreenSurface surface_{kWidth, kHeight};
    quadrel::CQuadrelDoc document_;
    quadrel::DrawingView view_;
};

TEST_F(DrawPassTest, PlaceholderHeaderExtentsFallBackToTheComputedFit) {
    OpenText(SmallDrawing());
    ASSERT_TRUE(view_.FitValid());
    ExpectVisible(0, 0, 100, 20);
}

TEST_F(DrawPassTest, SinglePointHeaderExtentsFallBackToTheComputedFit) {
    OpenText(SmallDrawing("5", "5"));
    ExpectVisible(0, 0, 100, 20);
}

TEST_F(DrawPassTest, RealHeaderExtentsAreTheFittedRange) {
    OpenText(SmallDrawing("-50", "150"));
    double v[6];
    view_.Control()->GetDrawSize(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    EXPECT_NEAR(v[1], -50.2, 1e-6);
    EXPECT_NEAR(v[4], 150.2, 1e-6);
}

TEST_F(DrawPassTest, LineIsDrawnInItsColour) {
    OpenText(SmallDrawing());
    ASSERT_TRUE(view_.DrawPass());
    const auto [x, y] = WindowPoint(50, 0);
    int red = 0;
    for (int dy = -2; dy <= 2; ++dy)
        red += surface_.Pixel(x, y + dy) == std::array<std::uint8_t, 3>{255, 0, 0};
    EXPECT_EQ(red, 1);
}

// ByBlock members in the INSERT's colour, ByLayer members on layer 0 in the colour of the INSERT's
// layer, a layer that is off in its colour's absolute value, each from the LAYER table.
TEST_F(DrawPassTest, ColoursComeFromTheLayerTableAndThePlacingInsert) {
    auto line = [](const char* layer, const char* colour, const char* y) {
        return Pairs({{0, "LINE"},
                      {100, "AcDbEntity"},
                      {8, layer},
                      {62, colour},
                      {100, "AcDbLine"},
                      {10, "0"},
                      {20, y},
                      {30, "0"},
                      {11, "100"},
                      {21, y},
                      {31, "0"}});
    };
    auto layer = [](const char* name, const char* colour) {
        return Pairs({{0, "LAYER"},
                      {100, "AcDbSymbolTableRecord"},
                      {100, "AcDbLayerTableRecord"},
                      {2, name},
                      {70, "0"},
                      {62, colour},
                      {6, "CONTINUOUS"}});
    };
    OpenText(Pairs({{0, "SECTION"},
                    {2, "HEADER"},
                    {9, "$ACADVER"},
                    {1, "AC1015"},
                    {0, "ENDSEC"},
                    {0, "SECTION"},
                    {2, "TABLES"},
                    {0, "TABLE"},
                    {2, "LAYER"},
                    {70, "3"}}) +
             layer("0", "7") + layer("Green", "3") + layer("Off", "-5") +
             Pairs({{0, "ENDTAB"},
                    {0, "ENDSEC"},
                    {0, "SECTION"},
                    {2, "BLOCKS"},
                    {0, "BLOCK"},
                    {8, "0"},
                    {2, "B1"},
                    {70, "0"},
                    {10, "0"},
                    {20, "0"},
                    {30, "0"},
                    {3, "B1"}}) +
             line("0", "0", "0") + line("0", "256", "50") +
             Pairs({{0, "ENDBLK"},
                    {8, "0"},
                    {0, "ENDSEC"},
                    {0, "SECTION"},
                    {2, "ENTITIES"},
                    {0, "INSERT"},
                    {100, "AcDbEntity"},
                    {8, "Green"},
                    {62, "1"},
                    {100, "AcDbBlockReference"},
                    {2, "B1"},
                    {10, "0"},
                    {20, "0"},
                    {30, "0"}}) +
             line("Off", "256", "25") + Pairs({{0, "ENDSEC"}, {0, "EOF"}}));
    ASSERT_TRUE(view_.DrawPass());
    auto drawnIn = [this](double x, double y, std::array<std::uint8_t, 3> colour) {
        const auto [column, row] = WindowPoint(x, y);
        for (int dy = -2; dy <= 2; ++dy)
            if (surface_.Pixel(column, row + dy) == colour)
                return true;
        return false;
    };
    EXPECT_TRUE(drawnIn(50, 0, {255, 0, 0}));
    EXPECT_TRUE(drawnIn(50, 50, {0, 255, 0}));
    EXPECT_TRUE(drawnIn(50, 25, {0, 0, 255}));
}

TEST_F(DrawPassTest, BlockMemberIsDrawnAtTheInsertionPointWithTheInsertIdentifier) {
    OpenText(SmallDrawingBody());
    const auto [x, y] = WindowPoint(10.5, 20);
    EXPECT_EQ(view_.PickEntities(x, y, 5, false), (std::vector<unsigned long>{2}));
    EXPECT_EQ(view_.PickEntities(x, y, 5, true), (std::vector<unsigned long>{2}));
    const auto [lineX, lineY] = WindowPoint(60, 0);
    EXPECT_EQ(view_.PickEntities(lineX, lineY, 5, true), (std::vector<unsigned long>{1}));
    const auto [emptyX, emptyY] = WindowPoint(60, 10);
    EXPECT_TRUE(view_.PickEntities(emptyX, emptyY, 5, true).empty());
}

// A circle of extrusion -Z is drawn where it lies in the world (its object coordinates mirrored in X),
// and a member of a scaled, turned block reference is drawn and picked where the reference puts it.
TEST_F(DrawPassTest, ExtrudedCircleAndPlacedBlockMemberAreDrawnWhereTheyLie) {
    OpenText(
        Pairs({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"},  {8, "0"},       {2, "B1"},       {70, "0"},
               {10, "0"},      {20, "0"},     {30, "0"},     {3, "B1"},      {0, "LINE"},     {8, "0"},
               {10, "0"},      {20, "0"},     {30, "0"},     {11, "1"},      {21, "0"},       {31, "0"},
               {0, "ENDBLK"},  {8, "0"},      {0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"},
               {8, "0"},       {62, "1"},     {10, "0"},     {20, "0"},      {30, "0"},       {11, "100"},
               {21, "0"},      {31, "0"},     {0, "CIRCLE"}, {8, "0"},       {62, "1"},       {10, "-50"},
               {20, "20"},     {30, "0"},     {40, "10"},    {210, "0"},     {220, "0"},      {230, "-1"},
               {0, "INSERT"},  {8, "0"},      {2, "B1"},     {10, "10"},     {20, "20"},      {30, "0"},
               {41, "30"},     {42, "30"},    {50, "90"},    {0, "ENDSEC"},  {0, "EOF"}}));
    ExpectVisible(0, 0, 100, 50);
    ASSERT_TRUE(view_.DrawPass());
    auto redNear = [&](double x, double y) {
        const auto [column, row] = WindowPoint(x, y);
        int red = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                red += surface_.Pixel(column + dx, row + dy) == std::array<std::uint8_t, 3>{255, 0, 0};
        return red > 0;
    };
    EXPECT_TRUE(redNear(50, 30)); // the circle's top about its world centre (50, 20)
    EXPECT_TRUE(redNear(60, 20));
    EXPECT_FALSE(redNear(50, 20));
    // The member line from (0, 0) to (1, 0), thirty times as long and turned: from (10, 20) to (10, 50).
    const auto [x, y] = WindowPoint(10, 45);
    EXPECT_EQ(view_.PickEntities(x, y, 5, true), (std::vector<unsigned long>{3}));
}

TEST_F(DrawPassTest, ZoomedInALineCrossingTheWindowIsStillDrawn) {
    OpenText(SmallDrawing());
    // Zoom about the middle of the long line until its ends and the insert are outside the window.
    const auto [x, y] = WindowPoint(50, 0);
    for (int step = 0; step < 4; ++step)
        view_.Control()->SetMouseWheel(view_.DeviceContext(), 120, x, y, 0.5);
    ASSERT_TRUE(view_.DrawPass());
    int red = 0;
    for (int row = 0; row < kHeight; ++row)
        red += surface_.Pixel(5, row) == std::array<std::uint8_t, 3>{255, 0, 0};
    EXPECT_EQ(red, 1);
    const auto [insertX, insertY] = WindowPoint(10.5, 20);
    EXPECT_TRUE(insertX < 0 || insertY < 0);
}

TEST_F(DrawPassTest, CoordinatesBeyondThirtyTwoBitThousandthsStillCull) {
    // Far out, thousandths of a unit leave the 32-bit range: the culling rectangle must not overflow.
    OpenText(Pairs({{0, "SECTION"},   {2, "ENTITIES"},  {0, "LINE"}, {8, "0"},         {62, "1"},
                    {10, "-3000000"}, {20, "0"},        {30, "0"},   {11, "3000000"},  {21, "0"},
                    {31, "0"},        {0, "LINE"},      {8, "0"},    {10, "-3000000"}, {20, "10"},
                    {30, "0"},        {11, "-2999990"}, {21, "10"},  {31, "0"},        {0, "ENDSEC"},
                    {0, "EOF"}}));
    const auto [x, y] = WindowPoint(-2999995, 5);
    for (int step = 0; step < 12; ++step)
        view_.Control()->SetMouseWheel(view_.DeviceContext(), 120, x, y, 0.5);
    EXPECT_TRUE(view_.DrawPass());
    const auto [lineX, lineY] = WindowPoint(-2999995, 10);
    EXPECT_EQ(view_.PickEntities(lineX, lineY, 5, true), (std::vector<unsigned long>{2}));
}

TEST_F(DrawPassTest, SplineThatAnswersNoValuesDrawsNothingOfTheEntityBefore) {
    // A spline that states no knots and no control points (its groups after that kept, not counted)
    // answers no values; the pass must not draw its control polygon and grips from what the polyline
    // before it left in the buffers.
    std::string text = Pairs({{0, "SECTION"},
                              {2, "ENTITIES"},
                              {0, "LWPOLYLINE"},
                              {8, "0"},
                              {90, "3"},
                              {70, "0"},
                              {10, "-50"},
                              {20, "-50"},
                              {10, "50"},
                              {20, "-50"},
                              {10, "50"},
                              {20, "50"},
                              {0, "SPLINE"},
                              {8, "0"},
                              {70, "8"},
                              {71, "3"},
                              {72, "0"},
                              {73, "0"}});
    for (const char* knot : {"0", "0", "0", "0", "1", "1", "1", "1"})
        text += Pairs({{40, knot}});
    for (const char* x : {"-40", "-10", "10", "40"})
        text += Pairs({{10, x}, {20, "30"}, {30, "0"}});
    OpenText(text + Pairs({{0, "ENDSEC"}, {0, "EOF"}}));
    ASSERT_TRUE(view_.DrawPass());
    const auto unselected = surface_.ReadPixels();
    document_.Drawing().SetDataSelected(2);
    ASSERT_TRUE(view_.DrawPass());
    EXPECT_TRUE(surface_.ReadPixels() == unselected);
}

// A walk over many entities runs beside the drawing thread and hands its requests over in chunks; a
// drawing of many chunks (lines, arcs, polylines with bulges, block references, in changing colours)
// must come out in walk order: every entity hit, by ascending identifier (a polyline once per segment),
// over the whole window and through the index, also when only some are walked.
TEST_F(DrawPassTest, WalkOnItsOwnThreadDrawsInWalkOrder) {
    std::string text = SmallDrawingBody();
    text.erase(text.rfind("0\nENDSEC\n"));
    for (int i = 0; i < 3000; ++i) {
        const std::string x = std::to_string(i % 60), y = std::to_string(i / 60),
                          colour = std::to_string(1 + i % 7);
        const std::string x1 = std::to_string(i % 60 + 0.5);
        switch (i % 4) {
        case 0:
            text += Pairs({{0, "LINE"},
                           {8, "0"},
                           {62, colour.c_str()},
                           {10, x.c_str()},
                           {20, y.c_str()},
                           {11, x1.c_str()},
                           {21, y.c_str()}});
            break;
        case 1:
            text += Pairs({{0, "ARC"},
                           {8, "0"},
                           {10, x.c_str()},
                           {20, y.c_str()},
                           {40, "0.3"},
                           {50, "10"},
                           {51, "200"}});
            break;
        case 2:
            text += Pairs({{0, "LWPOLYLINE"},
                           {8, "0"},
                           {62, colour.c_str()},
                           {90, "3"},
                           {70, "1"},
                           {10, x.c_str()},
                           {20, y.c_str()},
                           {42, "0.5"},
                           {10, x1.c_str()},
                           {20, y.c_str()},
                           {10, x1.c_str()},
                           {20, (y + ".4").c_str()}});
            break;
        default:
            text += Pairs({{0, "INSERT"}, {8, "0"}, {2, "B1"}, {10, x.c_str()}, {20, y.c_str()}});
            break;
        }
    }
    OpenText(text + Pairs({{0, "ENDSEC"}, {0, "EOF"}}));
    for (bool withIndex : {false, true}) {
        const auto hits = view_.PickEntities(kWidth / 2, kHeight / 2, 2 * kWidth, withIndex);
        EXPECT_TRUE(std::is_sorted(hits.begin(), hits.end()));
        EXPECT_EQ(std::set<unsigned long>(hits.begin(), hits.end()).size(), 3002u);
    }
    // The lower half of the window: some hundreds of entities walked through the index.
    const auto indexed = view_.PickEntities(kWidth / 2, kHeight * 3 / 4, kWidth, true);
    EXPECT_GT(indexed.size(), 256u);
    EXPECT_EQ(indexed, view_.PickEntities(kWidth / 2, kHeight * 3 / 4, kWidth, false));
    EXPECT_TRUE(std::is_sorted(indexed.begin(), indexed.end()));
    ASSERT_TRUE(view_.DrawPass());
}

// Hundreds of diagonals whose boxes hold the picked point but which pass beside it, then one through
// it: the first hit is found in a later batch of candidates, and is the first of a whole pick's hits.
TEST_F(DrawPassTest, FirstPickedEntityIsTheFirstHitBehindManyNearMisses) {
    std::string text = Pairs({{0, "SECTION"}, {2, "ENTITIES"}});
    const auto line = [](double x0, double y0, double x1, double y1) {
        return Pairs({{0, "LINE"},
                      {8, "0"},
                      {10, std::to_string(x0).c_str()},
                      {20, std::to_string(y0).c_str()},
                      {11, std::to_string(x1).c_str()},
                      {21, std::to_string(y1).c_str()}});
    };
    text += line(0, 0, 1, 0) + line(1229, 1229, 1230, 1230);
    // Five or more pixels beside the point, then through it.
    for (int k = 630; k >= 30; --k)
        text += line(400, 600 + k, 600 + k, 400);
    text += line(400, 600, 600, 400);
    OpenText(text + Pairs({{0, "ENDSEC"}, {0, "EOF"}}));
    const auto [x, y] = WindowPoint(500, 500);
    const auto hits = view_.PickEntities(x, y, 3);
    ASSERT_EQ(hits, (std::vector<unsigned long>{604}));
    EXPECT_EQ(view_.PickFirstEntity(x, y, 3), 604u);
    // Beside everything: no batch hits.
    const auto [besideX, besideY] = WindowPoint(450, 450);
    EXPECT_TRUE(view_.PickEntities(besideX, besideY, 3).empty());
    EXPECT_EQ(view_.PickFirstEntity(besideX, besideY, 3), 0u);
}

class DrawPassPickTest : public DrawPassTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DrawPassPickTest, IndexedPickingHitsWhatAPassOverEveryEntityHits) {
    const auto path = std::filesystem::path(KW_CORPUS_DIR) / "dxf" / GetParam();
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "corpus missing";
    Open(path.string());
    int compared = 0, hit = 0;
    for (int y = 5; y < kHeight; y += 11)
        for (int x = 3; x < kWidth; x += 11) {
            const auto indexed = view_.PickEntities(x, y, 8, true);
            const auto all = view_.PickEntities(x, y, 8, false);
            ASSERT_EQ(indexed, all) << x << "," << y;
            ASSERT_EQ(view_.PickFirstEntity(x, y, 8), all.empty() ? 0 : all.front()) << x << "," << y;
            ++compared;
            hit += !all.empty();
        }
    EXPECT_GT(hit, 10) << "of " << compared;
}

// Lines, arcs and polylines; splines; block references.
INSTANTIATE_TEST_SUITE_P(Corpus, DrawPassPickTest,
                         ::testing::Values("dxf2gcode/Teile.dxf", "dxf2gcode/Inkscape_kreis_splines.dxf",
                                           "dxf2gcode/problem_with_arc_and_G41-G42_auto_switch.dxf"));

} // namespace
