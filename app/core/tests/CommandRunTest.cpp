// Commands carried out on a real drawing in a view with the real Draw control offscreen: typed
// and clicked dialogues, the undo steps they record, and undo and redo replaying them.
#include "quadrel/CommandRun.h"
#include "DrawModuleRegistration.h"
#include "TestDirectory.h"
#include "quadrel/CommandManager.h"
#include "quadrel/DrawPass.h"
#include "quadrel/QuadrelDoc.h"
#include "quadrel/Strings.h"
#include "quadrel/ViewInteraction.h"

#include "KwDraw.h"
#include "KwDxf.h"
#include "kw/OffscreenSurface.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace fs = std::filesystem;

// The software renderer keeps per-context allocations past their release; they are not ours.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer looks this function up by its unmangled name, hence the extern "C". Each line
    // it returns is one suppression, matched against the names in the stack of a leak.
    return "leak:libOSMesa.so\n";
}

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;

// A long line along y = 0 from x = 0 to 100 (1), a short one along y = 50 (2), a TEXT on its own
// layer (3) and a closed square polyline (4).
constexpr const char* kDrawing =
    "  0\nSECTION\n  2\nENTITIES\n"
    "  0\nLINE\n  8\nCUT\n 62\n1\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 11\n100.0\n 21\n0.0\n 31\n0.0\n"
    "  0\nLINE\n  8\n0\n 10\n40.0\n 20\n50.0\n 30\n0.0\n 11\n60.0\n 21\n50.0\n 31\n0.0\n"
    "  0\nTEXT\n  8\nNOTES\n 10\n10.0\n 20\n20.0\n 30\n0.0\n 40\n2.5\n  1\nPart 7\n"
    "  0\nLWPOLYLINE\n  8\n0\n 90\n4\n 70\n1\n 10\n70\n 20\n10\n 10\n90\n 20\n10\n 10\n90\n 20\n30\n "
    "10\n70\n 20\n30\n"
    "  0\nENDSEC\n  0\nEOF\n";

// Takes the place of the window and keeps what it is told, for the tests to read. The selection
// count is also an input: Type hands it on to the interpreter, as a window would.
struct Host : quadrel::IViewHost {
    int selectionCount = 0;
    int repaints = 0;
    int cursor = 0;
    void ShowStatusCoordinates(const std::string&) override {}
    void SetCursorResource(int resource) override { cursor = resource; }
    void RequestRepaint() override { ++repaints; }
    void TakeFocus() override {}
    bool ShiftHeld() const override { return false; }
    void SelectionCountChanged(int count) override { selectionCount = count; }
    std::vector<std::string> progress;
    void ShowProgress(const std::string& text) override { progress.push_back(text); }
    // Esc held: every report asks to stop.
    bool escHeld = false;
    bool StopAsked() override { return escHeld; }
    std::string status;
    void ShowStatusMessage(const std::string& text) override { status = text; }
};

// Keeps the command line's text. The prompt is more than output: Type passes it back to the
// interpreter with the next input, and it then appears in the history lines.
struct Bar : quadrel::ICommandBar {
    std::vector<std::string> history;
    std::string prompt = "Command : ";
    void ClearHistory() override { history.clear(); }
    void AppendHistory(const std::string& line) override { history.push_back(line); }
    // Builds the prompt from the string table: a text T gives "T : ", or "T <10> : " when a
    // default of 10 is offered.
    void ShowPrompt(unsigned int number, const std::string& defaultText, bool withDefault) override {
        std::string text = quadrel::LoadString(number);
        prompt = withDefault ? text + " <" + defaultText + "> : " : text + " : ";
    }
};

