// EXPLODE: polylines into segments, block references into their members (nested, self-referring),
// splines into chains, and the history lists (ExplodeCorpusTest.cpp explodes every corpus drawing).
#include "EditTestDrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>

using edit_test::EditDrawing;
using edit_test::Text;
using edit_test::Values;

namespace {

// Each ModifyExplode call below passes these as its first three arguments, in this order. kSpline
// is also the bound that RationalSplinePiecesStayOnItsCurve checks against, so raising it loosens
// that test as well.
constexpr double kSpline = 0.05, kLine = 0.01, kRadius = 50000;

// Flag 1 closes the polyline, so four vertices give four segments; left open they would give
// three. Each piece must repeat the layer of the source and the colour from its group 62.
TEST(ModifyExplode, ClosedPolylineBecomesFourLinesWithItsLayerAndColour) {
    EditDrawing drawing;
    ASSERT_EQ(drawing.OpenText(dxf_text::EntitiesSection(
                  dxf_text::LWPolyLine({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}}, 1, " 62\n4\n"))),
              0);
    drawing.SetDataSelected(1);
    EXPECT_EQ(drawing.ModifyExplode(kSpline, kLine, kRadius, 0), 0);
    std::vector<Values> lines = edit_test::QueryEntities(drawing);
    ASSERT_EQ(lines.size(), 4u);
    for (const Values& line : lines) {
        EXPECT_EQ(line.type, 1u);
        EXPECT_EQ(line.layer, "CUT");
        EXPECT_EQ(line.color, 4u);
    }
    // In the values of a line, a[0], a[1] and a[2] are the start x, y and z, and a[3] and a[4] the
    // end x and y. The last piece runs from (0, 3) to (0, 0).
    EXPECT_DOUBLE_EQ(lines[3].a[0][0], 0);
    EXPECT_DOUBLE_EQ(lines[3].a[1][0], 3);
    EXPECT_DOUBLE_EQ(lines[3].a[4][0], 0); // the closing segment back to the first vertex
    // The source had identifier 1 and the pieces continue after it with 2 to 5. The identifier of
    // an exploded entity is not given to a piece, which keeps the old and the new list apart.
    EXPECT_EQ(drawing.HistoryOldIds(), std::vector<unsigned long>{1});
    EXPECT_EQ(drawing.HistoryNewIds(), (std::vector<unsigned long>{2, 3, 4, 5}));
    EXPECT_EQ(drawing.HistoryOldTypes().at(0), kw::kTypeLWPolyLine);
}

// Pieces of a polyline or spline that names no layer go on layer "0", not on an empty layer name.
TEST(ModifyExplode, PiecesOfASourceWithoutLayerGoOnLayerZero) {
    // Cuts the layer group out of the entity text: the code line "  8" and the value line after
    // it. With the value CUT that is 4 + 3 + 1 = 8 characters, the search for the line end
    // starting at layer + 4, just past the code line. The text must contain such a group, since
    // erase throws when find returns npos.
    auto withoutLayer = [](std::string entity) {
        const std::size_t layer = entity.find("  8\n");
        return entity.erase(layer, entity.find('\n', layer + 4) + 1 - layer);
    };
    // One source for each path that makes pieces: polyline segments and a spline chain. The spline
    // is well formed, with 3 control points + degree 2 + 1 = 6 knots, so it does give pieces.
    const std::string sources[] = {
        withoutLayer(dxf_text::LWPolyLine({{0, 0, 0}, {4, 0, 0}, {4, 3, 0.5}}, 0)),
        withoutLayer(dxf_text::Spline(2, {0, 0, 0, 1, 1, 1}, {{0, 0}, {5, 5}, {10, 0}})),
    };
    for (const std::string& source : sources) {
        // A new drawing for each source, so that identifier 1 selects the source in both rounds.
        EditDrawing drawing;
        ASSERT_EQ(drawing.OpenText(dxf_text::EntitiesSection(source)), 0);
        drawing.SetDataSelected(1);
        EXPECT_EQ(drawing.ModifyExplode(kSpline, kLine, kRadius, 0), 0);
        const std::vector<Values> pieces = edit_test::QueryEntities(drawing);
        // Without this the loop would pass on a drawing that holds no pieces at all.
        ASSERT_FALSE(pieces.empty());
        for (const Values& piece : pieces)
            EXPECT_EQ(piece.layer, "0") << source;
    }
}

