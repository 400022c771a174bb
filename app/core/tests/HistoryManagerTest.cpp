// The history on its own, with a view that records what is asked of it.
#include "quadrel/HistoryManager.h"
#include "TestDirectory.h"

#include "KwDxf.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace {

constexpr const char* kTwoLines = "  0\nSECTION\n  2\nENTITIES\n"
                                  "  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 11\n10\n 21\n0\n"
                                  "  0\nLINE\n  8\n0\n 10\n0\n 20\n5\n 11\n10\n 21\n5\n"
                                  "  0\nENDSEC\n  0\nEOF\n";

struct RecordingView : quadrel::IHistoryView {
    std::vector<bool> busy;
    std::vector<std::vector<double>> positions;
    double current[6] = {1, 2, 0, 3, 4, 0};
    bool failToMove = false;
    bool GetViewPosition(double position[6]) override {
        std::copy(current, current + 6, position);
        return true;
    }
    void SetViewPosition(const double position[6]) override {
        if (failToMove)
            throw std::runtime_error("no rendering context");
        positions.emplace_back(position, position + 6);
    }
    void SetBusy(bool value) override { busy.push_back(value); }
    void RequestRepaint() override {}
};

class History : public testing::Test {
protected:
    void SetUp() override {
        auto file = kwtest::FreshTestDirectory() / "two-lines.dxf";
        kwtest::WriteFile(file, kTwoLines);
        ASSERT_EQ(drawing.Open(file.c_str()), 0);
    }
    void Erase(unsigned long id) {
        drawing.SetDataSelected(id);
        history.PrepareStep(drawing);
        drawing.ModifyDeleteSelected(true);
        history.RecordStep(drawing, view);
    }
    std::size_t Count() const { return drawing.EntityRecords().GetCount(); }

    CKwDxf drawing;
    RecordingView view;
    quadrel::CHistoryManager history;
};

TEST_F(History, NothingRecordedEnablesNothingAndUndoDoesNothing) {
    history.Undo(drawing, view);
    history.Redo(drawing, view);
    EXPECT_FALSE(history.UndoEnabled());
    EXPECT_FALSE(history.RedoEnabled());
    EXPECT_TRUE(view.busy.empty());
}

TEST_F(History, EnableStatesFollowTheCurrentPosition) {
    Erase(1);
    EXPECT_TRUE(history.UndoEnabled());
    EXPECT_FALSE(history.RedoEnabled());
    Erase(2);
    history.Undo(drawing, view);
    EXPECT_TRUE(history.UndoEnabled());
    EXPECT_TRUE(history.RedoEnabled());
    history.Undo(drawing, view);
    EXPECT_FALSE(history.UndoEnabled());
    EXPECT_TRUE(history.RedoEnabled());
    EXPECT_EQ(history.CurrentPosition(), -1);
    EXPECT_EQ(Count(), 2u);
}

TEST_F(History, ValuesAndViewPositionAreCopiedIntoTheStep) {
    Erase(2);
    const quadrel::HistoryStep& step = history.StepAt(0);
    ASSERT_EQ(step.oldRecords.size(), 1u);
    EXPECT_EQ(step.oldRecords[0].identifier, 2u);
    EXPECT_EQ(step.oldRecords[0].name, "0");
    EXPECT_DOUBLE_EQ(step.oldRecords[0].values[1][0], 5);
    EXPECT_TRUE(step.newRecords.empty());
    EXPECT_DOUBLE_EQ(step.viewPosition[3], 3);
}

TEST_F(History, AStepWithoutRecordsOnlyMovesTheView) {
    history.PrepareStep(drawing);
    history.RecordStep(drawing, view);
    history.Undo(drawing, view);
    EXPECT_EQ(Count(), 2u);
    ASSERT_EQ(view.positions.size(), 1u);
    EXPECT_DOUBLE_EQ(view.positions[0][0], 1);
}

TEST_F(History, BusyModeIsLeftEvenWhenAReplayFails) {
    Erase(1);
    view.failToMove = true;
    EXPECT_THROW(history.Undo(drawing, view), std::runtime_error);
    EXPECT_EQ(view.busy, (std::vector<bool>{true, false}));
    EXPECT_THROW(history.Redo(drawing, view), std::runtime_error);
    EXPECT_EQ(view.busy, (std::vector<bool>{true, false, true, false}));
}

TEST_F(History, RestoringAnIdentifierThatIsThereAddsNothing) {
    const auto& head = *drawing.EntityRecords().GetHead();
    EXPECT_EQ(drawing.RestoreEntityRecord(head), -1);
    EXPECT_EQ(Count(), 2u);
}

} // namespace
