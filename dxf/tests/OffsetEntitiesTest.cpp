// OFFSET on a drawing: parallel copies of lines, arcs, circles, ellipses and splines on the side of
// the pick point, cutter paths of polylines, and what the history-new list holds afterwards.
#include "kw/OffsetEntities.h"
#include "EditTestDrawing.h"
#include "kwtest/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace {

using namespace dxf_text;
using namespace edit_test;

std::string Number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string Circle(double x, double y, double radius) {
    return "  0\nCIRCLE\n  8\n0\n 62\n3\n 10\n" + Number(x) + "\n 20\n" + Number(y) + "\n 30\n0.0\n 40\n" +
           Number(radius) + "\n";
}

std::string Arc(double x, double y, double radius, double start, double end) {
    return "  0\nARC\n  8\n0\n 10\n" + Number(x) + "\n 20\n" + Number(y) + "\n 30\n0.0\n 40\n" +
           Number(radius) + "\n 50\n" + Number(start) + "\n 51\n" + Number(end) + "\n";
}

std::string Ellipse(double majorX, double majorY, double ratio) {
    return "  0\nELLIPSE\n  8\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 11\n" + Number(majorX) + "\n 21\n" +
           Number(majorY) + "\n 31\n0.0\n 40\n" + Number(ratio) + "\n 41\n0.0\n 42\n" +
           Number(2 * 3.141592653589793) + "\n";
}

struct Offsetting {
    EditDrawing drawing;
    int result = 0;

    Offsetting(const std::string& entities, double distance, double pickX, double pickY) {
        EXPECT_EQ(drawing.OpenText(EntitiesSection(entities)), 0);
        drawing.SelectAll();
        result = drawing.ModifyOffset(distance, pickX, pickY, 0, 0, 0, nullptr, 0);
    }
    // The entities the offset appended (after the sources).
    std::vector<Values> Created(std::size_t sources) {
        std::vector<Values> all = edit_test::QueryEntities(drawing);
        return std::vector<Values>(all.begin() + static_cast<long>(std::min(sources, all.size())), all.end());
    }
};

TEST(OffsetEntities, LineMovesToThePickSide) {
    Offsetting below(Line(0, 0, 10, 0), 2.0, 5.0, -3.0);
    EXPECT_EQ(below.result, 0);
    auto created = below.Created(1);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].type, 1u);
    EXPECT_DOUBLE_EQ(created[0].a[0][0], 0.0);
    EXPECT_DOUBLE_EQ(created[0].a[1][0], -2.0);
    EXPECT_DOUBLE_EQ(created[0].a[3][0], 10.0);
    EXPECT_DOUBLE_EQ(created[0].a[4][0], -2.0);
    Offsetting above(Line(0, 0, 10, 0), 2.0, 5.0, 3.0);
    created = above.Created(1);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_DOUBLE_EQ(created[0].a[1][0], 2.0);
    EXPECT_DOUBLE_EQ(created[0].a[4][0], 2.0);
}

TEST(OffsetEntities, CircleGrowsOutsideAndShrinksInside) {
    struct Case {
        double pickX, distance, radius;
    };
    for (const Case& c : {Case{20, 2, 12}, Case{1, 2, 8}}) {
        Offsetting offset(Circle(0, 0, 10), c.distance, c.pickX, 0.0);
        auto created = offset.Created(1);
        ASSERT_EQ(created.size(), 1u);
        EXPECT_EQ(created[0].type, 3u);
        EXPECT_DOUBLE_EQ(created[0].a[6][0], c.radius);
        EXPECT_EQ(created[0].color, 3u);
        EXPECT_EQ(offset.drawing.HistoryNewIds(), std::vector<unsigned long>{created[0].id});
    }
}

TEST(OffsetEntities, InwardByTheRadiusOrMoreCreatesNothing) {
    Offsetting circle(Circle(0, 0, 10), 10.0, 1.0, 0.0);
    EXPECT_EQ(circle.result, 0);
    EXPECT_TRUE(circle.Created(1).empty());
    Offsetting arc(Arc(0, 0, 5, 0, 90), 7.0, 1.0, 1.0);
    EXPECT_TRUE(arc.Created(1).empty());
    Offsetting ellipse(Ellipse(10, 0, 0.5), 5.0, 1.0, 0.0);
    EXPECT_TRUE(ellipse.Created(1).empty());
}

