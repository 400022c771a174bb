// The view's input rules with the real Draw control on an offscreen surface: clicks and
// rectangles select through the picking pass, zoom and pan modes move the view.
#include "quadrel/ViewInteraction.h"
#include "DrawModuleRegistration.h"
#include "TestDirectory.h"
#include "quadrel/DrawPass.h"
#include "quadrel/QuadrelDoc.h"

#include "KwDraw.h"
#include "KwDxf.h"
#include "kw/OffscreenSurface.h"

#include <cmath>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

// The software renderer keeps per-context allocations past their release; they are not ours.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer looks this function up by its plain name, hence extern "C". Leaks whose stack
    // matches the pattern are left out of its report, and others still fail the run.
    return "leak:libOSMesa.so\n";
}

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;

// Two lines: a long one along y = 0 from x = 0 to 100, and a short one along y = 50 from x = 40
// to 60, so that a rectangle can hold the short one while the long one sticks out of it.
constexpr const char* kDrawing =
    "  0\nSECTION\n  2\nENTITIES\n"
    "  0\nLINE\n  8\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 11\n100.0\n 21\n0.0\n 31\n0.0\n"
    "  0\nLINE\n  8\n0\n 10\n40.0\n 20\n50.0\n 30\n0.0\n 11\n60.0\n 21\n50.0\n 31\n0.0\n"
    "  0\nENDSEC\n  0\nEOF\n";

// Stands in for the window around the view. It keeps the latest status text, cursor and selection
// count, and adds up repaints and focus calls. The shift field works the other way: a test sets it
// and the input code reads it through ShiftHeld.
struct RecordingHost : quadrel::IViewHost {
    std::string status;
    int cursor = 0;
    int repaints = 0;
    int focus = 0;
    bool shift = false;
    int selectionCount = 0;
    void ShowStatusCoordinates(const std::string& text) override { status = text; }
    void SetCursorResource(int resource) override { cursor = resource; }
    void RequestRepaint() override { ++repaints; }
    void TakeFocus() override { ++focus; }
    bool ShiftHeld() const override { return shift; }
    void SelectionCountChanged(int count) override { selectionCount = count; }
};

// Fits the two-line drawing into an offscreen view and measures how window pixels map to world
// coordinates, so that tests can aim at world points. The mapping is taken once: after a zoom or
// pan, WindowX and WindowY still answer the pixels of the first view.
class ViewInteraction : public testing::Test {
protected:
    void SetUp() override {
        quadrel::testing::RegisterDrawModule("quadrel-view");
        fs::path file = kwtest::FreshTestDirectory() / "two-lines.dxf";
        kwtest::WriteFile(file, kDrawing);
        ASSERT_TRUE(document.OnOpenDocument(file.string(), nullptr));
        view.SetDocument(&document);
        ASSERT_TRUE(view.OnCreate(surface.Handle()));
        view.OnSize(kWidth, kHeight);
        // The fit needs the window size and the probes need the fitted view, so size, fit, draw
        // and probe have to stay in this order.
        view.FitView();
        ASSERT_TRUE(view.DrawPass());
        // World to window is linear: find it from two probes.
        Probe(0, 0, originX, originY);
        double x100 = 0, y100 = 0;
        Probe(100, 100, x100, y100);
        // World units per pixel. If pixel 0 lies at world -10 and pixel 100 at 20, the scale is
        // 0.3, and WindowX(50) gives 60 / 0.3 = 200.
        scaleX = (x100 - originX) / 100.0;
        scaleY = (y100 - originY) / 100.0;
    }
    void Probe(int x, int y, double& worldX, double& worldY) {
        double z = 0;
        view.Control()->GetDrawPosition(x, y, &worldX, &worldY, &z);
    }
    // Rounds to the nearest pixel, so the world point found there can be up to half a pixel away
    // from the one asked for.
    int WindowX(double worldX) const { return static_cast<int>(std::lround((worldX - originX) / scaleX)); }
    int WindowY(double worldY) const { return static_cast<int>(std::lround((worldY - originY) / scaleY)); }
    // A whole press, move and release with the left button. Equal or nearly equal ends make it a
    // click.
    void Drag(int x0, int y0, int x1, int y1) {
        input.LeftDown(x0, y0);
        input.MouseMove(x1, y1, true);
        input.LeftUp(x1, y1);
    }
    // Walks the drawing's entities to read the selected flag of one of them; an unknown id answers
    // false. The walk moves the drawing's own read position, and it steps forward before each read
    // because the head position lies before the first entity.
    bool Selected(unsigned long id) {
        CKwDxf& drawing = document.Drawing();
        drawing.SetDataHeadPosition();
        while (drawing.IsDataAvailable()) {
            drawing.SetDataNextPosition();
            char layer[256];
            unsigned int type = 0, count = 0;
            unsigned long entity = 0;
            bool selected = false;
            drawing.GetDataParams(*layer, type, entity, count, selected);
            if (entity == id)
                return selected;
        }
        return false;
    }
    // The tests use box[0] and box[3] as the left and right ends of the view, so box[3] - box[0]
    // is its width, which shrinks on zooming in.
    void ViewBox(double (&box)[6]) {
        view.Control()->GetDrawSize(&box[0], &box[1], &box[2], &box[3], &box[4], &box[5]);
    }