// A bulge is the tangent of a quarter of the arc's angle, so 1 and -1 are half circles, and the
// sign tells the direction of travel. Both chords are 2 long, which gives radius 1 and centres
// halfway along them, at (1, 0) and (3, 0).
TEST(ModifyExplode, BulgedSegmentsBecomeCounterClockwiseArcs) {
    EditDrawing drawing;
    ASSERT_EQ(drawing.OpenText(
                  dxf_text::EntitiesSection(dxf_text::LWPolyLine({{0, 0, 1}, {2, 0, -1}, {4, 0, 0}}, 0))),
              0);
    drawing.SelectAll();
    drawing.ModifyExplode(kSpline, kLine, kRadius, 0);
    std::vector<Values> arcs = edit_test::QueryEntities(drawing);
    ASSERT_EQ(arcs.size(), 2u);
    // Bulge 1: the half circle below the chord, from -180 to 0 degrees.
    EXPECT_EQ(arcs[0].type, 2u);
    // In the values of an arc, a[0] and a[1] are the centre, a[3] and a[4] the start and end angle
    // in degrees, and a[6] the radius.
    EXPECT_NEAR(arcs[0].a[0][0], 1, 1e-7);
    EXPECT_NEAR(arcs[0].a[1][0], 0, 1e-7);
    EXPECT_NEAR(arcs[0].a[6][0], 1, 1e-7);
    EXPECT_NEAR(arcs[0].a[3][0], -180, 1e-7);
    EXPECT_NEAR(arcs[0].a[4][0], 0, 1e-7);
    // Bulge -1: the half circle above the chord, walked counter-clockwise from the end vertex.
    EXPECT_NEAR(arcs[1].a[0][0], 3, 1e-7);
    // The polyline walks this arc clockwise from (2, 0) to (4, 0). An arc entity runs
    // counter-clockwise, so the ends are swapped: it starts at (4, 0), angle 0, and ends at (2,
    // 0), angle 180.
    EXPECT_NEAR(arcs[1].a[3][0], 0, 1e-7);
    EXPECT_NEAR(arcs[1].a[4][0], 180, 1e-7);
    // Group 50 is the start angle as the record stores it: text with seven decimals, and the
    // negative angle is kept instead of being turned into 180.
    EXPECT_EQ(Text(drawing.EntityRecords().GetHead()->m_kind, 50), "-180.0000000");
}

TEST(ModifyExplode, APointAloneChangesNothing) {
    EditDrawing drawing;
    ASSERT_EQ(drawing.OpenText(dxf_text::EntitiesSection(dxf_text::Point(1, 1))), 0);
    drawing.SelectAll();
    drawing.ModifyExplode(kSpline, kLine, kRadius, 0);
    EXPECT_EQ(edit_test::QueryEntities(drawing).size(), 1u);
    // Setting the head position returns -1 when the history list is empty. An explode that takes
    // nothing apart must leave both lists so.
    EXPECT_EQ(drawing.SetHistoryOldHeadPosition(), -1);
    EXPECT_EQ(drawing.SetHistoryNewHeadPosition(), -1);
}