class CommandRun : public testing::Test {
protected:
    // Brings the parts up in the order they depend on each other: the module is registered and the
    // document loaded before the view is created, and the view is fitted and drawn before its
    // positions are probed.
    void Open(const fs::path& file) {
        quadrel::testing::RegisterDrawModule("quadrel-commands");
        ASSERT_TRUE(document.OnOpenDocument(file.string(), nullptr));
        view.SetDocument(&document);
        ASSERT_TRUE(view.OnCreate(surface.Handle()));
        view.OnSize(kWidth, kHeight);
        view.FitView();
        ASSERT_TRUE(view.DrawPass());
        // The interpreter is declared after the input handler, so the handler gets a function that
        // finds it at the time of the call.
        input.SetInterpreter([this] { return &interpreter; });
        double x100 = 0, y100 = 0;
        Probe(0, 0, originX, originY);
        Probe(100, 100, x100, y100);
        // Two probes 100 pixels apart give the world size of a pixel on each axis, with its sign,
        // so the direction of y needs no special case. If pixel 0 lay at x = -10 and pixel 100 at
        // x = 15, scaleX would be 0.25 and world x = 0 would be pixel 40. The values are taken
        // once: a Click after a zoom or a pan would land elsewhere.
        scaleX = (x100 - originX) / 100.0;
        scaleY = (y100 - originY) / 100.0;
    }
    void OpenSmallDrawing() {
        fs::path file = kwtest::FreshTestDirectory() / "parts.dxf";
        kwtest::WriteFile(file, kDrawing);
        Open(file);
    }
    void Probe(int x, int y, double& worldX, double& worldY) {
        double z = 0;
        view.Control()->GetDrawPosition(x, y, &worldX, &worldY, &z);
    }
    int WindowX(double worldX) const { return static_cast<int>(std::lround((worldX - originX) / scaleX)); }
    int WindowY(double worldY) const { return static_cast<int>(std::lround((worldY - originY) / scaleY)); }
    // Moves, presses and releases on the same pixel, so that it is a click and not a drag.
    // Rounding to whole pixels puts the point up to half a pixel away from the one asked for, so
    // results that depend on the clicked place need a tolerance.
    void Click(double worldX, double worldY) {
        int x = WindowX(worldX), y = WindowY(worldY);
        input.MouseMove(x, y, false);
        input.LeftDown(x, y);
        input.LeftUp(x, y);
    }
    void Type(const std::string& text, int mode = quadrel::kSubmitEnter) {
        interpreter.ProcessInput(bar.prompt, text, mode, host.selectionCount);
    }
    // Marks the entities in the drawing directly, past the input handler, so the host's count has
    // to be set by hand. It is the number of ids given, which is right only if they are distinct
    // and nothing else is selected.
    void Select(std::initializer_list<unsigned long> ids) {
        for (unsigned long id : ids)
            document.Drawing().SetDataSelected(id);
        host.selectionCount = static_cast<int>(ids.size());
    }
    std::set<unsigned long> Identifiers() {
        std::set<unsigned long> ids;
        for (const CKwDxf::EntityMark& mark : document.Drawing().EntityMarks())
            ids.insert(mark.id);
        return ids;
    }
    // The last entity of the drawing, as the data walk gives it: identifier, box (minimum x, y, z,
    // maximum x, y, z) and layer.
    struct LastEntity {
        unsigned long id = 0;
        double box[6] = {};
        std::string layer;
    };
    // Walks to the end and reads the record that is then current. This moves the drawing's own
    // data position, so it must not be called in the middle of another walk.
    LastEntity Last() {
        CKwDxf& drawing = document.Drawing();
        LastEntity last;
        drawing.SetDataHeadPosition();
        while (drawing.IsDataAvailable())
            drawing.SetDataNextPosition();
        drawing.GetEntitiesID(last.id);
        double* box = last.box;
        drawing.GetCurrentDataMinMax(box[0], box[1], box[2], box[3], box[4], box[5]);
        char layer[512] = {};
        drawing.GetEntitiesLayerName(layer);
        last.layer = layer;
        return last;
    }
    void ViewPosition(double (&position)[6]) {
        view.Control()->GetViewPosition(&position[0], &position[1], &position[2], &position[3], &position[4],
                                        &position[5]);
    }
    // Writes the drawing and returns the bytes of the file, so that two states can be compared
    // whole: order, layers and colours included, not just the identifiers.
    std::string Saved(const char* name) {
        fs::path file = kwtest::FreshTestDirectory().parent_path() / name;
        EXPECT_EQ(document.Drawing().Save(file.c_str()), 0);
        return kwtest::ReadFile(file);
    }