TEST(OffsetEntities, ArcIsTestedAsAFullCircle) {
    // The pick point lies beyond the arc's end but outside its circle: outward.
    Offsetting offset(Arc(0, 0, 10, 0, 90), 2.0, -20.0, -1.0);
    auto created = offset.Created(1);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].type, 2u);
    EXPECT_DOUBLE_EQ(created[0].a[6][0], 12.0);
    EXPECT_DOUBLE_EQ(created[0].a[3][0], 0.0);
    EXPECT_DOUBLE_EQ(created[0].a[4][0], 90.0);
}

TEST(OffsetEntities, EllipseKeepsItsAxisAndGrowsBothRadii) {
    Offsetting offset(Ellipse(10, 0, 0.5), 1.0, 30.0, 0.0);
    auto created = offset.Created(1);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].type, 5u);
    EXPECT_NEAR(created[0].a[3][0], 11.0, 1e-7);
    EXPECT_NEAR(created[0].a[4][0], 0.0, 1e-7);
    EXPECT_NEAR(created[0].a[6][0], 6.0 / 11.0, 1e-7);
}

// Every copy one call makes is in history-new, so that an undo built from the lists takes all of them
// away (an earlier copy left out of the list would stay in the drawing after the undo).
TEST(OffsetEntities, HistoryNewHoldsEveryCopyOfTheCall) {
    Offsetting offset(Line(0, 0, 10, 0) + Circle(30, 0, 2) +
                          LWPolyLine({{50, 0, 0}, {60, 0, 0}, {60, 10, 0}, {50, 10, 0}}, 1) +
                          Line(0, 5, 10, 5),
                      1.0, 5.0, 20.0);
    auto created = offset.Created(4);
    ASSERT_EQ(created.size(), 4u);
    std::vector<unsigned long> ids;
    for (const Values& entity : created)
        ids.push_back(entity.id);
    EXPECT_EQ(offset.drawing.HistoryNewIds(), ids);
    EXPECT_TRUE(offset.drawing.HistoryOldIds().empty());
}

// A copy is made on its source's layer in its source's colour, whatever its kind; a source that names
// no layer gives copies on layer "0" (an empty layer name is refused by other programs).
TEST(OffsetEntities, CopiesTakeTheLayerAndColourOfTheirSource) {
    const std::string walls = Groups({{8, "WALLS"}, {62, "5"}});
    auto onWalls = [&](std::string entity) {
        const std::size_t layer = entity.find("  8\n");
        return entity.replace(layer, entity.find('\n', layer + 4) + 1 - layer, walls);
    };
    const std::vector<double> knots = {0, 0, 0, 0, 1, 1, 1, 1};
    const std::string sources[] = {
        onWalls(Line(0, 0, 10, 0)),
        onWalls(Circle(30, 0, 2)),
        onWalls(Arc(50, 0, 2, 0, 90)),
        onWalls(Ellipse(10, 0, 0.5)),
        onWalls(Spline(3, knots, {{0, 20}, {10, 20}, {20, 20}, {30, 20}})),
        onWalls(LWPolyLine({{50, 10, 0}, {60, 10, 0}, {60, 20, 0}}, 0)),
    };
    for (const std::string& source : sources) {
        Offsetting offset(source, 1.0, 5.0, 100.0);
        auto created = offset.Created(1);
        ASSERT_EQ(created.size(), 1u) << source;
        EXPECT_EQ(created[0].layer, "WALLS") << source;
        EXPECT_EQ(created[0].color, 5u) << source;
    }
    Offsetting noLayer(Groups({{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "10"}, {21, "0"}}), 1.0, 5.0, 3.0);
    auto created = noLayer.Created(1);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].layer, "0");
    // A source without a colour group is ByLayer, and so is its copy: the saved copy has no colour group
    // either (62 0 would make it ByBlock, drawn in another colour by every other program).
    const std::filesystem::path saved = kwtest::FreshTestDirectory() / "saved.dxf";
    ASSERT_EQ(noLayer.drawing.Save(saved.string().c_str()), 0);
    const std::string text = kwtest::ReadFile(saved);
    const std::size_t copy = text.find("LINE", text.find("LINE") + 4);
    ASSERT_NE(copy, std::string::npos);
    EXPECT_EQ(text.find(" 62", copy), std::string::npos) << text.substr(copy);
}