// A spline whose knots do not fit its degree and control points, and a polyline of one vertex, give
// no pieces: they stay in the drawing instead of being removed with nothing in their place.
TEST(ModifyExplode, EntitiesThatGiveNoPiecesStay) {
    // Degree 3 with 4 control points needs 4 + 3 + 1 = 8 knots and the spline has 5. The
    // polyline's single vertex has no second one to form a segment with.
    EditDrawing drawing;
    ASSERT_EQ(drawing.OpenText(dxf_text::EntitiesSection(
                  dxf_text::Spline(3, {0, 1, 2, 3, 4}, {{0, 0}, {1250, 1560}, {3130, 610}, {2250, 1250}}) +
                  dxf_text::LWPolyLine({{5, 5, 0}}, 0))),
              0);
    drawing.SelectAll();
    drawing.ModifyExplode(kSpline, kLine, kRadius, 0);
    std::vector<Values> kept = edit_test::QueryEntities(drawing);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].type, kw::kTypeSpline);
    EXPECT_EQ(kept[1].type, kw::kTypeLWPolyLine);
    // An entity that stays must not be listed as old either, or the history would report a removal
    // that did not happen.
    EXPECT_EQ(drawing.SetHistoryOldHeadPosition(), -1);
    EXPECT_EQ(drawing.SetHistoryNewHeadPosition(), -1);
}

TEST(ModifyExplode, UnselectedEntitiesStay) {
    EditDrawing drawing;
    ASSERT_EQ(drawing.OpenText(dxf_text::EntitiesSection(dxf_text::LWPolyLine({{0, 0, 0}, {1, 0, 0}}, 0) +
                                                         dxf_text::LWPolyLine({{0, 1, 0}, {1, 1, 0}}, 0))),
              0);
    // Selects by identifier, here the second polyline. Its one piece gets identifier 3, because 1
    // and 2 are taken, and stands behind the first polyline, which keeps its place and its type.
    drawing.SetDataSelected(2);
    drawing.ModifyExplode(kSpline, kLine, kRadius, 0);
    ASSERT_EQ(edit_test::QueryEntities(drawing).size(), 2u);
    EXPECT_EQ(edit_test::QueryEntities(drawing).front().type, kw::kTypeLWPolyLine);
    EXPECT_EQ(edit_test::QueryEntities(drawing).back().id, 3u);
}

TEST(ModifyExplode, NestedReferencesAccumulateTheirInsertionPoints) {
    EditDrawing drawing;
    // The order inside OUTER matters: its own point follows the reference to INNER, so it would
    // land in the wrong place if the inner offset were still in force. The first point lies at 10
    // + 1 = 11 in x and y, the second at (10 + 2, 10 + 0).
    std::string blocks = dxf_text::Block("INNER", dxf_text::Point(0, 0)) +
                         dxf_text::Block("OUTER", dxf_text::Insert("INNER", 1, 1) + dxf_text::Point(2, 0));
    ASSERT_EQ(drawing.OpenText(dxf_text::BlocksAndEntities(blocks, dxf_text::Insert("OUTER", 10, 10))), 0);
    drawing.SelectAll();
    drawing.ModifyExplode(kSpline, kLine, kRadius, 0);
    std::vector<Values> points = edit_test::QueryEntities(drawing);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_DOUBLE_EQ(points[0].a[0][0], 11);
    EXPECT_DOUBLE_EQ(points[0].a[1][0], 11);
    // After the inner reference the offset is the outer one again.
    EXPECT_DOUBLE_EQ(points[1].a[0][0], 12);
    EXPECT_DOUBLE_EQ(points[1].a[1][0], 10);
}

