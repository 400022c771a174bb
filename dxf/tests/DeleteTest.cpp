// ERASE: deletion by identifier and by selection, and what the history lists then hold.
#include "EditTestDrawing.h"

#include <gtest/gtest.h>

using edit_test::EditDrawing;

namespace {

// Builds a drawing of a line, a circle of radius 2 and a text. They are numbered 1, 2 and 3 in
// file order, and the tests below name them by those numbers.
std::string ThreeEntities() {
    return dxf_text::EntitiesSection(dxf_text::Line(0, 0, 1, 0) +
                                     "  0\nCIRCLE\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 40\n2\n" +
                                     "  0\nTEXT\n  8\n0\n 10\n0\n 20\n0\n 40\n1\n  1\nA\n");
}

TEST(ModifyDeleteSelected, TwoSelectedGoToHistoryOldNothingToHistoryNew) {
    EditDrawing drawing;
    ASSERT_EQ(drawing.OpenText(ThreeEntities()), 0);
    // Selection goes by identifier: the line and the circle are marked and the text stays behind.
    drawing.SetDataSelected(1);
    drawing.SetDataSelected(2);
    EXPECT_EQ(drawing.ModifyDeleteSelected(true), 0);
    EXPECT_EQ(edit_test::QueryEntities(drawing).size(), 1u);
    EXPECT_EQ(drawing.HistoryOldIds(), (std::vector<unsigned long>{1, 2}));
    // -1 is the answer for an empty list. A deletion puts nothing in an entity's place, so the new
    // list has no entry.
    EXPECT_EQ(drawing.SetHistoryNewHeadPosition(), -1);
    // The history copies are whole entities: the circle's values come back for an undo.
    ASSERT_EQ(drawing.SetHistoryOldHeadPosition(), 0);
    // The head position stands before the first copy, so it takes two steps to make the second
    // one, the circle, current.
    drawing.SetHistoryOldNextPosition();
    drawing.SetHistoryOldNextPosition();
    double a[13][4] = {};
    unsigned int color = 99;
    drawing.GetHistoryOldValue(3, &color, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10],
                               a[11], a[12], nullptr);
    EXPECT_DOUBLE_EQ(a[6][0], 2);
    // The circle's text gives a centre and a radius but no angles, so the 360 is supplied by the
    // query and not read from the file.
    EXPECT_DOUBLE_EQ(a[4][0], 360);
}

TEST(ModifyDeleteSelected, WithoutHistoryLeavesBothListsEmpty) {
    EditDrawing drawing;
    ASSERT_EQ(drawing.OpenText(ThreeEntities()), 0);
    drawing.SelectAll();
    EXPECT_EQ(drawing.ModifyDeleteSelected(false), 0);
    EXPECT_TRUE(edit_test::QueryEntities(drawing).empty());
    EXPECT_EQ(drawing.SetHistoryOldHeadPosition(), -1);
    EXPECT_EQ(drawing.SetHistoryNewHeadPosition(), -1);
}

TEST(ModifyDeleteSelected, KindsThatAreNotCopiedAreRemovedWithoutHistoryCopy) {
    EditDrawing drawing;
    ASSERT_EQ(drawing.OpenText(ThreeEntities()), 0);
    // Identifier 3 is the text. It leaves the drawing like the others, but no copy of it reaches
    // the old list.
    drawing.SetDataSelected(3);
    drawing.ModifyDeleteSelected(true);
    EXPECT_EQ(edit_test::QueryEntities(drawing).size(), 2u);
    EXPECT_EQ(drawing.SetHistoryOldHeadPosition(), -1);
}

TEST(ModifyDelete, RemovesTheEntityAndRecordsItsCopy) {
    EditDrawing drawing;
    ASSERT_EQ(drawing.OpenText(ThreeEntities()), 0);
    EXPECT_EQ(drawing.ModifyDelete(2, true), 0);
    for (const edit_test::Values& values : edit_test::QueryEntities(drawing))
        EXPECT_NE(values.id, 2u);
    EXPECT_EQ(drawing.HistoryOldIds(), std::vector<unsigned long>{2});
    EXPECT_EQ(drawing.HistoryOldTypes().at(0), kw::kTypeCircle);
}

TEST(ModifyDelete, UnknownIdentifierEmptiesTheHistoryOnly) {
    EditDrawing drawing;
    ASSERT_EQ(drawing.OpenText(ThreeEntities()), 0);
    // This first deletion fills the history, so that the empty list found at the end shows that
    // the second call cleared it.
    drawing.ModifyDelete(1, true);
    ASSERT_EQ(drawing.HistoryOldIds().size(), 1u);
    EXPECT_EQ(drawing.ModifyDelete(77, true), 0);
    EXPECT_EQ(edit_test::QueryEntities(drawing).size(), 2u);
    EXPECT_EQ(drawing.SetHistoryOldHeadPosition(), -1);
}

TEST(ModifyDelete, EmptyDrawingLeavesTheHistoryAsItWas) {
    EditDrawing drawing;
    // With a single line in the drawing, the first deletion leaves no entities at all. The two
    // calls after it then return without clearing the history, unlike a call with an unknown
    // identifier on a drawing that still has entities.
    ASSERT_EQ(drawing.OpenText(dxf_text::EntitiesSection(dxf_text::Line(0, 0, 1, 1))), 0);
    drawing.ModifyDelete(1, true);
    ASSERT_TRUE(edit_test::QueryEntities(drawing).empty());
    drawing.ModifyDelete(1, true);
    drawing.ModifyDeleteSelected(true);
    EXPECT_EQ(drawing.HistoryOldIds(), std::vector<unsigned long>{1});
}

// Regression: a walk that goes on after an edit must not read the freed record.
TEST(ModifyDelete, DataWalkContinuesPastARemovedEntity) {
    EditDrawing drawing;
    ASSERT_EQ(drawing.OpenText(ThreeEntities()), 0);
    drawing.SetDataHeadPosition();
    drawing.SetDataNextPosition(); // current: 1, next: 2
    // The walk already holds entity 2 as its next position. Removing that entity has to move the
    // position on to 3, or the next step would use a record that is gone.
    drawing.ModifyDelete(2, false);
    ASSERT_TRUE(drawing.IsDataAvailable());
    drawing.SetDataNextPosition();
    unsigned long id = 0;
    drawing.GetEntitiesID(id);
    EXPECT_EQ(id, 3u);
}

} // namespace