    kw::OffscreenSurface surface{kWidth, kHeight};
    quadrel::CQuadrelDoc document;
    quadrel::DrawingView view;
    RecordingHost host;
    // Refers to the view, the document and the host, so it is declared after them: members are
    // built in this order and destroyed in reverse.
    quadrel::ViewInteraction input{view, &document, host};
    double originX = 0, originY = 0, scaleX = 1, scaleY = 1;
};

TEST_F(ViewInteraction, ClickOnALineSelectsItAndShiftClickDeselects) {
    int x = WindowX(50), y = WindowY(50);
    // A move of 2 by 1 pixels between press and release still counts as a click, not as a
    // selection rectangle.
    Drag(x, y, x + 2, y + 1);
    EXPECT_EQ(input.SelectionCount(), 1);
    EXPECT_EQ(host.selectionCount, 1);
    EXPECT_TRUE(Selected(2));
    EXPECT_FALSE(Selected(1));
    host.shift = true;
    Drag(x, y, x, y);
    EXPECT_EQ(input.SelectionCount(), 0);
    EXPECT_FALSE(Selected(2));
}

TEST_F(ViewInteraction, ClickOnNothingSelectsNothing) {
    // y = 25 is halfway between the lines at 0 and 50, out of the pick's reach of both.
    Drag(WindowX(50), WindowY(25), WindowX(50), WindowY(25));
    EXPECT_EQ(input.SelectionCount(), 0);
}

TEST_F(ViewInteraction, WindowSelectionKeepsOnlyWhatLiesInside) {
    // Left to right over both lines' middle parts: the long line sticks out, the short one is inside.
    Drag(WindowX(30), WindowY(60), WindowX(70), WindowY(-10));
    EXPECT_EQ(input.SelectionCount(), 1);
    EXPECT_TRUE(Selected(2));
    EXPECT_FALSE(Selected(1));
}

TEST_F(ViewInteraction, CrossingSelectionTakesWhatItTouches) {
    // The same area as in the window selection test, but dragged from right to left. The direction
    // alone turns it into a crossing selection, which also takes the long line.
    Drag(WindowX(70), WindowY(60), WindowX(30), WindowY(-10));
    EXPECT_EQ(input.SelectionCount(), 2);
    EXPECT_TRUE(Selected(1));
    EXPECT_TRUE(Selected(2));
}

TEST_F(ViewInteraction, EscapeClearsTheSelectionAndTheMode) {
    Drag(WindowX(70), WindowY(60), WindowX(30), WindowY(-10));
    input.Command(quadrel::kModeZoomIn);
    input.Escape();
    EXPECT_EQ(input.SelectionCount(), 0);
    EXPECT_EQ(input.Mode(), quadrel::kModeIdle);
    EXPECT_FALSE(Selected(1));
    EXPECT_EQ(host.cursor, 189);
}

TEST_F(ViewInteraction, ZoomWindowClickOnlyRepaintsAndADragZoomsAndTheModeStays) {
    input.Command(quadrel::kModeZoomWindow);
    EXPECT_EQ(host.cursor, 197);
    double before[6], after[6];
    ViewBox(before);
    // Too small for a zoom rectangle, so the view box must stay as it was.
    Drag(200, 150, 202, 151);
    ViewBox(after);
    EXPECT_DOUBLE_EQ(before[0], after[0]);
    EXPECT_DOUBLE_EQ(before[3], after[3]);
    Drag(100, 100, 200, 200);
    ViewBox(after);
    // The rectangle is 100 pixels square in a 400 by 300 window. With the proportions kept, the
    // height limits the zoom to 300 / 100 = 3, about a third of the old width, so 0.6 leaves ample
    // room.
    EXPECT_LT(after[3] - after[0], (before[3] - before[0]) * 0.6);
    EXPECT_EQ(input.Mode(), quadrel::kModeZoomWindow);
    EXPECT_EQ(input.SelectionCount(), 0);
}