// A block that refers to itself, directly or through another, is expanded once and the explode ends.
TEST(ModifyExplode, SelfReferringBlocksStopAtABlockBeingExpanded) {
    EditDrawing direct;
    std::string self = dxf_text::Block("SELF", dxf_text::Line(0, 0, 1, 0) + dxf_text::Insert("SELF", 5, 0));
    ASSERT_EQ(direct.OpenText(dxf_text::BlocksAndEntities(self, dxf_text::Insert("SELF", 0, 0))), 0);
    direct.SelectAll();
    direct.ModifyExplode(kSpline, kLine, kRadius, 0);
    // The reference inside SELF is dropped, neither expanded again nor kept as an entity. Another
    // round would have added a second line, starting at (5, 0).
    ASSERT_EQ(edit_test::QueryEntities(direct).size(), 1u);
    EXPECT_EQ(edit_test::QueryEntities(direct).front().type, kw::kTypeLine);

    EditDrawing mutual;
    // Expanding A gives its point (1, 0), then B moved by (0, 10) gives (2, 10). B's reference
    // back to A meets a block still being expanded and adds nothing, so two points are left.
    std::string blocks = dxf_text::Block("A", dxf_text::Point(1, 0) + dxf_text::Insert("B", 0, 10)) +
                         dxf_text::Block("B", dxf_text::Point(2, 0) + dxf_text::Insert("A", 0, 10));
    ASSERT_EQ(mutual.OpenText(dxf_text::BlocksAndEntities(blocks, dxf_text::Insert("A", 0, 0))), 0);
    mutual.SelectAll();
    mutual.ModifyExplode(kSpline, kLine, kRadius, 0);
    std::vector<Values> points = edit_test::QueryEntities(mutual);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_DOUBLE_EQ(points[1].a[0][0], 2);
    EXPECT_DOUBLE_EQ(points[1].a[1][0], 10);
}

// References that multiply with every level of nesting would fill the memory: such a reference stays
// as it is, while references of a size that fits explode as usual.
TEST(ModifyExplode, ReferenceExpandingBeyondTheBudgetStaysUnexploded) {
    // TEN holds 10 points and HUNDRED refers to TEN ten times, so one reference to HUNDRED comes
    // to 10 * 10 = 100 points although neither block has more than 10 members.
    std::string ten;
    for (int i = 0; i < 10; ++i)
        ten += dxf_text::Point(i, 0);
    std::string tenTimes;
    for (int i = 0; i < 10; ++i)
        tenTimes += dxf_text::Insert("TEN", 0, i);
    std::string blocks = dxf_text::Block("TEN", ten) + dxf_text::Block("HUNDRED", tenTimes);
    EditDrawing drawing;
    ASSERT_EQ(drawing.OpenText(dxf_text::BlocksAndEntities(blocks, dxf_text::Insert("HUNDRED", 0, 0) +
                                                                       dxf_text::Insert("TEN", 0, 0))),
              0);
    // The budget has to be set before the explode. With 50, the 100 points of HUNDRED are too many
    // and the 10 of TEN fit; refusing the first reference does not keep the second from exploding.
    drawing.SetExplodeBlockMemberBudget(50);
    drawing.SelectAll();
    drawing.ModifyExplode(kSpline, kLine, kRadius, 0);
    // The reference to HUNDRED that stays and the 10 points from TEN. Only identifier 2, the
    // reference to TEN, counts as old.
    ASSERT_EQ(edit_test::QueryEntities(drawing).size(), 11u);
    EXPECT_EQ(edit_test::QueryEntities(drawing).front().type, kw::kTypeInsert);
    EXPECT_EQ(drawing.HistoryOldIds(), std::vector<unsigned long>{2});
    EXPECT_EQ(drawing.HistoryNewIds().size(), 10u);

    EditDrawing fits;
    ASSERT_EQ(fits.OpenText(dxf_text::BlocksAndEntities(blocks, dxf_text::Insert("HUNDRED", 0, 0))), 0);
    // A budget of exactly 100 is enough for the 100 points: the limit itself still fits, and the
    // ten nested references do not push the count over it.
    fits.SetExplodeBlockMemberBudget(100);
    fits.SelectAll();
    fits.ModifyExplode(kSpline, kLine, kRadius, 0);
    EXPECT_EQ(edit_test::QueryEntities(fits).size(), 100u);
}