    // The order of these members matters. They are built from top to bottom and destroyed from
    // bottom to top, and the later ones hold references or pointers to the earlier: the view draws
    // on the surface, the input handler uses the view and the document, and the runner uses all of
    // these.
    kw::OffscreenSurface surface{kWidth, kHeight};
    quadrel::CQuadrelDoc document;
    quadrel::DrawingView view;
    Host host;
    Bar bar;
    quadrel::ViewInteraction input{view, &document, host};
    quadrel::CommandRunner runner{&document, view, input, host};
    // The interpreter only reports codes. A command ready to run goes to the runner, together with
    // the interpreter itself; the other codes, such as changes of mode, go to the input handler.
    // The lambda names the interpreter inside its own initializer, which is fine as long as it is
    // called only after construction.
    quadrel::CCommandManager interpreter{&bar, [this](int code, long value) {
                                             if (code == quadrel::kNotifyRunCommand)
                                                 runner.RunCommand(value, &interpreter, view.Spline());
                                             else
                                                 input.Notify(code, value);
                                         }};
    double originX = 0, originY = 0, scaleX = 1, scaleY = 1;
};

TEST_F(CommandRun, EraseOfTwoIsUndoneWithTheirIdentifiersAndTheViewPosition) {
    OpenSmallDrawing();
    Select({1, 2});
    Type("erase");
    EXPECT_EQ(Identifiers(), (std::set<unsigned long>{3, 4}));
    EXPECT_EQ(host.selectionCount, 0);
    EXPECT_EQ(input.Mode(), quadrel::kModeIdle);
    // The view as it stands right after the erase. No zoom came between the command and this
    // reading, so it is also the position the undo has to bring back.
    double recorded[6];
    ViewPosition(recorded);
    EXPECT_TRUE(runner.UndoEnabled());
    EXPECT_FALSE(runner.RedoEnabled());

    input.MouseMove(100, 100, false);
    input.Wheel(120);
    ASSERT_TRUE(view.DrawPass());
    double zoomed[6];
    ViewPosition(zoomed);
    // Without a real change of view, the comparison after the undo would pass even if nothing had
    // been restored.
    ASSERT_NE(zoomed[0], recorded[0]);
    runner.Undo();
    EXPECT_EQ(Identifiers(), (std::set<unsigned long>{1, 2, 3, 4}));
    double restored[6];
    ViewPosition(restored);
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(restored[i], recorded[i]) << i;
    EXPECT_EQ(input.Mode(), quadrel::kModeIdle);
    EXPECT_FALSE(runner.UndoEnabled());
    EXPECT_TRUE(runner.RedoEnabled());

    runner.Redo();
    EXPECT_EQ(Identifiers(), (std::set<unsigned long>{3, 4}));
    EXPECT_TRUE(runner.UndoEnabled());
    EXPECT_FALSE(runner.RedoEnabled());
}

// The drawing's history cannot copy a TEXT, nor anyone's layer and colour: the erase keeps the
// records themselves, so the drawing comes back exactly.
TEST_F(CommandRun, UndoOfAnEraseOfEveryKindRestoresTheDrawingExactly) {
    fs::path file = fs::path(KW_CORPUS_DIR) / "dxf" / "netdxf" / "sample_2000.dxf";
    if (!fs::exists(file))
        GTEST_SKIP() << "corpus not present";
    Open(file);
    std::string before = Saved("before.dxf");
    std::size_t count = document.Drawing().EntityCount();
    // With only a few entities, taking out every third would say little about the order in which
    // they come back.
    ASSERT_GT(count, 20u);
    // Every third entity: each comes back in its old place among the others.
    std::size_t selected =
        document.Drawing().SelectEntitiesWhere([](std::uint32_t id) { return id % 3 == 1; });
    host.selectionCount = static_cast<int>(selected);
    Type("erase");
    EXPECT_EQ(document.Drawing().EntityCount(), count - selected);
    runner.Undo();
    EXPECT_EQ(Saved("some.dxf"), before);

    document.Drawing().SetDataSelectedAll();
    host.selectionCount = static_cast<int>(count);
    // The Delete key sends no text; its mode alone erases the selection, as the typed word does.
    Type("", quadrel::kSubmitDelete);
    EXPECT_EQ(document.Drawing().EntityCount(), 0u);
    // This time the undo rebuilds the drawing from nothing, with no remaining neighbours to place
    // the entities by. The redo and second undo below check that the kept records survive being
    // used more than once.
    runner.Undo();
    EXPECT_EQ(Saved("after.dxf"), before);
    runner.Redo();
    EXPECT_EQ(document.Drawing().EntityCount(), 0u);
    runner.Undo();
    EXPECT_EQ(Saved("again.dxf"), before);
}

