/*
 * Plays a user's session against the running frame with hovers, clicks and keys, then compares
 * what the widgets, the stored settings and the screen pictures show. The entry function reads the
 * settings, runs the side bar, Option, Customize and file dialog steps in that order, and writes
 * the settings back. Results are gathered with &=, which does not short-circuit, so a failed step
 * does not stop the following ones. A modal dialog blocks its caller, so the code that works on
 * one is run by a timer from within the dialog's own event loop. Focus, hover, scroll position and
 * stored settings carry over from step to step, so the order of the steps matters.
 */
#include "SideBarExercise.h"

#include "CommandBarDlg.h"
#include "CommandIds.h"
#include "CustomizeDialog.h"
#include "ExerciseSupport.h"
#include "FileDialog.h"
#include "MainFrame.h"
#include "OptionDialog.h"
#include "QuadrelView.h"
#include "Screenshot.h"
#include "SideBarManager.h"
#include "SideBarPropertyDlg.h"
#include "quadrel/DataService.h"
#include "quadrel/DrawPass.h"
#include "quadrel/QuadrelDoc.h"
#include "quadrel/Services.h"
#include "quadrel/SideBarProperties.h"
#include "quadrel/Strings.h"

#include <KwDraw.h>
#include <KwDxf.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <thread>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/collpane.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/propgrid/propgrid.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

