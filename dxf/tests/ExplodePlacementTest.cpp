// EXPLODE of block references places the members where the reference puts its block: the block's
// base point to the insertion point, scaled, rotated, mirrored, taken out of the reference's object
// coordinates (extrusion) and repeated over the cells of an array; curves the placement does not keep
// round become ellipses (or lines in drawings older than the ELLIPSE). The corpus and ezdxf decide the
// general case (cli/tests/ezdxf_explode_placed_check.py); these are the cases that show each part.
#include "EditTestDrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using edit_test::EditDrawing;
using edit_test::Values;

namespace {

constexpr double kSpline = 0.05, kLine = 0.01, kRadius = 50000;
constexpr double kClose = 1e-6;

std::string Arc(double x, double y, double radius, double start, double end) {
    return dxf_text::Groups({{0, "ARC"},
                             {8, "0"},
                             {10, dxf_text::Number(x)},
                             {20, dxf_text::Number(y)},
                             {30, "0.0"},
                             {40, dxf_text::Number(radius)},
                             {50, dxf_text::Number(start)},
                             {51, dxf_text::Number(end)}});
}

std::string Version2000() {
    return dxf_text::Groups({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {0, "ENDSEC"}});
}

std::vector<Values> Exploded(const std::string& text) {
    EditDrawing drawing;
    EXPECT_EQ(drawing.OpenText(text), 0);
    drawing.SelectAll();
    drawing.ModifyExplode(kSpline, kLine, kRadius, 0);
    return edit_test::QueryEntities(drawing);
}

struct LineCase {
    const char* what;
    double baseX, baseY;      // the block's base point
    double x, y;              // the insertion point
    std::string groups;       // the reference's other groups
    std::vector<double> ends; // start x, y, end x, y of each line the explode leaves
};

// The member is the line from (0, 0) to (1, 0).
TEST(ModifyExplode, BlockMembersArePlacedByBasePointScaleRotationExtrusionAndArrayCells) {
    const LineCase cases[] = {
        {"scaled", 0, 0, 10, 5, " 41\n2\n 42\n2\n", {10, 5, 12, 5}},
        {"base point to the insertion point", 1, 0, 10, 5, "", {9, 5, 10, 5}},
        {"rotated about the insertion point", 1, 0, 0, 0, " 50\n90\n", {0, -1, 0, 0}},
        {"scaled before it is rotated", 0, 0, 0, 0, " 41\n3\n 42\n1\n 50\n90\n", {0, 0, 0, 3}},
        {"mirrored", 0, 0, 0, 0, " 41\n-1\n", {0, 0, -1, 0}},
        {"extrusion -Z: the insertion point and the block mirrored in X",
         0,
         0,
         10,
         5,
         "210\n0\n220\n0\n230\n-1\n",
         {-10, 5, -11, 5}},
        {"array cells: columns and rows, spaced",
         0,
         0,
         0,
         0,
         " 70\n2\n 71\n2\n 44\n10\n 45\n20\n",
         {0, 0, 1, 0, 10, 0, 11, 0, 0, 20, 1, 20, 10, 20, 11, 20}},
        {"array cells turn with the reference but are not scaled",
         0,
         0,
         0,
         0,
         " 41\n2\n 50\n90\n 70\n2\n 44\n10\n",
         {0, 0, 0, 2, 0, 10, 0, 12}},
        {"cells that coincide (spacing 0) are placed once", 0, 0, 0, 0, " 70\n3\n 71\n2\n", {0, 0, 1, 0}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Values> lines = Exploded(
            dxf_text::BlocksAndEntities(dxf_text::BlockAt("B", c.baseX, c.baseY, dxf_text::Line(0, 0, 1, 0)),
                                        dxf_text::Insert("B", c.x, c.y, c.groups)));
        ASSERT_EQ(lines.size() * 4, c.ends.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].type, kw::kTypeLine);
            EXPECT_NEAR(lines[i].a[kw::LineValues::kStartX][0], c.ends[4 * i], kClose);
            EXPECT_NEAR(lines[i].a[kw::LineValues::kStartY][0], c.ends[4 * i + 1], kClose);
            EXPECT_NEAR(lines[i].a[kw::LineValues::kEndX][0], c.ends[4 * i + 2], kClose);
            EXPECT_NEAR(lines[i].a[kw::LineValues::kEndY][0], c.ends[4 * i + 3], kClose);
        }
    }
}