// Members of kinds that are not converted are copied into the drawing at the insertion point, each
// with a new identifier and a history-new copy under the same identifier.
TEST(ModifyExplode, CopiedMembersAreMovedAndNumbered) {
    std::string members = "  0\nCIRCLE\n  8\nM\n 10\n1\n 20\n1\n 30\n0\n 40\n2\n"
                          "  0\nARC\n  8\nM\n 10\n0\n 20\n0\n 30\n0\n 40\n1\n 50\n0\n 51\n90\n"
                          "  0\nELLIPSE\n  8\nM\n 10\n0\n 20\n0\n 30\n0\n 11\n2\n 21\n0\n 31\n0\n 40\n0.5\n"
                          " 41\n0\n 42\n6.283185307179586\n"
                          "  0\nRAY\n  8\nM\n 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n0\n 31\n0\n";
    EditDrawing drawing;
    ASSERT_EQ(drawing.OpenText(dxf_text::BlocksAndEntities(
                  dxf_text::Block("M", members), dxf_text::Line(0, 0, 1, 1) + dxf_text::Insert("M", 5, 7))),
              0);
    drawing.SetDataSelected(2);
    drawing.ModifyExplode(kSpline, kLine, kRadius, 0);
    std::vector<Values> created = edit_test::QueryEntities(drawing);
    ASSERT_EQ(created.size(), 5u);
    std::vector<unsigned int> types;
    // Starts at 1 because created[0] is the line that was not selected. The line and the reference
    // hold identifiers 1 and 2, so the copies take 3 to 6.
    for (std::size_t i = 1; i < created.size(); ++i) {
        types.push_back(created[i].type);
        EXPECT_EQ(created[i].id, 2 + i);
        EXPECT_EQ(created[i].layer, "M");
        // The circle's centre is (1, 1) in the block and lands at (1 + 5, 1 + 7) = (6, 8). The
        // other members start at the origin and land on the insertion point (5, 7).
        EXPECT_DOUBLE_EQ(created[i].a[0][0], i == 1 ? 6 : 5);
        EXPECT_DOUBLE_EQ(created[i].a[1][0], i == 1 ? 8 : 7);
    }
    // The copies keep the order of the members in the block: circle 3, arc 2, ellipse 5, ray 10.
    EXPECT_EQ(types, (std::vector<unsigned int>{3, 2, 5, 10}));
    EXPECT_DOUBLE_EQ(created[3].a[3][0], 2);  // the ellipse's axis is relative and stays
    EXPECT_DOUBLE_EQ(created[4].a[3][0], 1);  // so is the ray's direction
    EXPECT_DOUBLE_EQ(created[2].a[4][0], 90); // the arc keeps its angles
    EXPECT_EQ(drawing.HistoryNewIds(), (std::vector<unsigned long>{3, 4, 5, 6}));
    EXPECT_EQ(drawing.HistoryOldIds(), std::vector<unsigned long>{2});
}

TEST(ModifyExplode, UnknownBlockAndUncopiedMembersLeaveNothing) {
    EditDrawing drawing;
    std::string blocks = dxf_text::Block("T", "  0\nTEXT\n  8\n0\n 10\n0\n 20\n0\n 40\n1\n  1\nA\n");
    ASSERT_EQ(drawing.OpenText(dxf_text::BlocksAndEntities(blocks, dxf_text::Insert("T", 1, 1) +
                                                                       dxf_text::Insert("MISSING", 2, 2))),
              0);
    drawing.SelectAll();
    drawing.ModifyExplode(kSpline, kLine, kRadius, 0);
    // The text is not copied and MISSING names no block, yet both references go. This differs from
    // a spline or polyline without pieces, which stays: here the old list has both identifiers and
    // the new list is empty.
    EXPECT_TRUE(edit_test::QueryEntities(drawing).empty());
    EXPECT_EQ(drawing.HistoryOldIds(), (std::vector<unsigned long>{1, 2}));
    EXPECT_EQ(drawing.SetHistoryNewHeadPosition(), -1);
}

