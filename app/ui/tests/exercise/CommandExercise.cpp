/*
 * Drives the command line with simulated keys and clicks and judges each step by the prompt, the
 * selection count and the number of entities in the drawing. World coordinates of a polyline are
 * first turned into window pixels, so that the clicks land on it and beside it. The stages build
 * on each other: the offset leaves something to undo, the undo something to redo, and the erase
 * works on the redone drawing. Real input is sent except for Redo, which goes to the frame as a
 * menu event.
 */
#include "CommandExercise.h"

#include "CommandBarDlg.h"
#include "CommandIds.h"
#include "ExerciseSupport.h"
#include "MainFrame.h"
#include "QuadrelView.h"
#include "quadrel/DrawPass.h"
#include "quadrel/QuadrelDoc.h"

#include <KwDraw.h>
#include <KwDxf.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <kw/EntityValues.h>
#include <vector>
#include <wx/uiaction.h>

namespace quadrel::ui {

namespace {

// The first vertex of the drawing's first polyline, in world coordinates.
bool FirstPolylineVertex(CKwDxf& drawing, double& x, double& y) {
    // The walk uses the drawing's own read position: it starts at the head and steps before each
    // read. That position is left on the polyline found, so later code has to set it again before
    // reading.
    drawing.SetDataHeadPosition();
    while (drawing.IsDataAvailable()) {
        drawing.SetDataNextPosition();
        char layer[260] = {};
        unsigned int type = 0, count = 0;
        unsigned long id = 0;
        bool selected = false;
        drawing.GetDataParams(layer[0], type, id, count, selected);
        // A polyline without vertices is passed over too, which makes the index 0 below valid.
        if (type != kw::kTypeLWPolyLine || count == 0)
            continue;
        kw::ValueBuffers values;
        // The buffers are sized for this entity's vertex count before QueryValues fills them.
        values.Fit(count);
        unsigned int colour = 0;
        kw::QueryValues(drawing, &CKwDxf::GetDataValue, type, &colour, values);
        x = values.a(kw::PolylineValues::kX)[0];
        y = values.a(kw::PolylineValues::kY)[0];
        return true;
    }
    return false;
}

} // namespace

// A missing view, Draw control, DXF document or polyline ends the session at once. After that a
// failed check only clears passed and the later steps still run, because &= evaluates Check every
// time. No stage test matches Erase or None, so both run to the end.
bool ExerciseCommands(CMainFrame& frame, CommandStage last) {
    CQuadrelView* view = frame.ActiveView();
    if (!Check("commands",
               view != nullptr && view->HasDrawControl() && view->Document() &&
                   view->Document()->Kind() == kDocumentDxf,
               "a drawing view with its Draw control"))
        return false;
    CKwDxf& drawing = view->Document()->Drawing();
    double vertexX = 0, vertexY = 0;
    if (!Check("commands", FirstPolylineVertex(drawing, vertexX, vertexY), "the drawing has a polyline"))
        return false;
    kw::IDraw* control = view->Drawing().Control();
    // World to window is linear: two probes give it.
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0, z = 0;
    // The probes lie 100 pixels apart on both axes, so (x1 - x0) / 100 is the world length of one
    // pixel. With x0 = 50 and x1 = 250 a pixel is 2 units, and world x 90 falls on pixel (90 - 50)
    // / 2 = 20. A y axis that runs upwards gives a negative step, which the same division handles.
    // The points hold only while the view is neither panned nor zoomed.
    control->GetDrawPosition(0, 0, &x0, &y0, &z);
    control->GetDrawPosition(100, 100, &x1, &y1, &z);
    auto window = [&](double x, double y) {
        return wxPoint(static_cast<int>(std::lround((x - x0) / ((x1 - x0) / 100.0))),
                       static_cast<int>(std::lround((y - y0) / ((y1 - y0) / 100.0))));
    };
    wxSize size = view->GetClientSize();
    wxPoint onPath = window(vertexX, vertexY);
    // Beside the polyline: outside its box, towards the nearer side of the view.
    double box[6] = {};
    drawing.SetDataHeadPosition();
    drawing.SetDataNextPosition();
    drawing.GetCurrentDataMinMax(box[0], box[1], box[2], box[3], box[4], box[5]);
    wxPoint boxLeft = window(box[0], box[1]);
    wxPoint boxRight = window(box[3], box[4]);
    // In a view 800 pixels wide, a box from 300 to 780 gives 805, which is beyond 795, so the
    // point moves to 300 - 25 = 275.
    int besideX = std::max(boxLeft.x, boxRight.x) + 25;
    if (besideX > size.x - 5)
        besideX = std::min(boxLeft.x, boxRight.x) - 25;
    wxPoint beside(besideX, (boxLeft.y + boxRight.y) / 2);
    std::fprintf(stderr, "quadrel: commands polyline vertex (%.3f, %.3f) at (%d, %d), beside at (%d, %d)\n",
                 vertexX, vertexY, onPath.x, onPath.y, beside.x, beside.y);

    wxUIActionSimulator input;
    CCommandBarDlg* line = frame.CommandLine();
    auto prompt = [line] { return std::string(line->Prompt().utf8_str()); };
    auto click = [&](wxPoint point) {
        input.MouseMove(view->ClientToScreen(point));
        Settle();
        input.MouseClick();
        Settle();
    };
    bool passed = true;
    bool enabled = false;
    std::size_t before = drawing.EntityCount();

    input.MouseMove(view->ClientToScreen(wxPoint(size.x / 2, size.y / 2)));
    Settle();
    input.Text("ab");
    // Three presses for two letters: the third meets an empty input and must leave the prompt text
    // alone.
    for (int press = 0; press < 3; ++press)
        input.Char(WXK_BACK);
    Settle();
    passed &=
        Check("commands", line->Input().empty() && prompt() == "Command : ", "Backspace stops at the prompt");
    input.Text("o");
    input.Char(WXK_RETURN);
    Settle();
    passed &=
        Check("commands",
              prompt() == "Specify offset distance [Through, Erase, Layer] : ", "O asks for the distance");
    input.Text("10");
    input.Char(WXK_RETURN);
    Settle();
    passed &= Check("commands", prompt() == "Select object to offset : ", "10 asks for the object");
    click(onPath);
    passed &=
        Check("commands",
              prompt() == "Specify through point : ", "a click on the polyline asks for the through point");
    click(beside);
    // This count is the reference for the later stages: Redo must return to it, Delete must end
    // one below it and Alt+Backspace must restore it.
    std::size_t afterOffset = drawing.EntityCount();
    std::fprintf(stderr, "quadrel: commands entities %zu before, %zu after the offset\n", before,
                 afterOffset);
    passed &= Check("commands", afterOffset > before, "a click beside it offsets the polyline");
    passed &= Check("commands", prompt() == "Select object to offset : ", "OFFSET asks for the next object");
    if (last == CommandStage::Offset)
        return passed;

    // OFFSET keeps asking for another object, so Esc ends it before Ctrl+Z is sent.
    input.Char(WXK_ESCAPE);
    Settle();
    input.Char('Z', wxMOD_CONTROL);
    Settle();
    passed &= Check("commands", drawing.EntityCount() == before, "Ctrl+Z takes the offset path away");
    // Either answer counts as nothing to undo: a false return, or enabled set to false. The call
    // comes first in the expression because it fills enabled.
    passed &= Check("commands", !view->UpdateCommand(ID_EDIT_UNDO, &enabled) || !enabled,
                    "nothing is left to undo");
    if (last == CommandStage::Undo)
        return passed;

    wxCommandEvent redo(wxEVT_MENU, ToolkitId(ID_EDIT_REDO));
    redo.SetEventObject(&frame);
    frame.ProcessWindowEvent(redo);
    Settle();
    passed &= Check("commands", drawing.EntityCount() == afterOffset, "Edit > Redo brings it back");
    passed &= Check("commands", view->UpdateCommand(ID_EDIT_UNDO, &enabled) && enabled,
                    "the offset can be undone again");
    if (last == CommandStage::Redo)
        return passed;

    // The click can reuse onPath because no step so far has moved the view. With no command
    // running, it selects instead of answering a prompt.
    click(onPath);
    passed &= Check("commands", view->Interaction().SelectionCount() == 1, "a click selects the polyline");
    input.Char(WXK_DELETE);
    Settle();
    passed &= Check("commands", drawing.EntityCount() == afterOffset - 1, "Delete erases the selection");
    passed &=
        Check("commands",
              line->Input().empty() && prompt() == "Command : ", "the erase returns to the idle prompt");
    input.Char(WXK_BACK, wxMOD_ALT);
    Settle();
    passed &= Check("commands", drawing.EntityCount() == afterOffset, "Alt+Backspace undoes the erase");
    return passed;
}

} // namespace quadrel::ui