TEST_F(CommandRun, OffsetByClicksIsUndoneAndRedone) {
    OpenSmallDrawing();
    // One letter is enough for the command, in either case: other tests type "o".
    Type("O");
    Type("10");
    EXPECT_EQ(bar.prompt, "Select object to offset : ");
    EXPECT_EQ(input.Mode(), quadrel::kCommandOffset);
    Click(50, 0);
    EXPECT_EQ(host.selectionCount, 1);
    EXPECT_EQ(bar.prompt, "Specify through point : ");
    // A search from position 0 that returns 0 means "starts with". The digits after the point are
    // left out, as they depend on the pixel that was hit.
    EXPECT_EQ(bar.history.back().rfind("Offset : 50.", 0), 0u) << bar.history.back();
    // The click only picks the side. The distance is the 10 typed before, so the new line lies at
    // y = -10 and not at -20.
    Click(50, -20);
    EXPECT_EQ(bar.prompt, "Select object to offset : ");
    std::set<unsigned long> ids = Identifiers();
    ASSERT_EQ(ids.size(), 5u);
    // The set is sorted, so its last element is the highest identifier, which the new entity is
    // expected to have; the check against Last() below confirms it.
    unsigned long created = *ids.rbegin();
    EXPECT_EQ(host.selectionCount, 0);
    // OFFSET does not end after one object: it asks for the next, with the selection cleared and
    // its mode kept. The undo and redo below therefore run while the command is still waiting.
    EXPECT_EQ(input.Mode(), quadrel::kCommandOffset);
    // The new line lies 10 below the old one.
    LastEntity entity = Last();
    EXPECT_EQ(entity.id, created);
    // Elements 1 and 4 are the lowest and highest y. For a level line both are the same.
    EXPECT_NEAR(entity.box[1], -10, 0.05);
    EXPECT_NEAR(entity.box[4], -10, 0.05);
    std::string layer = entity.layer;

    runner.Undo();
    EXPECT_EQ(Identifiers(), (std::set<unsigned long>{1, 2, 3, 4}));
    runner.Redo();
    // The redo has to bring the entity back under its old identifier, not a new one.
    EXPECT_EQ(Identifiers(), ids);
    EXPECT_EQ(Last().layer, layer);
}

TEST_F(CommandRun, OffsetOfThePolylineMakesItsPath) {
    OpenSmallDrawing();
    Type("o");
    Type("5");
    // The middle of the square's right side, at x = 90. The second click, at x = 110, is outside,
    // so the path grows by 5 and its highest x (element 3 of the box) becomes 95.
    Click(90, 20);
    ASSERT_EQ(bar.prompt, "Specify through point : ");
    Click(110, 20);
    ASSERT_EQ(Identifiers().size(), 5u);
    EXPECT_NEAR(Last().box[3], 95, 1e-6);
    runner.Undo();
    EXPECT_EQ(Identifiers().size(), 4u);
}

TEST_F(CommandRun, AStepAfterAnUndoDropsWhatCouldBeRedone) {
    OpenSmallDrawing();
    Select({1});
    Type("erase");
    runner.Undo();
    Select({4});
    Type("explode");
    // The undone erase is dropped when the explode is recorded, so there is one step and not two.
    EXPECT_EQ(runner.History().StepCount(), 1u);
    EXPECT_TRUE(runner.UndoEnabled());
    EXPECT_FALSE(runner.RedoEnabled());
    // Entity 1 is back through the undo, while 4 is gone because its pieces have taken its place.
    EXPECT_EQ(Identifiers().count(1), 1u);
    EXPECT_EQ(Identifiers().count(4), 0u);
    runner.Undo();
    EXPECT_EQ(Identifiers(), (std::set<unsigned long>{1, 2, 3, 4}));
}

// The status bar follows EXPLODE and OFFSET to their end, then shows the idle text again.
TEST_F(CommandRun, ExplodeAndOffsetShowTheirProgressToTheEnd) {
    OpenSmallDrawing();
    Select({4});
    Type("explode");
    // Four entities are one chunk: the end alone is reported.
    EXPECT_EQ(host.progress, (std::vector<std::string>{"Exploding: 100%. Press Esc to cancel.", ""}));
    host.progress.clear();
    Type("o");
    Type("10");
    Click(50, 0);
    Click(50, -20);
    ASSERT_FALSE(host.progress.empty());
    EXPECT_EQ(host.progress.back(), "");
    // The last report is the empty text that brings back the idle status, so the full percentage
    // is the one before it.
    EXPECT_EQ(host.progress.end()[-2], "Offsetting: 100%. Press Esc to cancel.");
}

