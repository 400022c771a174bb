// Copies: what is moved, kept and not carried per kind, identifiers and handles of history copies,
// and the boxes of the copies.
#include "EditTestDrawing.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>

using edit_test::EditDrawing;
using edit_test::Text;
using kw::dxf::Entity;

namespace {

// The two pointers refer to entities in the drawing's list, so they are of use only while the
// drawing lives. A null copy means that nothing was appended.
struct Copied {
    EditDrawing drawing;
    Entity* source = nullptr;
    Entity* copy = nullptr;
};

// Opens one entity and copies it into the drawing, moved by d (with a new identifier).
void CopyOne(Copied& result, const std::string& entity, double dx, double dy, double dz, bool newId = true) {
    // A failed ASSERT leaves only this function, which is why the tests call it inside
    // ASSERT_NO_FATAL_FAILURE. It also needs a void return type, so the outcome goes through
    // result.
    ASSERT_EQ(result.drawing.OpenText(dxf_text::EntitiesSection(entity)), 0);
    result.source = result.drawing.Entities().GetHead();
    std::size_t before = result.drawing.Entities().GetCount();
    bool copied =
        result.drawing.ModifyCopy(result.drawing.Entities(), result.source, 0, 0, 0, dx, dy, dz, newId);
    // True exactly when a copy was appended.
    EXPECT_EQ(copied, result.drawing.Entities().GetCount() == before + 1);
    // Judged by the count and not by the returned flag, so copy is right even when the two
    // disagree.
    if (result.drawing.Entities().GetCount() > before)
        result.copy = result.drawing.Entities().GetTail();
}

TEST(ModifyCopy, LineMovesBothEndsAndWidensItsBox) {
    Copied c;
    ASSERT_NO_FATAL_FAILURE(CopyOne(c, dxf_text::Line(0, 0, 10, 0), 0, 0, 0));
    // The displacement is the difference of the two points given.
    c.drawing.Entities().RemoveAt(c.drawing.Entities().GetTailPosition());
    // From (0, 0, 0) to (5, 5, 0) the ends (0, 0) and (10, 0) become (5, 5) and (15, 5).
    c.drawing.ModifyCopy(c.drawing.Entities(), c.source, 0, 0, 0, 5, 5, 0, true);
    Entity* copy = c.drawing.Entities().GetTail();
    // Moved coordinates are stored anew with seven decimals, whereas the source keeps the six it
    // was read with.
    EXPECT_EQ(Text(copy->m_kind, 10), "5.0000000");
    EXPECT_EQ(Text(copy->m_kind, 20), "5.0000000");
    EXPECT_EQ(Text(copy->m_kind, 11), "15.0000000");
    EXPECT_DOUBLE_EQ(copy->m_minimum[0], 5);
    EXPECT_DOUBLE_EQ(copy->m_maximum[0], 15);
    EXPECT_DOUBLE_EQ(copy->m_minimum[1], 5);
    // Both ends lie at y = 5, so the flat box is opened upwards by 0.01.
    EXPECT_DOUBLE_EQ(copy->m_maximum[1], 5.01);
    // Index 3 is the largest x: the drawing's extents grew with the copy.
    EXPECT_DOUBLE_EQ(c.drawing.Extents()[3], 15);
    // The source is untouched.
    EXPECT_EQ(Text(c.source->m_kind, 10), "0.000000");
}

TEST(ModifyCopy, HistoryCopyKeepsTheIdentifierButUsesUpAHandle) {
    Copied c;
    ASSERT_NO_FATAL_FAILURE(
        CopyOne(c, dxf_text::Line(0, 0, 1, 0, dxf_text::Groups({{5, "FF"}})), 0, 0, 0, false));
    ASSERT_NE(c.copy, nullptr);
    EXPECT_EQ(c.copy->m_id, c.source->m_id);
    // Handles count in hexadecimal: after FF comes 100. The line added below gets 101, which shows
    // that the copy used up its handle although it kept its identifier.
    EXPECT_EQ(Text(c.copy->m_common, 5), "100");
    // Still the number of the one entity read, because a history copy takes no new one.
    EXPECT_EQ(c.drawing.EntityNumber(), 1u);
    c.drawing.AddLine(c.drawing.Entities(), 2, 0, 0, 0, 1, 1, 0, 1, nullptr);
    EXPECT_EQ(Text(c.drawing.Entities().GetTail()->m_common, 5), "101");
}

TEST(ModifyCopy, NewIdentifierTakesTheRunningNumber) {
    Copied c;
    ASSERT_NO_FATAL_FAILURE(CopyOne(c, dxf_text::Line(0, 0, 1, 0) + dxf_text::Point(1, 1), 1, 0, 0));
    ASSERT_NE(c.copy, nullptr);
    // The line and the point read took 1 and 2, so the copy gets 3. The point is there to show
    // that the running number counts, not the source's own identifier plus one.
    EXPECT_EQ(c.copy->m_id, 3u);
    EXPECT_EQ(c.drawing.EntityNumber(), 3u);
}

TEST(ModifyCopy, CommonGroupsOfTheCopy) {
    Copied c;
    ASSERT_NO_FATAL_FAILURE(
        CopyOne(c, "  0\nPOINT\n  5\n2F\n  8\nMARKS\n 62\n4\n 10\n1\n 20\n2\n 30\n3\n", 1, 1, 1));
    ASSERT_NE(c.copy, nullptr);
    EXPECT_EQ(Text(c.copy->m_common, 8), "MARKS");
    EXPECT_EQ(Text(c.copy->m_common, 62), "4");
    // The source has no group 100; the copy is given one.
    EXPECT_EQ(Text(c.copy->m_common, 100), "AcDbEntity");
    // Two entities must not share a handle, so 2F stays with the source.
    EXPECT_NE(Text(c.copy->m_common, 5), "2F");
    // The z coordinate moves too: 3 + 1.
    EXPECT_EQ(Text(c.copy->m_kind, 30), "4.0000000");
    // A source without colour group gives its copy colour 0.
    Copied d;
    ASSERT_NO_FATAL_FAILURE(CopyOne(d, dxf_text::Point(0, 0), 0, 0, 0));
    EXPECT_EQ(Text(d.copy->m_common, 62), "0");
}

// ModifyCopy must refuse these kinds by returning false, which CopyOne checks against the
// unchanged count.
TEST(ModifyCopy, KindsThatAreNotCopiedLeaveNothing) {
    for (const char* entity :
         {"  0\nTEXT\n  8\n0\n 10\n0\n 20\n0\n 40\n1\n  1\nHELLO\n",
          "  0\n3DFACE\n  8\n0\n 10\n0\n 20\n0\n 11\n1\n 21\n0\n 12\n1\n 22\n1\n 13\n0\n 23\n1\n",
          "  0\nSOLID\n  8\n0\n 10\n0\n 20\n0\n 11\n1\n 21\n0\n 12\n1\n 22\n1\n 13\n0\n 23\n1\n"}) {
        Copied c;
        ASSERT_NO_FATAL_FAILURE(CopyOne(c, entity, 1, 1, 0));
        EXPECT_EQ(c.copy, nullptr) << entity;
        // The sources carry no handle, so the counter would leave 0 only if one had been drawn for
        // a copy before the refusal.
        EXPECT_EQ(c.drawing.HandleCounter(), 0u) << entity; // no handle given
    }
}

// Groups 11, 21 and 31 hold a direction, not a point, so adding the displacement would turn the
// ray. They are still written anew, from 0.6 to 0.6000000, while the base goes from (1, 1, 0) to
// (2, 3, 3).
TEST(ModifyCopy, RayMovesItsBaseOnly) {
    Copied c;
    ASSERT_NO_FATAL_FAILURE(
        CopyOne(c, "  0\nRAY\n  8\n0\n 10\n1\n 20\n1\n 30\n0\n 11\n0.6\n 21\n0.8\n 31\n0\n", 1, 2, 3));
    ASSERT_NE(c.copy, nullptr);
    EXPECT_EQ(Text(c.copy->m_kind, 10), "2.0000000");
    EXPECT_EQ(Text(c.copy->m_kind, 20), "3.0000000");
    EXPECT_EQ(Text(c.copy->m_kind, 30), "3.0000000");
    EXPECT_EQ(Text(c.copy->m_kind, 11), "0.6000000");
    EXPECT_EQ(Text(c.copy->m_kind, 21), "0.8000000");
}

TEST(ModifyCopy, CircleStaysACircleWithTheFullBox) {
    Copied c;
    ASSERT_NO_FATAL_FAILURE(CopyOne(c, "  0\nCIRCLE\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 40\n2.5\n", 10, 0, 0));
    ASSERT_NE(c.copy, nullptr);
    EXPECT_EQ(Text(c.copy->m_common, 0), "CIRCLE");
    EXPECT_EQ(c.copy->m_kind.Template(), &kw::dxf::kCircle);
    // The radius is not touched by a move and keeps its text as read.
    EXPECT_EQ(Text(c.copy->m_kind, 40), "2.5");
    // Boxes that are flat after their first point are opened by a small margin.
    EXPECT_NEAR(c.copy->m_minimum[0], 7.5, 1e-9);
    // Centre 10 plus radius 2.5. The tolerance of 0.011 leaves room for the margin of 0.01, which
    // is added on the maximum side only; the minimum is checked tightly.
    EXPECT_NEAR(c.copy->m_maximum[0], 12.5, 0.011);
    EXPECT_NEAR(c.copy->m_minimum[1], -2.5, 1e-9);
    EXPECT_NEAR(c.copy->m_maximum[1], 2.5, 0.011);
}

TEST(ModifyCopy, ArcAcrossZeroDegreesReachesThePointAtZero) {
    Copied c;
    ASSERT_NO_FATAL_FAILURE(
        CopyOne(c, "  0\nARC\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 40\n1\n 50\n300\n 51\n60\n", 3, 4, 0));
    ASSERT_NE(c.copy, nullptr);
    EXPECT_EQ(Text(c.copy->m_kind, 50), "300");
    // Both ends of the arc, at 300 and 60 degrees, lie at x = 3 + 0.5. Only the point at 0 degrees
    // reaches 3 + 1, so a box made from the ends alone would stop at 3.5.
    EXPECT_NEAR(c.copy->m_maximum[0], 4, 0.011);
    EXPECT_NEAR(c.copy->m_minimum[0], 3.5, 1e-9);
}

TEST(ModifyCopy, LWPolylineLosesWidthsKeepsBulges) {
    Copied c;
    std::string polyline =
        "  0\nLWPOLYLINE\n  8\nCUT\n 90\n2\n 70\n0\n 43\n0.5\n 10\n0\n 20\n0\n 40\n1\n 41\n2\n 42\n1\n"
        " 10\n2\n 20\n0\n";
    ASSERT_NO_FATAL_FAILURE(CopyOne(c, polyline, 1, 0, 7));
    ASSERT_NE(c.copy, nullptr);
    const auto& vertices = c.copy->m_kind.Children(kw::dxf::kVertexList);
    ASSERT_EQ(vertices.size(), 2u);
    EXPECT_EQ(Text(vertices[0], 10), "1.0000000");
    EXPECT_EQ(Text(vertices[0], 42), "1.0000000");
    // The second vertex had no bulge group; its copy gets an explicit 0.
    EXPECT_EQ(Text(vertices[1], 42), "0.0000000");
    // The widths 1 and 2 of the first vertex are left out, not set to 0.
    EXPECT_EQ(Text(vertices[0], 40), "<absent>");
    EXPECT_EQ(Text(vertices[0], 41), "<absent>");
    EXPECT_EQ(Text(c.copy->m_kind, 43), "0.5"); // the polyline's own groups are kept
    // The bulge of 1 is a half circle below the chord from (1, 0) to (3, 0).
    EXPECT_NEAR(c.copy->m_minimum[1], -1, 1e-9);
    // One point for each vertex; the arc between them adds none.
    EXPECT_EQ(c.drawing.Query(c.copy).count, 2u);
}

// The displacement is along z only, so a changed x or y would point to a mix-up of coordinates.
// Knots and counts are not positions and must come through as they were.
TEST(ModifyCopy, SplineMovesControlAndFitPointsOnly) {
    Copied c;
    std::string spline = "  0\nSPLINE\n  8\n0\n100\nAcDbSpline\n 70\n8\n 71\n1\n 72\n4\n 73\n2\n 74\n2\n"
                         " 40\n0\n 40\n0\n 41\n2\n 40\n1\n 40\n1\n"
                         " 10\n0\n 20\n0\n 30\n0\n 10\n4\n 20\n0\n 30\n1\n"
                         " 11\n0\n 21\n0\n 31\n0\n 11\n4\n 21\n0\n 31\n1\n";
    ASSERT_NO_FATAL_FAILURE(CopyOne(c, spline, 0, 0, 5));
    ASSERT_NE(c.copy, nullptr);
    const auto& kind = c.copy->m_kind;
    EXPECT_EQ(Text(kind, 72), "4");
    const auto& knots = kind.Children(kw::dxf::kKnotList);
    ASSERT_EQ(knots.size(), 4u);
    // Group 41 followed the second group 40 in the text, so it belongs to the second knot and must
    // stay there in the copy.
    EXPECT_EQ(Text(knots[1], 41), "2");
    const auto& controls = kind.Children(kw::dxf::kControlList);
    ASSERT_EQ(controls.size(), 2u);
    // Control points move from z = 1 to 6, and the first fit point below from 0 to 5.
    EXPECT_EQ(Text(controls[1], 30), "6.0000000");
    EXPECT_EQ(Text(controls[1], 10), "4.0000000");
    const auto& fits = kind.Children(kw::dxf::kFitList);
    ASSERT_EQ(fits.size(), 2u);
    EXPECT_EQ(Text(fits[0], 31), "5.0000000");
    EXPECT_EQ(c.drawing.Query(c.copy).count, 4u);
}

TEST(ModifyCopy, BlockReferenceAsReadKeepsAnEmptyBox) {
    EditDrawing drawing;
    ASSERT_EQ(drawing.OpenText(dxf_text::BlocksAndEntities(dxf_text::Block("B", dxf_text::Line(0, 0, 1, 1)),
                                                           dxf_text::Insert("B", 2, 2, " 41\n2\n 50\n30\n"))),
              0);
    Entity* insert = drawing.Entities().GetHead();
    // Puts the source into the state of a reference whose box was never worked out, which the copy
    // should take over.
    insert->ResetBox();
    const std::array<double, 6> before = drawing.Extents();
    drawing.ModifyCopy(drawing.Entities(), insert, 0, 0, 0, 100, 100, 0, true);
    Entity* copy = drawing.Entities().GetTail();
    // The result of ModifyCopy is not looked at here; without a copy the tail would still be the
    // insert itself.
    ASSERT_NE(copy, insert);
    // The insertion point moves from 2 to 102, while scale, angle and block name keep their text.
    EXPECT_EQ(Text(copy->m_kind, 10), "102.0000000");
    EXPECT_EQ(Text(copy->m_kind, 41), "2");
    EXPECT_EQ(Text(copy->m_kind, 50), "30");
    EXPECT_EQ(Text(copy->m_kind, 2), "B");
    // DBL_MAX as a minimum marks an empty box. The loop below checks that such a copy leaves the
    // drawing's extents alone, although it was moved by 100.
    EXPECT_EQ(copy->m_minimum[0], DBL_MAX);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(drawing.Extents()[i], before[i]) << i;
}

TEST(ModifyCopy, PolylineCopyKeepsOnlyPositionsAndBulgesOfItsVertices) {
    Copied c;
    std::string polyline = "  0\nPOLYLINE\n  8\n0\n 66\n1\n 70\n1\n"
                           "  0\nVERTEX\n  8\n0\n 10\n0\n 20\n0\n 30\n2\n 42\n0.5\n"
                           "  0\nVERTEX\n  8\n0\n 10\n3\n 20\n0\n 30\n2\n"
                           "  0\nSEQEND\n  8\n0\n";
    ASSERT_NO_FATAL_FAILURE(CopyOne(c, polyline, 1, 1, 1));
    ASSERT_NE(c.copy, nullptr);
    const auto& vertices = c.copy->m_kind.Children(kw::dxf::kVertexList);
    ASSERT_EQ(vertices.size(), 2u);
    EXPECT_EQ(Text(vertices[0], 10), "1.0000000");
    EXPECT_EQ(Text(vertices[0], 42), "0.5000000");
    // The source vertices had z = 2 and the move adds 1, yet the copied vertices carry no z group
    // at all.
    EXPECT_EQ(Text(vertices[0], 30), "<absent>");
    // The closing SEQEND record of the source is not carried over either.
    EXPECT_TRUE(c.copy->m_kind.Children(kw::dxf::kSeqendList).empty());
    // The polyline's own flag survives, so the copy stays closed.
    EXPECT_EQ(Text(c.copy->m_kind, 70), "1");
}

} // namespace