TEST(ModifyExplode, SplineInsideABlockIsMovedByTheInsertionPoint) {
    EditDrawing drawing;
    // A spline of degree 1 with two control points is a straight line, so it becomes one line from
    // (0, 0) to (3, 0) before the move by (100, 200). The polyline beside it, at y = 1, shows that
    // its segments are moved too.
    std::string blocks = dxf_text::Block("S", dxf_text::Spline(1, {0, 0, 1, 1}, {{0, 0}, {3, 0}}) +
                                                  dxf_text::LWPolyLine({{0, 1, 0}, {3, 1, 0}}, 0));
    ASSERT_EQ(drawing.OpenText(dxf_text::BlocksAndEntities(blocks, dxf_text::Insert("S", 100, 200))), 0);
    drawing.SelectAll();
    drawing.ModifyExplode(kSpline, kLine, kRadius, 0);
    std::vector<Values> lines = edit_test::QueryEntities(drawing);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_DOUBLE_EQ(lines[0].a[0][0], 100);
    EXPECT_DOUBLE_EQ(lines[0].a[3][0], 103);
    EXPECT_DOUBLE_EQ(lines[0].a[4][0], 200);
    EXPECT_DOUBLE_EQ(lines[1].a[1][0], 201);
    EXPECT_EQ(drawing.HistoryNewIds(), (std::vector<unsigned long>{2, 3}));
}

TEST(ModifyExplode, SplineChainTakesConsecutiveIdentifiersAndHandles) {
    EditDrawing drawing;
    ASSERT_EQ(drawing.OpenText(dxf_text::EntitiesSection(
                  dxf_text::Spline(3, {0, 0, 0, 0, 1, 1, 1, 1}, {{0, 0}, {10, 20}, {20, 20}, {30, 0}},
                                   dxf_text::Groups({{5, "FF"}})))),
              0);
    drawing.SelectAll();
    drawing.ModifyExplode(kSpline, kLine, kRadius, 0);
    // How many pieces the spline gives is left open, but there must be at least two, or the loop
    // could not show that identifiers and handles follow one another.
    ASSERT_GT(edit_test::QueryEntities(drawing).size(), 1u);
    unsigned long expectedId = 2;
    // After the drawing's largest handle, FF; the history copy of every piece uses up the next one.
    unsigned int expectedHandle = 0x100;
    // Identifiers rise by one and handles by two: the first piece has 100 and its history copy
    // uses 101, so the second piece has 102. Handles are compared as upper-case hexadecimal text
    // without leading zeros.
    for (const auto& entity : drawing.EntityRecords()) {
        EXPECT_EQ(entity->m_id, expectedId++);
        std::ostringstream hex;
        hex << std::hex << std::uppercase << expectedHandle;
        EXPECT_EQ(Text(entity->m_common, 5), hex.str());
        expectedHandle += 2;
    }
    EXPECT_EQ(drawing.HistoryNewIds().size(), edit_test::QueryEntities(drawing).size());
    EXPECT_EQ(drawing.HistoryOldIds(), std::vector<unsigned long>{1});
}