TEST_F(ViewInteraction, RectangleInAZoomModeIsRefused) {
    input.Command(quadrel::kModePanLeft);
    // The same drag selects both lines in idle mode.
    Drag(WindowX(70), WindowY(60), WindowX(30), WindowY(-10));
    EXPECT_EQ(input.SelectionCount(), 0);
}

TEST_F(ViewInteraction, MiddleButtonPansFromAnyModeAndReturnsToIt) {
    input.Command(quadrel::kModeZoomIn);
    // MiddleDown takes no position, so this move sets the point from which the pan starts.
    input.MouseMove(200, 150, false);
    double before[6], after[6];
    ViewBox(before);
    input.MiddleDown();
    EXPECT_EQ(input.Mode(), quadrel::kModeRealPan);
    EXPECT_EQ(host.cursor, 198);
    input.MouseMove(240, 150, false);
    input.MiddleUp();
    ViewBox(after);
    EXPECT_NE(before[0], after[0]);
    EXPECT_EQ(input.Mode(), quadrel::kModeZoomIn);
    EXPECT_EQ(host.cursor, 199);
}

TEST_F(ViewInteraction, WheelZoomsAboutTheCursor) {
    // Wheel gets an amount but no position; the zoom centre comes from this last move.
    input.MouseMove(WindowX(50), WindowY(0), false);
    double before[6], after[6];
    ViewBox(before);
    input.Wheel(120);
    ViewBox(after);
    EXPECT_LT(after[3] - after[0], before[3] - before[0]);
    double x = 0, y = 0;
    // WindowX still uses the mapping from SetUp, so this is the pixel where the cursor stands. The
    // world point under it must still be near x = 50 after the zoom.
    Probe(WindowX(50), WindowY(0), x, y);
    EXPECT_NEAR(x, 50, 1.0);
}

TEST_F(ViewInteraction, MovingShowsTheWorldCoordinatesWithThreeDecimals) {
    input.MouseMove(WindowX(50), WindowY(50), false);
    double x = 0, y = 0;
    // The expected numbers are read back from the pixel, since rounding to a pixel can shift them
    // slightly from 50.
    Probe(WindowX(50), WindowY(50), x, y);
    char expected[160];
    std::snprintf(expected, sizeof expected, "X : %.3f,   Y : %.3f,   Z : %.3f ", x, y, 0.0);
    EXPECT_EQ(host.status, expected);
}

// The pick runs at the point of the previous move, after a small move only.
TEST_F(ViewInteraction, HoverFindsTheEntityUnderTheCursor) {
    input.MouseMove(WindowX(50), WindowY(50), false);
    input.MouseMove(WindowX(50) + 1, WindowY(50), false);
    EXPECT_EQ(input.Hovered(), 2u);
    int repaints = host.repaints;
    input.MouseMove(WindowX(50) + 2, WindowY(50), false);
    EXPECT_EQ(host.repaints, repaints) << "no repaint while the hovered entity stays";
    // The jump to y = 25 is too large to pick; the one-pixel move after it picks at the place
    // where the jump ended.
    input.MouseMove(WindowX(50) + 2, WindowY(25), false);
    input.MouseMove(WindowX(50) + 3, WindowY(25), false);
    EXPECT_EQ(input.Hovered(), 0u);
}

TEST_F(ViewInteraction, NotificationsSetTheModeAndClear) {
    input.Notify(quadrel::kNotifySetMode, quadrel::kCommandErase);
    EXPECT_EQ(input.Mode(), quadrel::kCommandErase);
    EXPECT_EQ(host.cursor, 206);
    // An unknown mode number is ignored, and the erase mode stays.
    input.Notify(quadrel::kNotifySetMode, 12345);
    EXPECT_EQ(input.Mode(), quadrel::kCommandErase);
    // Unlike the pan mode above, the erase mode lets a rectangle select.
    Drag(WindowX(70), WindowY(60), WindowX(30), WindowY(-10));
    EXPECT_EQ(input.SelectionCount(), 2);
    // With 0 a cancel clears the selection but keeps the mode; with 1, as below, it returns to
    // idle as well.
    input.Notify(quadrel::kNotifyCancel, 0);
    EXPECT_EQ(input.SelectionCount(), 0);
    EXPECT_EQ(input.Mode(), quadrel::kCommandErase);
    input.Notify(quadrel::kNotifyCancel, 1);
    EXPECT_EQ(input.Mode(), quadrel::kModeIdle);
    EXPECT_EQ(host.focus, 2);
}

} // namespace