namespace quadrel::ui {

namespace {

// Answers whether the picture was written.
bool Shoot(wxWindow* window, const std::string& directory, const char* name) {
    window->Raise();
    window->Update();
    // A dialog just opened is mapped by the X server only after a few rounds of events.
    for (int round = 0; round < 5; ++round)
        Settle();
    std::string path = directory + "/" + name + ".png";
    int colours = 0;
    bool saved = CaptureWindowToPng(window, path, &colours);
    std::fprintf(stderr, "quadrel: exercise screenshot %s %s\n", path.c_str(), saved ? "saved" : "failed");
    return saved;
}

// A missing grid or property reads as "(none)", so callers can print and compare without null
// checks, and an absent property stays distinct from one whose value is empty.
wxString ValueOf(wxPropertyGrid* grid, const char* name) {
    wxPGProperty* property = grid ? grid->GetPropertyByName(name) : nullptr;
    return property ? property->GetValueAsString() : wxString("(none)");
}

// Every property of the grid as "name=value" lines, in grid order.
wxString GridText(wxPropertyGrid* grid) {
    // Names go in with the values, so two texts are equal only when the same properties stand in
    // the same order with the same values. A null grid gives an empty text.
    wxString text;
    if (grid)
        for (wxPropertyGridIterator it = grid->GetIterator(); !it.AtEnd(); ++it)
            text += (*it)->GetName() + "=" + (*it)->GetValueAsString() + "\n";
    return text;
}

// The first entity of the given type after the one given in the view's document, 0 when there is none.
unsigned long FirstOfType(CQuadrelDoc& document, unsigned wanted, unsigned long after = 0) {
    // Ids count from 1 up to and including EntityCount, which leaves 0 free to mean none. With
    // after = 7 the search starts at 8. An id whose values cannot be read is passed over.
    for (unsigned long id = after + 1; id <= static_cast<unsigned long>(document.EntityCount()); ++id) {
        EntityValues values;
        if (ReadEntityValues(document, id, values) && values.type == wanted)
            return id;
    }
    return 0;
}

// Runs a modal dialog by its menu command; inside the dialog's loop, act runs on the dialog.
template <class Dialog>
void RunDialog(CMainFrame& frame, int command, std::function<void(Dialog&)> act) {
    // The dialog acts once its own modal loop has mapped and painted it.
    wxTimer timer;
    // The timer is a local and still outlives the dialog, because ProcessEvent below returns only
    // after the modal loop has ended. For the same reason act may hold references to the caller's
    // locals.
    timer.Bind(wxEVT_TIMER, [act](wxTimerEvent&) {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<Dialog*>(window)) {
                // The return matters: act may close the dialog or open other windows, so the walk
                // over the top-level windows is not resumed after it.
                act(*dialog);
                return;
            }
        std::fprintf(stderr, "quadrel: exercise FAILED: the dialog did not open\n");
    });
    // Started before the command is sent, since the call that opens the dialog does not come back
    // until the dialog is closed.
    timer.StartOnce(800);
    wxCommandEvent event(wxEVT_MENU, ToolkitId(command));
    frame.GetEventHandler()->ProcessEvent(event);
}

// Works on the active view's drawing and leaves nothing hovered at the end. In a drawing without
// arcs the arc steps are skipped, while the keyboard, button and panel steps still run.
bool ExerciseSideBar(CMainFrame& frame, const std::string& directory) {
    bool ok = true;
    CQuadrelView* view = frame.ActiveView();
    CSideBarDlg* sideBar = SideBarManager().SideBar();
    // Everything below dereferences these three pointers, so a missing one ends this step as
    // failed.
    if (!Check("exercise", view && sideBar && sideBar->PropertyDlg(), "a view and the side bar exist"))
        return false;
    CSideBarPropertyDlg* property = sideBar->PropertyDlg();
    // Type 2 is the one the panel names "Arc", as the check on Configuration.Entity below expects.
    unsigned long arc = FirstOfType(*view->Document(), 2);
    if (arc != 0) {
        // The hover is set on the drawing itself, without moving the pointer. The panel is read
        // only after Settle has let the repaint and its events run.
        view->Drawing().SetHoveredEntity(arc);
        view->Refresh(false);
        Settle();
        wxPropertyGrid* grid = property->Grid();
        std::fprintf(stderr, "quadrel: exercise grid Entity=%s CX=%s CY=%s R=%s S Angle=%s E Angle=%s\n",
                     ValueOf(grid, "Configuration.Entity").utf8_str().data(),
                     ValueOf(grid, "Configuration.CX").utf8_str().data(),
                     ValueOf(grid, "Configuration.CY").utf8_str().data(),
                     ValueOf(grid, "Configuration.R").utf8_str().data(),
                     ValueOf(grid, "Configuration.S Angle").utf8_str().data(),
                     ValueOf(grid, "Configuration.E Angle").utf8_str().data());
        ok &= Check("exercise", ValueOf(grid, "Configuration.Entity") == "Arc",
                    "the hovered arc shows in the Property panel");
        // A picture that cannot be written is reported on stderr but does not change the result.
        Shoot(&frame, directory, "sidebar-arc");
        // Another arc takes the values into the grid shown; they read as a grid made for it does.
        const wxString first = GridText(property->Grid());
        // Gives 0 when the drawing holds a single arc, and the check below then fails: a drawing
        // with one arc must have a second.
        const unsigned long other = FirstOfType(*view->Document(), 2, arc);
        auto showFor = [&](unsigned long id) {
            view->Drawing().SetHoveredEntity(id);
            view->Refresh(false);
            Settle();
            return GridText(property->Grid());
        };
        const wxString updated = showFor(other);
        // Taken before the hover is cleared, because showing nothing may replace the grid. The
        // equal address shows that the second arc's values went into the existing grid.
        const wxPropertyGrid* kept = property->Grid();
        // Passing through the empty state keeps the next showing from being a plain update of the
        // same arc, so it gives an independent text to compare with.
        showFor(0);
        const wxString made = showFor(other);
        std::fprintf(stderr, "quadrel: exercise second arc %lu, grid kept %d\n", other, kept == grid ? 1 : 0);
        // Comparing with the first text catches a grid that never changed. It also means the two
        // arcs must differ in at least one value shown.
        ok &= Check("exercise", other != 0 && kept == grid && updated == made && updated != first,
                    "a second arc's values go into the grid shown, as a new grid shows them");
    }
    // Both are cleared because either a hovered or a selected entity would give the panel
    // something to describe.
    view->Drawing().SetHoveredEntity(0);
    view->Drawing().SetSelectionCount(0);
    view->Refresh(false);
    Settle();
    // The grid is asked for again here, since the pointer taken for the arc may no longer be the
    // one shown.
    ok &= Check("exercise", property->Grid()->GetPropertyByName("Configuration.Entity") == nullptr,
                "nothing hovered or selected leaves out Configuration");
    Shoot(&frame, directory, "sidebar-nothing");

    // A letter typed while the Property panel has the focus goes to the command line.
    property->Grid()->SetFocus();
    // The simulated key goes to whatever window has the focus, so the focus change has to be
    // carried out first.
    Settle();
    // Without a command line both texts are empty and the length check fails, as 0 is not 0 + 1.
    // With one, an empty input should become "z", of length 1; either case of the letter is
    // accepted.
    wxString before = frame.CommandLine() ? frame.CommandLine()->Input() : wxString();
    wxUIActionSimulator().Char('z');
    Settle();
    wxString after = frame.CommandLine() ? frame.CommandLine()->Input() : wxString();
    std::fprintf(stderr, "quadrel: exercise command line before '%s' after '%s'\n", before.utf8_str().data(),
                 after.utf8_str().data());
    ok &= Check("exercise", after.length() == before.length() + 1 && after.Upper().EndsWith("Z"),
                "a key typed in the Property panel reaches the command line");
    // Ends the input begun with the letter, so that it does not run into the command started by
    // the Erase button.
    wxUIActionSimulator().Char(WXK_ESCAPE);
    Settle();

    wxButton* copy =
        dynamic_cast<CPaneView*>(sideBar->Content(CSideBarDlg::kModify))->Button(ID_MODIFY_FIRST_INERT);
    wxButton* erase =
        dynamic_cast<CPaneView*>(sideBar->Content(CSideBarDlg::kModify))->Button(ID_MODIFY_ERASE);
    // One enabled and one disabled button are tested together, so a panel that enables everything
    // or nothing fails.
    ok &= Check("exercise", erase && erase->IsEnabled() && copy && !copy->IsEnabled(),
                "Erase is enabled and Copy disabled");
    // The focused grid scrolled the side bar to the Property panel; the buttons are near the top.
    sideBar->Scroll(0, 0);
    // The button's screen position is read next and must be the one after scrolling, or the click
    // would land where the button used to be.
    Settle();
    if (erase && frame.CommandLine()) {
        // The middle of the button in screen coordinates: a button at (100, 200) of size 80 x 24
        // is clicked at (140, 212).
        ClickAt(erase->GetScreenRect().GetPosition() + erase->GetSize() / 2);
        wxString prompt = frame.CommandLine()->Prompt();
        std::fprintf(stderr, "quadrel: exercise prompt after the Erase button '%s'\n",
                     prompt.utf8_str().data());
        ok &=
            Check("exercise", prompt.StartsWith("Select object"), "a click on the Erase button starts ERASE");
        // Cancels ERASE, which would otherwise still be waiting for objects when the later steps
        // click in the view.
        wxUIActionSimulator().Char(WXK_ESCAPE);
        Settle();
    }

    // The View panel's buttons act on the active view: after Zoom In a click in the view narrows the
    // visible window, Fit brings the first one back.
    auto* viewPanel = dynamic_cast<CPaneView*>(sideBar->Content(CSideBarDlg::kView));
    wxButton* zoomIn = viewPanel ? viewPanel->Button(ID_ZOOM_IN) : nullptr;
    wxButton* fit = viewPanel ? viewPanel->Button(ID_ZOOM_FIT) : nullptr;
    if (Check("exercise", zoomIn && fit && view->Drawing().Control(), "the View panel has Zoom In and Fit")) {
        // The horizontal extent between the two corners of the visible window, in drawing units,
        // so zooming in makes it smaller.
        auto visibleWidth = [view] {
            double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
            view->Drawing().Control()->GetViewPosition(&x0, &y0, &z0, &x1, &y1, &z1);
            return x1 - x0;
        };
        double before = visibleWidth();
        ClickAt(zoomIn->GetScreenRect().GetPosition() + zoomIn->GetSize() / 2);
        ClickAt(view->GetScreenRect().GetPosition() + view->GetSize() / 2);
        double zoomed = visibleWidth();
        ClickAt(fit->GetScreenRect().GetPosition() + fit->GetSize() / 2);
        double fitted = visibleWidth();
        std::fprintf(stderr, "quadrel: exercise visible width %g, after Zoom In %g, after Fit %g\n", before,
                     zoomed, fitted);
        // The tolerance is relative, as fitting again may round differently: a width of 500 may be
        // off by 5e-7. The comparison with the first width also relies on the view having been
        // fitted when this step began.
        ok &= Check("exercise", zoomed < before && std::abs(fitted - before) <= 1e-9 * std::abs(before),
                    "clicks on Zoom In, the view and Fit zoom the view and fit it again");
        // Ends a zoom command that may still be waiting for a click, before the panel titles are
        // clicked.
        wxUIActionSimulator().Char(WXK_ESCAPE);
        Settle();
    }

    // A click on a panel's title folds it and a second click opens it again.
    if (wxCollapsiblePane* layer = sideBar->Pane(CSideBarDlg::kLayer)) {
        // The title is the pane's top line, its text a little to the right of the fold arrow.
        wxPoint title = layer->GetScreenPosition() + wxPoint(30, 8);
        // The same point serves both clicks, as folding takes away the part below the title.
        ClickAt(title);
        // Noted between the clicks: after the second one the pane is open again, just as if
        // neither click had arrived. The pane has to be open at the start for this to hold.
        bool folded = layer->IsCollapsed();
        ClickAt(title);
        ok &= Check("exercise", folded && layer->IsExpanded(),
                    "a click on the Layer title folds and opens the panel");
    }

    if (arc != 0) {
        view->Drawing().SetHoveredEntity(arc);
        view->Refresh(false);
        Settle();
        // The Property panel is the last one: scrolled into view for its picture.
        int unitX = 0, unitY = 0;
        sideBar->GetScrollPixelsPerUnit(&unitX, &unitY);
        // The unit is 0 when the window does not scroll vertically, which would divide by zero.
        // Scroll counts in units, so a virtual height of 1200 with units of 10 asks for 120, which
        // lies past the end and is limited to the bottom.
        if (unitY > 0)
            sideBar->Scroll(0, sideBar->GetVirtualSize().y / unitY);
        Settle();
        Shoot(sideBar, directory, "sidebar-property-arc");
        sideBar->Scroll(0, 0);
        view->Drawing().SetHoveredEntity(0);
        view->Refresh(false);
        Settle();
    }
    return ok;
}

// A mouse click on a page's caption in a settings dialog's tree; answers whether the page shows.
bool ClickPage(CSettingsDialog& dialog, unsigned caption, wxWindow* page) {
    // The item is found by its caption. The answer is false without a click when no such item
    // exists or when it is not visible in the tree, as then it has no rectangle.
    wxTreeItemId item = dialog.TreeItem(wxString::FromUTF8(StringText(caption)));
    wxRect rect;
    if (!item.IsOk() || !dialog.Tree()->GetBoundingRect(item, rect, true))
        return false;
    // The rectangle covers only the caption's text, asked for by the true above, and is in the
    // tree's client coordinates, so it is converted before the click.
    ClickAt(dialog.Tree()->ClientToScreen(rect.GetPosition() + rect.GetSize() / 2));
    // Tests both what the dialog records as its current page and what is really shown.
    return dialog.CurrentPage() == page && page->IsShown();
}

// A mouse click on one of a dialog's buttons; a button that does not close the dialog leaves it to
// Cancel, so a lost click shows as a failed check and never as a hang.
void ClickButton(wxDialog& dialog, int id) {
    if (wxWindow* button = dialog.FindWindow(id))
        ClickAt(button->GetScreenRect().GetPosition() + button->GetSize() / 2);
    // A click that closed the dialog has already ended its modal state, so this acts only when the
    // click was lost. Other ids, such as Apply, leave the dialog open for the next click.
    if (dialog.IsModal() && (id == wxID_OK || id == wxID_CANCEL))
        dialog.EndModal(wxID_CANCEL);
}

// The two runs depend on each other: the first stores dialect 2 through Ok, and the second tries 0
// and leaves by Esc, so that reading 2 again proves nothing was written.
bool ExerciseOption(CMainFrame& frame, const std::string& directory) {
    bool ok = true;
    RunDialog<COptionDialog>(frame, ID_TOOL_OPTION, [directory, &ok](COptionDialog& dialog) {
        Shoot(&dialog, directory, "option-units");
        ok &= Check("exercise", ClickPage(dialog, strings::kOptionSplinePage, dialog.SplinePage()),
                    "a click on Spline Parameters shows its page");
        Shoot(&dialog, directory, "option-spline");
        ok &= Check("exercise", ClickPage(dialog, strings::kOptionNcPage, dialog.NcPage()),
                    "a click on NC Programs shows its page");
        wxPGProperty* item =
            dialog.Item(dialog.NcPage(), wxString::FromUTF8(StringText(strings::kOptionNcDialect)));
        if (item)
            dialog.NcPage()->ChangePropertyValue(item, 2L);
        // ChangePropertyValue, unlike SetPropertyValue, sends the grid's change event, so the
        // dialog has handled the new value as a user's edit by now.
        Shoot(&dialog, directory, "option-nc");
        ClickButton(dialog, wxID_OK);
    });
    OptionData option;
    // Read back through the data service and not from the dialog, so the check covers what was
    // really stored.
    GetDataService()->GetDataOption(option);
    ok &= Check("exercise", option.ncDialect == kNcDialectStandard, "a click on Ok writes NC_DIALECT=2");

    // Esc leaves the file as it was.
    RunDialog<COptionDialog>(frame, ID_TOOL_OPTION, [](COptionDialog& dialog) {
        dialog.SelectPage(wxString::FromUTF8(StringText(strings::kOptionNcPage)));
        wxPGProperty* item =
            dialog.Item(dialog.NcPage(), wxString::FromUTF8(StringText(strings::kOptionNcDialect)));
        if (item)
            dialog.NcPage()->ChangePropertyValue(item, 0L);
        // With the focus in the grid, Esc could be taken as cancelling the edit of a property
        // instead of closing the dialog.
        dialog.Tree()->SetFocus();
        Settle();
        wxUIActionSimulator().Char(WXK_ESCAPE);
        Settle();
        // Still modal means the key was lost; ending the dialog here keeps the session from
        // hanging.
        if (dialog.IsModal())
            dialog.EndModal(wxID_OK);
    });
    GetDataService()->GetDataOption(option);
    ok &= Check("exercise", option.ncDialect == kNcDialectStandard,
                "Esc closes the Option dialog without writing");
    return ok;
}

// The colour at the middle of the top row of the active view, as the screen shows it.
wxColour ViewTopColour(CMainFrame& frame, const std::string& directory) {
    CQuadrelView* view = frame.ActiveView();
    if (!view)
        return wxColour();
    view->Refresh(false);
    if (!Shoot(view, directory, "view-after-customize"))
        return wxColour();
    // Has to follow the way Shoot builds its file name, directory, slash, name and ".png", as the
    // picture just written is read back.
    wxString path = wxString::FromUTF8(directory + "/view-after-customize.png");
    wxImage image(path, wxBITMAP_TYPE_PNG);
    if (!image.IsOk())
        return wxColour();
    // Row 1 is the second row, one pixel in from the edge. An image 800 wide is sampled at (400,
    // 1).
    return wxColour(image.GetRed(image.GetWidth() / 2, 1), image.GetGreen(image.GetWidth() / 2, 1),
                    image.GetBlue(image.GetWidth() / 2, 1));
}

// The first run changes the background and closes with Ok, the second hides the command bar with
// Apply and then Cancel. Both changes stay in force on return; the entry function puts the old
// settings back.
bool ExerciseCustomize(CMainFrame& frame, const std::string& directory) {
    bool ok = true;
    RunDialog<CCustomizeDialog>(frame, ID_TOOL_CUSTOMIZE, [directory](CCustomizeDialog& dialog) {
        wxPGProperty* top = dialog.Item(dialog.DisplayPage(),
                                        wxString::FromUTF8(StringText(strings::kCustomizeBackgroundTop)));
        if (top) {
            // A colour is not one of wxVariant's built-in types, so it is put in with the stream
            // operator.
            wxVariant red;
            red << wxColour(255, 0, 0);
            dialog.DisplayPage()->ChangePropertyValue(top, red);
        }
        Check("exercise", dialog.Data().topColor == CustomData::PackColor(255, 0, 0),
              "the Top item writes its field");
        Shoot(&dialog, directory, "customize-display");
        ClickButton(dialog, wxID_OK);
    });
    Settle();
    wxColour top = ViewTopColour(frame, directory);
    std::fprintf(stderr, "quadrel: exercise view top colour %d %d %d\n", top.Red(), top.Green(), top.Blue());
    // Limits instead of an exact 255, 0, 0 leave room for a slightly blended pixel: 250, 4 passes,
    // while a light grey of 210, 210 fails on its green.
    ok &= Check("exercise", top.Red() > 200 && top.Green() < 60, "a red top colour repaints the view");

    RunDialog<CCustomizeDialog>(frame, ID_TOOL_CUSTOMIZE, [directory](CCustomizeDialog& dialog) {
        dialog.SelectPage(wxString::FromUTF8(StringText(strings::kCustomizeToolPage)));
        wxPGProperty* command = dialog.Item(
            dialog.ToolPage(), wxString::FromUTF8(StringText(strings::kCustomizeCommandBarShown)));
        if (command)
            dialog.ToolPage()->ChangePropertyValue(command, false);
        Shoot(&dialog, directory, "customize-tool");
        // Apply must store the change by itself, because the Cancel that follows would otherwise
        // discard it.
        ClickButton(dialog, CCustomizeDialog::kApplyId);
        ClickButton(dialog, wxID_CANCEL);
    });
    Settle();
    CustomData custom;
    GetDataService()->GetDataCustom(custom);
    ok &= Check("exercise", custom.commandBarShown == 0,
                "Apply then Cancel keeps the unticked command bar in the file");
    // The live frame is checked apart from the stored value, as one can be right without the
    // other.
    ok &= Check("exercise", !frame.IsPaneOpen(kPaneCommand),
                "the command pane is hidden after the dialog closes");
    Shoot(&frame, directory, "frame-after-customize");
    return ok;
}

// The version line the preview should list for a drawing, read here on a drawing of its own.
wxString VersionLine(const std::string& path) {
    // A negative result from either call means failure and gives an empty string, which matches no
    // proper version line. The leading space and the " : " belong to the list's format and are
    // compared exactly.
    CKwDxf drawing;
    std::string version;
    if (drawing.Open(path.c_str()) < 0 || drawing.GetVersion(version) < 0)
        return wxString();
    return wxString::FromUTF8(std::string(" ") + StringText(strings::kFileVersion) + " : " + version);
}

// The dialog is created here and not by a menu command, so this function has its own timer in
// place of RunDialog. The folder of the given drawing must hold another drawing after it in the
// list, or the Down key has nothing to select.
bool ExerciseFileDialog(CMainFrame& frame, const std::string& directory, const std::string& drawing) {
    bool ok = true;
    // An NC program beside the pictures: the preview shows nothing for it.
    std::string program = directory + "/program.nc";
    if (std::FILE* file = std::fopen(program.c_str(), "w")) {
        std::fputs("G0 X0 Y0\nG1 X10 Y0 F100\n", file);
        std::fclose(file);
    }
    // A drawing large enough that its reading takes a while.
    const std::string large = directory + "/large.dxf";
    if (std::FILE* file = std::fopen(large.c_str(), "w")) {
        std::fputs("0\nSECTION\n2\nENTITIES\n", file);
        // Each pass writes one vertical line: for i = 5 it runs from (5, 0, 0) to (5, 10, 0). The
        // count is compared with the preview's EntityCount further down, so the two numbers must
        // change together.
        for (int i = 0; i < 300000; ++i)
            std::fprintf(file, "0\nLINE\n8\n0\n10\n%d\n20\n0\n30\n0\n11\n%d\n21\n10\n31\n0\n", i, i);
        std::fputs("0\nENDSEC\n0\nEOF\n", file);
        std::fclose(file);
    }
    CFileDialog dialog(&frame, "Open", "Quadrel Files(*.dxf)|*.dxf|NC Files(*.nc)|*.nc|All Files(*.*)|*.*",
                       true);
    wxListBox* information = dialog.Information();
    // The preview's drawing is read on a thread of its own: the list fills once it is read.
    auto preview = [&dialog] {
        // The wait has to keep handling events so that the end of the reading can reach the
        // dialog. After 20 seconds it gives up without a message, and the check that follows shows
        // the failure.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (dialog.Preview()->Loading() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            wxTheApp->ProcessPendingEvents();
            wxTheApp->Yield(true);
        }
        Settle();
    };
    auto print = [information] {
        for (unsigned i = 0; i < information->GetCount(); ++i)
            std::fprintf(stderr, "quadrel: exercise file information%s\n",
                         information->GetString(i).utf8_str().data());
    };
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        // The path is set by code, so RefreshPreview is called directly to bring the preview and
        // the list up to date before waiting.
        dialog.Files()->SetPath(wxString::FromUTF8(drawing));
        dialog.RefreshPreview();
        preview();
        ok &=
            Check("exercise", information->GetCount() == 5, "a drawing with the preview on lists five lines");
        print();
        Shoot(&dialog, directory, "file-dialog");