// A circle of radius 10 as a rational quadratic spline (corners weighing 1/sqrt(2)): every line and arc
// it becomes lies within the spline tolerance of the circle. Without the weights the pieces stray up to
// 0.6 outside it.
TEST(ModifyExplode, RationalSplinePiecesStayOnItsCurve) {
    // The weight is the cosine of 45 degrees, half the angle of each quarter. Halfway through the
    // first quarter it gives x = y = (10 + 2 * 0.7071 * 10) / (2 + 2 * 0.7071) = 7.071, which is
    // on the circle; with equal weights it would be 7.5, a distance of 10.607 from the centre.
    const double corner = std::sqrt(0.5);
    // In group 70, 12 is rational (4) plus planar (8). The counts in 72 and 73 must match the
    // loops below: 9 control points + degree 2 + 1 = 12 knots.
    std::string spline = dxf_text::Groups({{0, "SPLINE"},
                                           {8, "0"},
                                           {100, "AcDbSpline"},
                                           {70, "12"},
                                           {71, "2"},
                                           {72, "12"},
                                           {73, "9"},
                                           {74, "0"}});
    // The doubled inner knots 1, 2 and 3 make the curve pass through every second control point,
    // so the spline is four quarter circles joined end to end.
    for (double knot : {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4})
        spline += dxf_text::Groups({{40, dxf_text::Number(knot)}});
    for (int i = 0; i < 9; ++i)
        spline += dxf_text::Groups({{41, dxf_text::ExactNumber(i % 2 ? corner : 1.0)}});
    // Even entries lie on the circle and have weight 1; odd ones are the corners of the square
    // around it and have the smaller weight. The last point repeats the first and closes the
    // curve.
    const double x[9] = {10, 10, 0, -10, -10, -10, 0, 10, 10}, y[9] = {0, 10, 10, 10, 0, -10, -10, -10, 0};
    for (int i = 0; i < 9; ++i)
        spline += dxf_text::Groups({{10, dxf_text::Number(x[i])}, {20, dxf_text::Number(y[i])}, {30, "0"}});
    EditDrawing drawing;
    ASSERT_EQ(drawing.OpenText(dxf_text::EntitiesSection(spline)), 0);
    drawing.SelectAll();
    drawing.ModifyExplode(kSpline, kLine, kRadius, 0);
    const std::vector<Values> pieces = edit_test::QueryEntities(drawing);
    // With no pieces, largest would stay 0 and the final check would pass without having measured
    // anything.
    ASSERT_GT(pieces.size(), 3u);
    auto offCircle = [](double px, double py) { return std::fabs(std::hypot(px, py) - 10.0); };
    double largest = 0;
    for (const Values& piece : pieces) {
        if (piece.type == 1) {
            // Nine points along the line, both ends included: 0.125 is exact in binary, so f
            // reaches 1.0 without rounding. The ends alone would miss how far the middle of a
            // chord lies inside the circle.
            for (double f = 0; f <= 1.0; f += 0.125)
                largest = std::max(largest, offCircle(piece.a[0][0] + f * (piece.a[3][0] - piece.a[0][0]),
                                                      piece.a[1][0] + f * (piece.a[4][0] - piece.a[1][0])));
            continue;
        }
        ASSERT_EQ(piece.type, 2u);
        double start = piece.a[3][0], end = piece.a[4][0];
        // An arc through angle 0 can have an end below its start. From 350 to 10 the end becomes
        // 370 and the samples cover the 20 degrees of the arc, not the other 340.
        if (end < start)
            end += 360;
        for (double f = 0; f <= 1.0; f += 0.125) {
            const double angle = (start + f * (end - start)) * M_PI / 180;
            largest = std::max(largest, offCircle(piece.a[0][0] + piece.a[6][0] * std::cos(angle),
                                                  piece.a[1][0] + piece.a[6][0] * std::sin(angle)));
        }
    }
    EXPECT_LE(largest, kSpline);
}

// An old-style POLYLINE keeps its vertices in records of their own up to SEQEND, each with its own
// z. Two vertices give one line from (0, 0) to (3, 4), and its start must have z = 2 instead of
// dropping to 0.
TEST(ModifyExplode, PolylineVerticesAtTheirZ) {
    EditDrawing drawing;
    std::string polyline = "  0\nPOLYLINE\n  8\nP\n 66\n1\n 70\n0\n"
                           "  0\nVERTEX\n  8\nP\n 10\n0\n 20\n0\n 30\n2\n"
                           "  0\nVERTEX\n  8\nP\n 10\n3\n 20\n4\n 30\n2\n"
                           "  0\nSEQEND\n  8\nP\n";
    ASSERT_EQ(drawing.OpenText(dxf_text::EntitiesSection(polyline)), 0);
    drawing.SelectAll();
    drawing.ModifyExplode(kSpline, kLine, kRadius, 0);
    std::vector<Values> lines = edit_test::QueryEntities(drawing);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].layer, "P");
    EXPECT_DOUBLE_EQ(lines[0].a[2][0], 2);
    EXPECT_DOUBLE_EQ(lines[0].a[4][0], 4);
    // The history records the kind the source really had, so this polyline must not be listed as
    // an LWPOLYLINE although both explode into the same kind of pieces.
    EXPECT_EQ(drawing.HistoryOldTypes().at(0), kw::kTypePolyLine);
}

} // namespace
