/*
 * Sends mouse and keyboard input to the active view and compares what the program shows before and
 * after. The order matters: the crossing drag makes the selection that Esc must clear, and the
 * typed word is what Esc must cancel. Zooming and panning are judged by the extents the Draw
 * control reports. The wheel and the window commands are sent as events straight to their
 * handlers, the rest through the simulator.
 */
#include "InputExercise.h"

#include "CommandBarDlg.h"
#include "CommandIds.h"
#include "ExerciseSupport.h"
#include "MainFrame.h"
#include "QuadrelView.h"
#include "quadrel/DrawPass.h"

#include <KwDraw.h>
#include <cstdio>
#include <wx/statusbr.h>
#include <wx/uiaction.h>

namespace quadrel::ui {

bool ExerciseInput(CMainFrame& frame) {
    CQuadrelView* view = frame.ActiveView();
    if (!Check("input", view != nullptr && view->HasDrawControl(), "a view with its Draw control"))
        return false;
    wxUIActionSimulator input;
    wxSize size = view->GetClientSize();
    // The corners are taken 5 pixels inside the client area, so the drag starts and ends within
    // the view.
    wxPoint topRight = view->ClientToScreen(wxPoint(size.x - 5, 5));
    wxPoint bottomLeft = view->ClientToScreen(wxPoint(5, size.y - 5));
    bool passed = true;

    input.MouseMove(view->ClientToScreen(wxPoint(size.x / 2, size.y / 2)));
    Settle();
    // The second move, 3 pixels on, gives a real motion even if the pointer already rested in the
    // middle.
    input.MouseMove(view->ClientToScreen(wxPoint(size.x / 2 + 3, size.y / 2 + 3)));
    Settle();
    wxString status = frame.GetStatusBar()->GetStatusText(1);
    std::fprintf(stderr, "quadrel: status %s\n", static_cast<const char*>(status.utf8_str()));
    passed &= Check("input", status.StartsWith("X : ") && status.Contains(",   Y : "),
                    "coordinates in the status bar");

    // Right to left over the whole view: a crossing selection of everything drawn.
    input.MouseMove(topRight);
    Settle();
    input.MouseDown();
    Settle();
    // The stop halfway gives the view a move with the button held before the drag reaches its end.
    input.MouseMove(wxPoint((topRight.x + bottomLeft.x) / 2, (topRight.y + bottomLeft.y) / 2));
    Settle();
    input.MouseMove(bottomLeft);
    Settle();
    input.MouseUp();
    Settle();
    int selected = view->Interaction().SelectionCount();
    std::fprintf(stderr, "quadrel: selected %d\n", selected);
    passed &= Check("input", selected > 0, "a crossing drag selects");

    input.Text("erase");
    Settle();
    wxString typed = frame.CommandLine()->Input();
    // The comparison ignores case, so it holds whether or not the command line turns letters into
    // capitals.
    passed &= Check("input", typed.Upper() == "ERASE", "typing in the view reaches the command line");
    input.Char(WXK_ESCAPE);
    Settle();
    passed &= Check("input", view->Interaction().SelectionCount() == 0, "Esc clears the selection");
    passed &= Check("input", frame.CommandLine()->Input().empty(), "Esc cancels the typed command");

    double before[6], after[6];
    view->Drawing().Control()->GetDrawSize(&before[0], &before[1], &before[2], &before[3], &before[4],
                                           &before[5]);
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    // A rotation equal to the delta is one notch forward.
    wheel.m_wheelRotation = 120;
    wheel.m_wheelDelta = 120;
    wheel.SetEventObject(view);
    view->ProcessWindowEvent(wheel);
    Settle();
    view->Drawing().Control()->GetDrawSize(&after[0], &after[1], &after[2], &after[3], &after[4], &after[5]);
    // Elements 0 and 3 are the two x limits, so their difference is the width shown; a smaller
    // width means a closer view.
    passed &= Check("input", after[3] - after[0] < before[3] - before[0], "the wheel zooms in");

    view->SetFocus();
    Settle();
    view->Drawing().Control()->GetDrawSize(&before[0], &before[1], &before[2], &before[3], &before[4],
                                           &before[5]);
    input.Char(WXK_LEFT);
    Settle();
    view->Drawing().Control()->GetDrawSize(&after[0], &after[1], &after[2], &after[3], &after[4], &after[5]);
    // Panning shifts both limits by the same amount: going from 0..100 to -10..90 changes the left
    // limit but keeps the width at 100. A zoom would fail the second half of the test.
    passed &= Check("input", after[0] != before[0] && after[3] - after[0] == before[3] - before[0],
                    "an arrow key pans the view instead of reaching the command line");
    passed &= Check("input", frame.CommandLine()->Input().empty(), "the arrow key typed nothing");

    auto command = [&frame](int id) {
        wxCommandEvent event(wxEVT_MENU, ToolkitId(id));
        event.SetEventObject(&frame);
        frame.ProcessWindowEvent(event);
        Settle();
    };
    // The counts from here on are absolute, so the session has to start with exactly one document
    // window.
    command(ID_WINDOW_NEW);
    passed &= Check("input", frame.DocumentWindowCount() == 2, "Window > New Window opens a second tab");
    command(ID_WINDOW_TILE);
    command(ID_WINDOW_CASCADE);
    passed &= Check("input", frame.DocumentWindowCount() == 2, "tiling and cascading keep both windows");
    command(ID_FILE_CLOSE);
    // The active view is asked for again, since the view held from the start may belong to the
    // window just closed.
    passed &= Check("input", frame.DocumentWindowCount() == 1 && frame.ActiveView() != nullptr,
                    "File > Close closes one window of the document");
    return passed;
}

} // namespace quadrel::ui