        // The Down key in the file list selects the next drawing; only its header is listed.
        dialog.Files()->GetFileList()->SetFocus();
        Settle();
        wxUIActionSimulator().Char(WXK_DOWN);
        Settle();
        preview();
        std::string second = dialog.Path();
        print();
        // Comparing the paths rules out a Down key that had no effect, since the first drawing
        // would still show five lines and its own proper header.
        ok &= Check("exercise",
                    second != drawing && information->GetCount() == 5 &&
                        information->GetString(0) == VersionLine(second),
                    "the Down key shows the next drawing's header");
        Shoot(&dialog, directory, "file-dialog-second");

        // A large drawing holds nothing: the dialog is free at once and the list says the drawing is
        // being read; choosing another drawing drops that reading and shows the other one.
        dialog.Files()->SetPath(wxString::FromUTF8(large));
        dialog.RefreshPreview();
        // Read without waiting, as the message stands only while the reading is under way. Any
        // count other than one line gives an empty text, which fails the check.
        const std::string reading =
            information->GetCount() == 1 ? std::string(information->GetString(0).utf8_str()) : "";
        std::fprintf(stderr, "quadrel: exercise file information%s\n", reading.c_str());
        ok &=
            Check("exercise", dialog.Preview()->Loading() && reading.rfind(" Reading the drawing: ", 0) == 0,
                  "a drawing's preview is read apart from the dialog, which says it is reading");
        // Chosen while the large drawing is still being read, so a late result of that reading
        // must not replace this one.
        dialog.Files()->SetPath(wxString::FromUTF8(drawing));
        dialog.RefreshPreview();
        preview();
        // Two drawings can have the same version line, so the path of the preview's drawing
        // settles which one is shown.
        ok &= Check("exercise",
                    information->GetCount() == 5 && information->GetString(0) == VersionLine(drawing) &&
                        dialog.Preview()->Drawing()->PathName() == dialog.Path(),
                    "another choice drops the reading under way and shows its own drawing");
        dialog.Files()->SetPath(wxString::FromUTF8(large));
        dialog.RefreshPreview();
        preview();
        ok &= Check("exercise",
                    information->GetCount() == 5 && dialog.Preview()->Shown() &&
                        dialog.Preview()->Drawing()->EntityCount() == 300000,
                    "the large drawing's preview comes once it is read");