TEST(ModifyExplode, NestedReferencesComposeTheirPlacements) {
    // The inner reference scales by 2 and moves by (1, 0); the outer turns by 90 degrees about (10, 10).
    std::string blocks = dxf_text::Block("INNER", dxf_text::Line(0, 0, 1, 0)) +
                         dxf_text::Block("OUTER", dxf_text::Insert("INNER", 1, 0, " 41\n2\n 42\n2\n"));
    std::vector<Values> lines =
        Exploded(dxf_text::BlocksAndEntities(blocks, dxf_text::Insert("OUTER", 10, 10, " 50\n90\n")));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0].a[kw::LineValues::kStartX][0], 10, kClose);
    EXPECT_NEAR(lines[0].a[kw::LineValues::kStartY][0], 11, kClose);
    EXPECT_NEAR(lines[0].a[kw::LineValues::kEndX][0], 10, kClose);
    EXPECT_NEAR(lines[0].a[kw::LineValues::kEndY][0], 13, kClose);
}

TEST(ModifyExplode, ArcsStayArcsUnderMirrorAndBecomeEllipsesOrLinesUnderUnequalScales) {
    const std::string block = dxf_text::Block("B", Arc(0, 0, 1, 0, 90));
    // Mirrored in X: the quarter from 90 to 180 degrees, still counter-clockwise.
    std::vector<Values> mirrored =
        Exploded(dxf_text::BlocksAndEntities(block, dxf_text::Insert("B", 0, 0, " 41\n-1\n")));
    ASSERT_EQ(mirrored.size(), 1u);
    EXPECT_EQ(mirrored[0].type, kw::kTypeArc);
    EXPECT_NEAR(mirrored[0].a[kw::ArcValues::kStartAngle][0], 90, kClose);
    EXPECT_NEAR(mirrored[0].a[kw::ArcValues::kEndAngle][0], 180, kClose);
    EXPECT_NEAR(mirrored[0].a[kw::ArcValues::kRadius][0], 1, kClose);

    // Twice as wide as high: a quarter of the ellipse of half-axes 2 and 1.
    std::vector<Values> wide =
        Exploded(Version2000() + dxf_text::BlocksAndEntities(block, dxf_text::Insert("B", 0, 0, " 41\n2\n")));
    ASSERT_EQ(wide.size(), 1u);
    using E = kw::EllipseValues;
    EXPECT_EQ(wide[0].type, kw::kTypeEllipse);
    EXPECT_NEAR(std::hypot(wide[0].a[E::kMajorX][0], wide[0].a[E::kMajorY][0]), 2, kClose);
    EXPECT_NEAR(wide[0].a[E::kRatio][0], 0.5, kClose);
    const double sweep = wide[0].a[E::kEndParameter][0] - wide[0].a[E::kStartParameter][0];
    EXPECT_NEAR(std::fmod(sweep + 4 * std::numbers::pi, 2 * std::numbers::pi), std::numbers::pi / 2, kClose);

    // An end angle given below zero still ends the arc counter-clockwise after its start: from 350 to
    // -350 degrees (10) is a sweep of 20 degrees, in lines within the tolerance of the curve.
    std::vector<Values> late = Exploded(dxf_text::BlocksAndEntities(
        dxf_text::Block("C", Arc(0, 0, 10, 350, -350)), dxf_text::Insert("C", 0, 0, " 41\n2\n")));
    ASSERT_GE(late.size(), 2u);
    for (const Values& line : late) {
        const double x = (line.a[kw::LineValues::kStartX][0] + line.a[kw::LineValues::kEndX][0]) / 2;
        const double y = (line.a[kw::LineValues::kStartY][0] + line.a[kw::LineValues::kEndY][0]) / 2;
        EXPECT_LT(std::fabs(std::hypot(x / 2, y) - 10), kSpline);
        EXPECT_GT(x, 0);
    }

    // A drawing without a version holds no ellipses: lines along the same curve, end to end.
    std::vector<Values> lines =
        Exploded(dxf_text::BlocksAndEntities(block, dxf_text::Insert("B", 0, 0, " 41\n2\n")));
    ASSERT_GE(lines.size(), 2u);
    for (const Values& line : lines) {
        EXPECT_EQ(line.type, kw::kTypeLine);
        const double x = line.a[kw::LineValues::kEndX][0], y = line.a[kw::LineValues::kEndY][0];
        EXPECT_NEAR(x * x / 4 + y * y, 1, kClose);
    }
    EXPECT_NEAR(lines.front().a[kw::LineValues::kStartX][0], 2, kClose);
    EXPECT_NEAR(lines.back().a[kw::LineValues::kEndY][0], 1, kClose);
}

TEST(ModifyExplode, AReferenceThatFlattensItsBlockStays) {
    std::vector<Values> left = Exploded(dxf_text::BlocksAndEntities(
        dxf_text::Block("B", dxf_text::Line(0, 0, 1, 1)), dxf_text::Insert("B", 3, 4, " 41\n0\n")));
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].type, kw::kTypeInsert);
}

} // namespace
