// History walks: their -1 answers, and cursors that survive the lists being emptied.
#include "EditTestDrawing.h"

#include <gtest/gtest.h>

using edit_test::EditDrawing;

namespace {

// Two lines that meet at (1, 0). They get the identifiers 1 and 2 in file order, on which the
// tests below rely.
std::string TwoLines() {
    return dxf_text::EntitiesSection(dxf_text::Line(0, 0, 1, 0) + dxf_text::Line(1, 0, 1, 1));
}

// Nothing has been opened or edited, so both lists are empty and even taking the head position
// fails.
TEST(HistoryWalk, EmptyListsAnswerMinusOne) {
    EditDrawing drawing;
    EXPECT_EQ(drawing.SetHistoryOldHeadPosition(), -1);
    EXPECT_EQ(drawing.SetHistoryOldNextPosition(), -1);
    EXPECT_EQ(drawing.SetHistoryNewHeadPosition(), -1);
    EXPECT_EQ(drawing.SetHistoryNewNextPosition(), -1);
    char layer[256];
    unsigned int type, count;
    unsigned long id;
    bool selected;
    EXPECT_EQ(drawing.GetHistoryOldParams(*layer, type, id, count, selected), -1);
    EXPECT_EQ(drawing.GetHistoryNewParams(*layer, type, id, count, selected), -1);
}

TEST(HistoryWalk, ExhaustedWalkAnswersMinusOneAndKeepsTheLastRecord) {
    EditDrawing drawing;
    ASSERT_EQ(drawing.OpenText(TwoLines()), 0);
    drawing.SelectAll();
    drawing.ModifyDeleteSelected(true);
    // The head position stands before the first record, so two deleted lines allow two steps and
    // the third answers -1. That failed step leaves the cursor on the last record, which can still
    // be read.
    ASSERT_EQ(drawing.SetHistoryOldHeadPosition(), 0);
    EXPECT_EQ(drawing.SetHistoryOldNextPosition(), 0);
    EXPECT_EQ(drawing.SetHistoryOldNextPosition(), 0);
    EXPECT_EQ(drawing.SetHistoryOldNextPosition(), -1);
    char layer[256];
    unsigned int type = 0, count = 0;
    unsigned long id = 0;
    // Starts as true so that the false expected below must have been written by the call.
    bool selected = true;
    EXPECT_EQ(drawing.GetHistoryOldParams(*layer, type, id, count, selected), 0);
    EXPECT_EQ(id, 2u);
    EXPECT_EQ(type, 1u);
    EXPECT_FALSE(selected);
    unsigned int first, second;
    unsigned long packed = 0;
    char text[256];
    EXPECT_EQ(drawing.GetHistoryOldLineParams(first, second, packed, text), 0);
    EXPECT_EQ(packed, 0xffffffu);
}

// Regression: a walk that was under way when the lists were emptied must not step into freed records.
TEST(HistoryWalk, EmptyingTheListsResetsTheirCursors) {
    EditDrawing drawing;
    ASSERT_EQ(drawing.OpenText(TwoLines()), 0);
    drawing.SelectAll();
    drawing.ModifyDeleteSelected(true);
    ASSERT_EQ(drawing.SetHistoryOldHeadPosition(), 0);
    ASSERT_EQ(drawing.SetHistoryOldNextPosition(), 0);
    double a[13][2] = {{0, 0}, {0, 0}, {0, 0}, {1, 0}, {1, 0}};
    // Creating an entity starts a new history step, which empties the lists. The old walk had one
    // record left to step to, and now has to answer -1.
    drawing.CreateData(1, 1, 0, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11],
                       a[12], nullptr, true, true);
    EXPECT_EQ(drawing.SetHistoryOldNextPosition(), -1);
    char layer[256];
    unsigned int type, count;
    unsigned long id;
    bool selected;
    EXPECT_EQ(drawing.GetHistoryOldParams(*layer, type, id, count, selected), -1);
    EXPECT_EQ(drawing.SetHistoryNewNextPosition(), -1); // no head position taken yet
    // The new entity gets 3, not the 1 or 2 of the deleted lines.
    EXPECT_EQ(drawing.HistoryNewIds(), std::vector<unsigned long>{3});
}

} // namespace