        dialog.Files()->SetPath(wxString::FromUTF8(program));
        dialog.RefreshPreview();
        // Checked at once, without the wait used for drawings: the lines and picture of the large
        // drawing must be gone as soon as the program is chosen.
        ok &= Check("exercise", information->GetCount() == 0 && !dialog.Preview()->Shown(),
                    "an NC program gives an empty preview and no lines");
        Shoot(&dialog, directory, "file-dialog-nc");

        dialog.Files()->SetPath(wxString::FromUTF8(drawing));
        dialog.RefreshPreview();
        wxCheckBox* check = dialog.CheckBox();
        // Eight pixels in from the left edge and half way down lies on the tick box itself, not on
        // its label.
        wxPoint box = check->GetScreenPosition() + wxPoint(8, check->GetSize().y / 2);
        // No wait comes before this click, so the drawing may still be loading, and clearing the
        // box has to empty the preview in that case too.
        ClickAt(box);
        ok &= Check("exercise",
                    !check->GetValue() && information->GetCount() == 0 && !dialog.Preview()->Shown(),
                    "a click clearing the check box empties the list and the preview");
        ClickAt(box);
        preview();
        ok &=
            Check("exercise", check->GetValue() && information->GetCount() == 5 && dialog.Preview()->Shown(),
                  "a second click shows the selected drawing again");