TEST(OffsetEntities, ResultsAndKindsThatStopTheWalk) {
    Offsetting zero(Line(0, 0, 10, 0), 0.0, 5.0, 3.0);
    EXPECT_EQ(zero.result, -1);
    EXPECT_TRUE(zero.Created(1).empty());
    // The LINE before the POINT is offset, then the POINT ends the walk.
    Offsetting point(Line(0, 0, 10, 0) + Point(3, 3) + Line(0, 5, 10, 5), 1.0, 5.0, 20.0);
    EXPECT_EQ(point.result, -1);
    EXPECT_EQ(point.Created(3).size(), 1u);
}

TEST(OffsetEntities, SquarePolylineGivesItsCutterPathInHistoryNew) {
    Offsetting offset(LWPolyLine({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, 1), 1.0, 20.0, 5.0);
    EXPECT_EQ(offset.result, 0);
    auto created = offset.Created(1);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].type, 6u);
    ASSERT_EQ(created[0].count, 4u);
    const double expected[4][2] = {{-1, -1}, {11, -1}, {11, 11}, {-1, 11}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(created[0].a[0][i], expected[i][0], 1e-7);
        EXPECT_NEAR(created[0].a[1][i], expected[i][1], 1e-7);
    }
    EXPECT_EQ(created[0].a[4][0], 1.0);
    EXPECT_EQ(offset.drawing.HistoryNewIds(), std::vector<unsigned long>{created[0].id});
}

TEST(OffsetEntities, SplineControlPolygonMovesToThePickSide) {
    const std::vector<double> knots = {0, 0, 0, 0, 1, 1, 1, 1};
    Offsetting offset(Spline(3, knots, {{0, 0}, {10, 0}, {20, 0}, {30, 0}}), 2.0, 15.0, -3.0);
    auto created = offset.Created(1);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].type, 8u);
    ASSERT_EQ(created[0].a[5][0], 4.0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(created[0].a[6][i], 10.0 * i, 1e-7);
        EXPECT_NEAR(created[0].a[7][i], -2.0, 1e-7);
    }
    EXPECT_EQ(created[0].a[9][0], 0.0);
}

TEST(OffsetEntities, SplineWithACornerIsMitred) {
    const std::vector<double> knots = {0, 0, 0, 1, 2, 2, 2};
    // An L-shaped control polygon, offset to the outside of its corner.
    Offsetting offset(Spline(2, knots, {{0, 0}, {10, 0}, {10, 5}, {10, 10}}), 1.0, 5.0, -5.0);
    auto created = offset.Created(1);
    ASSERT_EQ(created.size(), 1u);
    const double expected[4][2] = {{0, -1}, {11, -1}, {11, 5}, {11, 10}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(created[0].a[6][i], expected[i][0], 1e-7) << i;
        EXPECT_NEAR(created[0].a[7][i], expected[i][1], 1e-7) << i;
    }
}

TEST(OffsetSplineGeometry, TruncationKeepsLargeCoordinates) {
    EXPECT_DOUBLE_EQ(kw::offset::TruncateToStep(1.23456789, 10000), 1.2345);
    EXPECT_DOUBLE_EQ(kw::offset::TruncateToStep(-1.23456789, 10000), -1.2345);
    // Beyond 214748.3647 a 32-bit step count would wrap.
    EXPECT_NEAR(kw::offset::TruncateToStep(300000.123456, 10000), 300000.1234, 1e-9);
    EXPECT_DOUBLE_EQ(kw::offset::TruncateToStep(1e300, 10000), 1e300);
}

TEST(OffsetSplineGeometry, GridFollowsTheDistance) {
    EXPECT_DOUBLE_EQ(kw::offset::GetSplineGrid(5), 0.1);
    EXPECT_DOUBLE_EQ(kw::offset::GetSplineGrid(50), 1.0);
    EXPECT_DOUBLE_EQ(kw::offset::GetSplineGrid(0.5), 0.1);
}

TEST(OffsetSplineGeometry, CrossPositionOfParallelLinesIsTheSecondStart) {
    double x = 0, y = 0, s = 0, t1 = 0, t2 = 0;
    kw::offset::GetCrossPosition(x, y, s, t1, t2, 0, 0, 10, 0, 3, 1, 8, 1);
    EXPECT_EQ(x, 3.0);
    EXPECT_EQ(y, 1.0);
    EXPECT_EQ(t1, 1.0);
    EXPECT_EQ(t2, 0.0);
    kw::offset::GetCrossPosition(x, y, s, t1, t2, 0, 0, 10, 0, 5, -5, 5, 5);
    EXPECT_DOUBLE_EQ(x, 5.0);
    EXPECT_DOUBLE_EQ(t1, 0.5);
    EXPECT_DOUBLE_EQ(t2, 0.5);
}