// With Esc held, EXPLODE and OFFSET are taken back whole: the drawing saves as before, the status bar
// says so, and the step to redo (an undone erase) is still there.
TEST_F(CommandRun, EscHeldTakesExplodeAndOffsetBackAndKeepsTheRedo) {
    OpenSmallDrawing();
    // Erased and undone only to leave a step to redo, which the cancelled commands below must not
    // drop.
    Select({2});
    Type("erase");
    runner.Undo();
    const std::string before = Saved("before.dxf");
    host.escHeld = true;
    Select({1, 4});
    Type("explode");
    EXPECT_EQ(host.status, "The exploding was cancelled.");
    EXPECT_EQ(Saved("exploded.dxf"), before);
    host.status.clear();
    Select({1, 4});
    Type("o");
    Type("10");
    Click(50, 0);
    Click(50, -20);
    EXPECT_EQ(host.status, "The offsetting was cancelled.");
    EXPECT_EQ(Saved("offset.dxf"), before);
    // The one step is the undone erase: the cancelled commands have recorded nothing.
    EXPECT_EQ(runner.History().StepCount(), 1u);
    EXPECT_FALSE(runner.UndoEnabled());
    ASSERT_TRUE(runner.RedoEnabled());
    // The redo erases 2 again. It still fits because cancelling left the other entities under
    // their old identifiers.
    runner.Redo();
    EXPECT_EQ(Identifiers(), (std::set<unsigned long>{1, 3, 4}));
}

TEST_F(CommandRun, ThreeCommandsThreeUndosOneRedo) {
    OpenSmallDrawing();
    Select({3});
    Type("erase");
    Select({4});
    Type("explode");
    Type("o");
    Type("10");
    // The middle of the short line, which runs from x = 40 to 60 at y = 50. The next click, at y =
    // 70, puts the copy above it.
    Click(50, 50);
    Click(50, 70);
    ASSERT_EQ(runner.History().StepCount(), 3u);
    runner.Undo();
    runner.Undo();
    runner.Undo();
    EXPECT_FALSE(runner.UndoEnabled());
    EXPECT_TRUE(runner.RedoEnabled());
    EXPECT_EQ(Identifiers(), (std::set<unsigned long>{1, 2, 3, 4}));
    // The undos went from the newest step back to the oldest, so the first redo is the oldest one,
    // the erase of 3. The explode and the offset are still waiting, hence both directions are
    // enabled.
    runner.Redo();
    EXPECT_EQ(Identifiers(), (std::set<unsigned long>{1, 2, 4}));
    EXPECT_TRUE(runner.UndoEnabled());
    EXPECT_TRUE(runner.RedoEnabled());
    // Undo with nothing to undo does nothing.
    runner.Undo();
    runner.Undo();
    EXPECT_EQ(Identifiers(), (std::set<unsigned long>{1, 2, 3, 4}));
}

TEST_F(CommandRun, EscapeDuringOffsetClearsTheSelectionAndTheMode) {
    OpenSmallDrawing();
    Type("o");
    Type("10");
    Click(50, 0);
    ASSERT_EQ(host.selectionCount, 1);
    Type("", quadrel::kSubmitCancel);
    // The line is the prompt, which ends in a blank, followed by " *ESC*": hence the two blanks.
    EXPECT_EQ(bar.history.back(), "Specify through point :  *ESC*");
    EXPECT_EQ(host.selectionCount, 0);
    EXPECT_EQ(input.Mode(), quadrel::kModeIdle);
    // The command was left before it made anything, so there is nothing to undo.
    EXPECT_EQ(runner.History().StepCount(), 0u);
}

TEST_F(CommandRun, DeleteKeyDuringOffsetLeavesTheDrawing) {
    OpenSmallDrawing();
    Type("o");
    // Something is selected on purpose: with OFFSET running, the Delete key must not erase it as
    // it does when no command is active.
    Select({1});
    Type("", quadrel::kSubmitDelete);
    EXPECT_EQ(Identifiers().size(), 4u);
}

} // namespace