        wxUIActionSimulator().Char(WXK_ESCAPE);
        Settle();
        // If Esc was lost, the dialog ends with wxID_OK, so the check on the answer below fails
        // where the session would otherwise hang.
        if (dialog.IsModal())
            dialog.EndModal(wxID_OK);
    });
    timer.StartOnce(800);
    int answer = dialog.ShowModal();
    ok &= Check("exercise", answer == wxID_CANCEL, "Esc closes the file dialog as Cancel does");
    std::remove(program.c_str());
    std::remove(large.c_str());
    return ok;
}

} // namespace

bool ExerciseSideBarAndDialogs(CMainFrame& frame, const std::string& directory) {
    // Creates missing parent folders too and accepts a folder that already exists. The pictures of
    // all the steps go there.
    wxFileName::Mkdir(wxString::FromUTF8(directory), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    OptionData option;
    CustomData custom;
    // Both sets are read before the first step, because the steps overwrite the NC dialect, the
    // top colour and the command bar setting.
    GetDataService()->GetDataOption(option);
    GetDataService()->GetDataCustom(custom);
    bool ok = ExerciseSideBar(frame, directory);
    ok &= ExerciseOption(frame, directory);
    ok &= ExerciseCustomize(frame, directory);
    // The view is asked for again after the dialogs. Without one the file dialog step is left out,
    // and the result is already false from the side bar step.
    if (CQuadrelView* view = frame.ActiveView())
        ok &= ExerciseFileDialog(frame, directory, view->Document()->PathName());
    GetDataService()->SetDataOption(option);
    GetDataService()->SetDataCustom(custom);
    // Storing the settings is followed by putting the open frame back as well: the command pane is
    // shown or hidden and the background applied from the values saved at the start.
    GetUserService()->ShowPane(kPaneCommand, custom.commandBarShown != 0);
    if (CQuadrelView* view = frame.ActiveView()) {
        view->Drawing().ApplyBackground(custom);
        view->Refresh(false);
    }
    return ok;
}

} // namespace quadrel::ui