TEST(OffsetSplineGeometry, CleanUpMergesCutsLoopsAndFlattensSpikes) {
    std::vector<double> x = {0, 0.05, 5, 10};
    std::vector<double> y = {0, 0, 0, 0};
    std::vector<double> z(4, 0);
    kw::offset::Modify_Neighbor(4, x.data(), y.data(), z.data(), 0.1);
    EXPECT_EQ(x[1], 0.0);
    // A polygon whose third edge crosses its first: the loop between them is cut at the crossing.
    std::vector<double> lx = {0, 10, 10, 5, 5, 5};
    std::vector<double> ly = {0, 0, 5, 5, -5, -10};
    std::vector<double> lz(6, 0);
    kw::offset::Modify_Cross(6, lx.data(), ly.data(), lz.data());
    EXPECT_EQ(lx[1], 5.0);
    EXPECT_EQ(ly[1], 0.0);
    EXPECT_EQ(lx[3], 5.0);
    EXPECT_EQ(ly[3], 0.0);
    // Two turns of about 175 degrees in a row: the vertex between them joins the point before it.
    std::vector<double> sx = {0, 10, 20, 10, 30};
    std::vector<double> sy = {0, 0, 0, 0.9, 1.0};
    std::vector<double> sz(5, 0);
    kw::offset::Modify_Acute(5, sx.data(), sy.data(), sz.data(), 170.0);
    EXPECT_EQ(sx[3], 20.0);
    EXPECT_EQ(sy[3], 0.0);
    EXPECT_EQ(sx[2], 20.0);
}

} // namespace

namespace {

TEST(OffsetSplineGeometry, ClosedControlPolygonIsJoinedAtItsStart) {
    std::vector<double> x = {0, 10, 10, 0, 0};
    std::vector<double> y = {0, 0, 10, 10, 0};
    kw::offset::OffsetControlPolygon(x, y, 1.0, 0.1, true);
    const double expected[5][2] = {{-1, -1}, {11, -1}, {11, 11}, {-1, 11}, {-1, -1}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(x[i], expected[i][0], 1e-12) << i;
        EXPECT_NEAR(y[i], expected[i][1], 1e-12) << i;
    }
}

TEST(OffsetSplineGeometry, PointsCloserThanTheGridFollowTheirNeighbour) {
    // The second point lies within the grid of the first: the first edge runs to the third point and
    // the points before it share the offset start.
    std::vector<double> x = {0, 0.05, 10, 20};
    std::vector<double> y = {0, 0, 0, 0};
    kw::offset::OffsetControlPolygon(x, y, -1.0, 0.1, false);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(y[i], 1.0, 1e-12) << i;
    EXPECT_EQ(x[1], 0.0);
    EXPECT_EQ(x[3], 20.0);
}

// Random control polygons: the offset ends, keeps the count and gives finite points.
TEST(OffsetSplineGeometry, RandomPolygonsGiveFinitePoints) {
    std::srand(7);
    for (int round = 0; round < 500; ++round) {
        const int count = 2 + round % 30;
        std::vector<double> x(count), y(count), z(count, 0.0);
        for (int i = 0; i < count; ++i) {
            x[i] = std::rand() % 2000 / 100.0;
            y[i] = std::rand() % 2000 / 100.0;
            if (i > 0 && std::rand() % 5 == 0) {
                x[i] = x[i - 1];
                y[i] = y[i - 1];
            }
        }
        const bool closed = round % 3 == 0;
        if (closed) {
            x.back() = x.front();
            y.back() = y.front();
        }
        const auto n = static_cast<unsigned int>(count);
        kw::offset::Modify_Neighbor(n, x.data(), y.data(), z.data(), 0.1);
        kw::offset::Modify_Cross(n, x.data(), y.data(), z.data());
        kw::offset::Modify_Acute(n, x.data(), y.data(), z.data(), 170.0);
        kw::offset::OffsetControlPolygon(x, y, round % 2 == 0 ? 1.5 : -0.7, 0.1, closed);
        ASSERT_EQ(x.size(), static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            EXPECT_TRUE(std::isfinite(x[i]));
            EXPECT_TRUE(std::isfinite(y[i]));
        }
    }
}

} // namespace
