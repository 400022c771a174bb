// The history on its own, with a view that records what is asked of it.
#include "quadrel/HistoryManager.h"
#include "TestDirectory.h"
#include "kwtest/CorpusFiles.h"

#include "KwDxf.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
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

// An erase also takes what only the erased entities owned and the references to them out of other
// records (groups, sort tables, hatch boundaries, reactors, dictionaries): undo puts all of it back and
// redo takes it out again, so that the saved file is each time the one before or after the erase, on
// every corpus drawing, for every third entity erased and for all of them.

// Runs the command on every corpus drawing for every third entity selected and for all of them;
// undo must give back the saved file of before, redo the one of after. The count of drawings, and of
// those where the command changed other records than the entities too (where the check means most).
struct CorpusRun {
    int drawings = 0;
    int changedOthers = 0;
};

CorpusRun UndoRedoOnTheCorpus(const char* what, const std::function<void(CKwDxf&, bool history)>& command) {
    namespace fs = std::filesystem;
    CorpusRun run;
    const fs::path directory = kwtest::FreshTestDirectory();
    auto saved = [&](CKwDxf& drawing) {
        const fs::path file = directory / "saved.dxf";
        EXPECT_EQ(drawing.Save(file.c_str()), 0);
        return kwtest::ReadFile(file);
    };
    for (const fs::path& path : kwtest::CorpusDrawings()) {
        CKwDxf drawing;
        if (drawing.Open(path.c_str()) != 0 || drawing.EntityCount() == 0)
            continue;
        ++run.drawings;
        SCOPED_TRACE(path.string());
        RecordingView view;
        quadrel::CHistoryManager history;
        const std::string before = saved(drawing);
        for (int every : {3, 1}) {
            drawing.SelectEntitiesWhere([every](std::uint32_t id) { return (id - 1) % every == 0; });
            history.PrepareStep(drawing);
            command(drawing, true);
            history.RecordStep(drawing, view);
            const std::string after = saved(drawing);
            history.Undo(drawing, view);
            EXPECT_EQ(kwtest::Parting(saved(drawing), before), "")
                << "undo after " << what << " every " << every;
            history.Redo(drawing, view);
            EXPECT_EQ(kwtest::Parting(saved(drawing), after), "")
                << "redo after " << what << " every " << every;
            history.Undo(drawing, view);
            EXPECT_EQ(kwtest::Parting(saved(drawing), before), "")
                << "undo again after " << what << " every " << every;
            drawing.SetDataUnSelectedAll();
        }
        drawing.SetDataSelectedAll();
        command(drawing, false);
        if (drawing.TakeReferenceChanges())
            ++run.changedOthers;
    }
    return run;
}

TEST(HistoryOnTheCorpus, EraseUndoRedoGiveBackEveryGroupOfTheDrawing) {
    if (kwtest::CorpusDrawings().empty())
        GTEST_SKIP() << "corpus not present";
    const CorpusRun run = UndoRedoOnTheCorpus(
        "erasing", [](CKwDxf& drawing, bool history) { drawing.ModifyDeleteSelected(history); });
    EXPECT_GT(run.drawings, 90);
    EXPECT_GT(run.changedOthers, 10);
}

// EXPLODE removes its originals as ERASE does, with what only they owned and the references to them.
TEST(HistoryOnTheCorpus, ExplodeUndoRedoGiveBackEveryGroupOfTheDrawing) {
    if (kwtest::CorpusDrawings().empty())
        GTEST_SKIP() << "corpus not present";
    const CorpusRun run = UndoRedoOnTheCorpus(
        "exploding", [](CKwDxf& drawing, bool) { drawing.ModifyExplode(0.01, 0.05, 1000, 0); });
    EXPECT_GT(run.drawings, 90);
    EXPECT_GT(run.changedOthers, 5);
}

// Undo and redo of erase, explode and offset, each of a scattered third of the entities, on the drawings
// of the folder KW_HISTORY_DRAWINGS names (the random drawings cli/tests/ezdxf_random_check.py writes
// with ezdxf): undo gives back the saved file before the edit byte for byte, redo the one after it.
TEST(HistoryOnGeneratedDrawings, EraseExplodeOffsetUndoRedoGiveBackTheSavedFile) {
    namespace fs = std::filesystem;
    const char* folder = std::getenv("KW_HISTORY_DRAWINGS");
    if (folder == nullptr)
        GTEST_SKIP() << "KW_HISTORY_DRAWINGS names no folder of drawings";
    const std::vector<fs::path> drawingFiles = kwtest::FilesBelow(folder, ".dxf");
    ASSERT_FALSE(drawingFiles.empty()) << folder;
    const fs::path directory = kwtest::FreshTestDirectory();
    auto saved = [&](CKwDxf& drawing) {
        const fs::path file = directory / "saved.dxf";
        EXPECT_EQ(drawing.Save(file.c_str()), 0);
        return kwtest::ReadFile(file);
    };
    const std::vector<std::pair<const char*, std::function<void(CKwDxf&)>>> edits = {
        {"erase", [](CKwDxf& drawing) { drawing.ModifyDeleteSelected(true); }},
        {"explode", [](CKwDxf& drawing) { drawing.ModifyExplode(0.05, 0.01, 50000, 0); }},
        {"offset", [](CKwDxf& drawing) { drawing.ModifyOffset(1.5, -1000, -1000, 0, 0, 0, nullptr, 0); }},
    };
    for (const fs::path& path : drawingFiles) {
        CKwDxf drawing;
        ASSERT_EQ(drawing.Open(path.c_str()), 0) << path;
        RecordingView view;
        quadrel::CHistoryManager history;
        for (std::uint32_t salt = 0; salt < edits.size(); ++salt) {
            const auto& [name, edit] = edits[salt];
            SCOPED_TRACE(path.filename().string() + " " + name);
            const std::string before = saved(drawing);
            drawing.SelectEntitiesWhere(
                [salt](std::uint32_t id) { return (id * 2654435761u + salt) % 3 == 0; });
            history.PrepareStep(drawing);
            edit(drawing);
            history.RecordStep(drawing, view);
            drawing.SetDataUnSelectedAll();
            const std::string after = saved(drawing);
            history.Undo(drawing, view);
            const std::string undone = kwtest::Parting(saved(drawing), before);
            EXPECT_TRUE(undone.empty()) << "undo: " << undone;
            history.Redo(drawing, view);
            const std::string redone = kwtest::Parting(saved(drawing), after);
            EXPECT_TRUE(redone.empty()) << "redo: " << redone;
        }
        // Back through all three edits to the drawing as read.
        for (std::size_t step = 0; step < edits.size(); ++step)
            history.Undo(drawing, view);
        CKwDxf unedited;
        ASSERT_EQ(unedited.Open(path.c_str()), 0);
        const std::string whole = kwtest::Parting(saved(drawing), saved(unedited));
        EXPECT_TRUE(whole.empty()) << path.filename() << " undone whole: " << whole;
    }
}

} // namespace
