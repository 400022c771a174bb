/*
 * Builds the main window and routes its commands. Menu and tool bar events arrive with toolkit
 * ids, which CommandOf turns into command ids; OnUpdateCommand sets the state of an entry, and
 * OnCommand acts on it or hands it to the active view. Documents are pages of a notebook, and
 * ActiveView looks up the selected one afresh at each call. Adding or closing a page must be
 * followed by ChooseMenuBar, because the menu bar depends on the page count. Services hold
 * pointers to the frame and its command line, so the destructor takes them back.
 */
#include "MainFrame.h"

#include "ChildFrame.h"
#include "CommandBarDlg.h"
#include "CommandIds.h"
#include "CustomizeDialog.h"
#include "Icons.h"
#include "MenuBar.h"
#include "NcExportDialog.h"
#include "OptionDialog.h"
#include "QuadrelApp.h"
#include "QuadrelView.h"
#include "SideBarManager.h"
#include "SpinEdit.h"
#include "quadrel/BusinessService.h"
#include "quadrel/DataService.h"
#include "quadrel/DocumentOpening.h"
#include "quadrel/DrawPass.h"
#include "quadrel/QuadrelDoc.h"
#include "quadrel/Services.h"
#include "quadrel/Strings.h"

#include "kw/MessageBox.h"

#include <wx/aui/auibook.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/dnd.h>
#include <wx/filehistory.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/spinctrl.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <vector>

namespace quadrel::ui {

namespace {

wxString Text(unsigned int number) {
    return wxString::FromUTF8(StringText(number));
}

// CreatePane stores a pane under this name and the other pane methods find it by the same name: id
// 3 gives "pane3".
wxString PaneName(int id) {
    return wxString::Format("pane%d", id);
}

constexpr const char* kStandardBarName = "standardBar";
constexpr const char* kSplineBarName = "splineBar";
// Measured to set the width of the coordinate pane; it is not displayed.
constexpr const char* kCoordinateSample = "X : 000000.0000,   Y : 000000.0000,   Z : 000000.0000";

// Opens files dropped on the window. The frame owns this object once it is set as drop target, so
// the plain pointer back does not outlive the frame.
class FileDrop : public wxFileDropTarget {
public:
    explicit FileDrop(CMainFrame* frame) : frame_(frame) {}
    bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& files) override {
        for (const wxString& file : files)
            frame_->OpenDocumentFile(file.ToStdString(wxConvUTF8));
        // The drop is accepted whatever becomes of the single files.
        return true;
    }

private:
    CMainFrame* frame_;
};

} // namespace

CMainFrame::CMainFrame(wxFileHistory& history, const CustomData& custom, const OptionData& option)
    : wxFrame(nullptr, wxID_ANY, wxTheApp->GetAppDisplayName(), wxGetClientDisplayRect().GetPosition(),
              wxGetClientDisplayRect().GetSize()),
      history_(history) {
    SetIcon(ProgramIcon().GetIcon(wxSize(32, 32)));
    CreateStatusBarPanes();
    // The manager must know its window before panes are added to it.
    manager_.SetManagedWindow(this);
    // Both menu bars are built once and swapped later by ChooseMenuBar. The frame starts without a
    // page, hence with the second one.
    documentMenu_ = BuildMenuBar(history_);
    noDocumentMenu_ = BuildMenuBarWithoutDocument(history_);
    SetMenuBar(noDocumentMenu_);

    standardBar_ = CreateStandardBar(this);
    manager_.AddPane(
        standardBar_,
        wxAuiPaneInfo().Name(kStandardBarName).Caption(Text(strings::kStandardBar)).ToolbarPane().Top());

    splineBar_ = new SplineConverterBar(this);
    splineBar_->ShowValues({option.splineTolerance, option.splineLine, option.splineRadius,
                            option.splineMethod, option.splineShow != 0});
    manager_.AddPane(splineBar_, wxAuiPaneInfo()
                                     .Name(kSplineBarName)
                                     .Caption(Text(strings::kSplineConverterBar))
                                     .ToolbarPane()
                                     .Top()
                                     .Position(1)
                                     .Show(custom.splineBarShown == 1));

    documents_ = new wxAuiNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                   wxAUI_NB_TOP | wxAUI_NB_TAB_MOVE | wxAUI_NB_SCROLL_BUTTONS |
                                       wxAUI_NB_CLOSE_ON_ACTIVE_TAB | wxAUI_NB_WINDOWLIST_BUTTON);
    // The centre pane takes the space that the docked panes leave.
    manager_.AddPane(documents_, wxAuiPaneInfo().Name("documents").CenterPane().PaneBorder(false));

    CUserService* userService = GetUserService();
    // The service needs its host before it is asked for panes, which are made by CreatePane of
    // this frame.
    userService->SetPaneHost(this);
    userService->CreateCommandPane(custom.commandBarShown != 0);
    userService->CreateKwikToolsPane(custom.kwikToolsShown != 0);
    // The spline bar sits right of the standard bar; on a screen too narrow for both it takes
    // the next row rather than losing its last controls.
    if (standardBar_->GetBestSize().x + splineBar_->GetBestSize().x > GetClientSize().x)
        manager_.GetPane(kSplineBarName).Row(1).Position(0);
    // Pane settings take effect here, in one layout for everything added above.
    manager_.Update();

    // The window takes ownership of the drop target.
    SetDropTarget(new FileDrop(this));

    // The table needs toolkit ids, as the menus do; the handlers turn them back with CommandOf.
    wxAcceleratorEntry accelerators[] = {
        {wxACCEL_ALT, WXK_BACK, ToolkitId(ID_EDIT_UNDO)},
        {wxACCEL_SHIFT, WXK_DELETE, ToolkitId(ID_EDIT_CUT)},
        {wxACCEL_CTRL, WXK_INSERT, ToolkitId(ID_EDIT_COPY)},
        {wxACCEL_SHIFT, WXK_INSERT, ToolkitId(ID_EDIT_PASTE)},
        {wxACCEL_NORMAL, WXK_F6, ToolkitId(ID_NEXT_PANE)},
        {wxACCEL_SHIFT, WXK_F6, ToolkitId(ID_PREV_PANE)},
    };
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(std::size(accelerators)), accelerators));

    Bind(wxEVT_CHAR_HOOK, &CMainFrame::OnCharHook, this);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateCommand, this);
    Bind(wxEVT_MENU, &CMainFrame::OnCommand, this);
    // The toolkit tries the handler bound last first. This one and the next therefore come before
    // the general OnCommand, and since they do not skip the event, OnCommand does not see it.
    // Binding them earlier would reverse that.
    Bind(wxEVT_MENU, &CMainFrame::OnOpen, this, ToolkitId(ID_FILE_OPEN));
    Bind(wxEVT_MENU, &CMainFrame::OnRecentFile, this, ID_FILE_MRU_FIRST,
         ID_FILE_MRU_FIRST + kRecentFileCount - 1);
    // Edits in the spline bar's controls are command events, which travel up from the control to
    // the frame.
    Bind(wxEVT_SPINCTRL, &CMainFrame::OnSplineEdit, this);
    Bind(wxEVT_CHOICE, &CMainFrame::OnSplineEdit, this);
    documents_->Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, &CMainFrame::OnPageChanged, this);
    documents_->Bind(wxEVT_AUINOTEBOOK_PAGE_CLOSE, &CMainFrame::OnPageClose, this);
    Bind(wxEVT_IDLE, &CMainFrame::OnIdle, this);
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
}

CMainFrame::~CMainFrame() {
    // The worker's last notice must not find the frame half destroyed.
    opening_.reset();
    // The frame deletes the menu bar it shows; the other one is ours.
    wxMenuBar* hidden = GetMenuBar() == documentMenu_ ? noDocumentMenu_ : documentMenu_;
    // The recent-file list outlives the frame and must not keep its menus.
    for (wxMenuBar* bar : {documentMenu_, noDocumentMenu_})
        for (wxMenuItem* item : bar->GetMenu(0)->GetMenuItems())
            if (item->IsSubMenu())
                history_.RemoveMenu(item->GetSubMenu());
    // Deleted after the loop, which still walks the menus of both bars.
    delete hidden;
    // At shutdown a service may be gone before the frame, so its existence is tested before the
    // pointer is taken back.
    if (ServiceExists("UserService"))
        GetUserService()->SetPaneHost(nullptr);
    if (ServiceExists("BusinessService"))
        GetBusinessService()->SetCommandBar(nullptr);
    // The manager must let go of the window before the window is destroyed.
    manager_.UnInit();
}

// Lays out five panes: message, coordinates and three key indicators. ShowCoordinates,
// ShowProgress and OnIdle address them by index, so the order must stay.
void CMainFrame::CreateStatusBarPanes() {
    wxStatusBar* bar = CreateStatusBar(5, wxSTB_DEFAULT_STYLE, wxID_ANY);
    wxClientDC dc(bar);
    // The texts must be measured in the font the bar draws with.
    dc.SetFont(bar->GetFont());
    const int padding = 16;
    // A width of -1 takes what the others leave. The rest are text width plus padding: a text of
    // 60 pixels gets 76.
    int widths[5] = {-1, dc.GetTextExtent(kCoordinateSample).x + padding,
                     dc.GetTextExtent(Text(strings::kIndicatorCaps)).x + padding,
                     dc.GetTextExtent(Text(strings::kIndicatorNum)).x + padding,
                     dc.GetTextExtent(Text(strings::kIndicatorScroll)).x + padding};
    bar->SetStatusWidths(5, widths);
    bar->SetStatusText(Text(strings::kReady), 0);
}

void CMainFrame::ShowCoordinates(const wxString& text) {
    SetStatusText(text, 1);
}

void CMainFrame::ShowProgress(const std::string& text) {
    // An empty text ends a job's message and brings back the ready text.
    SetStatusText(text.empty() ? Text(strings::kReady) : wxString::FromUTF8(text), 0);
    // The job holds the event loop: the bar is drawn now or not before the job ends.
    if (wxStatusBar* bar = GetStatusBar())
        bar->Update();
}

// Makes the content of a pane and adds it to the layout without calling Update. During
// construction the frame's own Update follows; at any other time the caller has to see to it.
void CMainFrame::CreatePane(int id, const std::string& title, Side side, int width, int height, bool hidden) {
    wxWindow* content = nullptr;
    if (id == kPaneCommand) {
        commandLine_ = new CCommandBarDlg(this);
        // The command line is made known to the business service here; the destructor clears that
        // pointer again.
        GetBusinessService()->SetCommandBar(commandLine_);
        content = commandLine_;
    } else if (id == kPaneKwikTools) {
        content = SideBarManager().CreateSideBar(this);
    } else {
        // An id that is not known gets an empty panel, so the pane has a content window in every
        // case.
        content = new wxPanel(this, wxID_ANY);
    }
    wxAuiPaneInfo info;
    info.Name(PaneName(id)).Caption(wxString::FromUTF8(title)).BestSize(width, height).CloseButton(true);
    // The given size is a minimum across the docked edge: height at the bottom, width at the
    // right. The other direction stays free at -1.
    if (side == Side::Bottom)
        info.Bottom().MinSize(-1, height);
    else
        info.Right().MinSize(width, -1);
    info.Show(!hidden);
    manager_.AddPane(content, info);
}

bool CMainFrame::IsPaneOpen(int id) const {
    // GetPane is not a const method of the toolkit's manager; the pane is just read here.
    auto& manager = const_cast<wxAuiManager&>(manager_);
    wxAuiPaneInfo& pane = manager.GetPane(PaneName(id));
    return pane.IsOk() && pane.IsShown();
}

void CMainFrame::SetPaneOpen(int id, bool open) {
    wxAuiPaneInfo& pane = manager_.GetPane(PaneName(id));
    // For an unknown name GetPane answers a shared placeholder, which must not be changed.
    if (!pane.IsOk())
        return;
    pane.Show(open);
    manager_.Update();
}

void CMainFrame::AddChild(std::shared_ptr<CQuadrelDoc> document) {
    // Taken before the next line moves the document pointer away.
    wxString title = wxFileNameFromPath(wxString::FromUTF8(document->PathName()));
    auto* child = new CChildFrame(documents_, std::move(document));
    // The new page is selected at once, so ActiveView already finds its view when the initial
    // update runs.
    documents_->AddPage(child, title, true);
    ChooseMenuBar();
    child->View()->OnInitialUpdate();
    child->View()->SetFocus();
}

// Answers null when no page is selected or the page is not a child frame; callers have to test for
// it.
CQuadrelView* CMainFrame::ActiveView() const {
    int page = documents_ ? documents_->GetSelection() : wxNOT_FOUND;
    if (page == wxNOT_FOUND)
        return nullptr;
    auto* child = dynamic_cast<CChildFrame*>(documents_->GetPage(static_cast<size_t>(page)));
    return child ? child->View() : nullptr;
}

int CMainFrame::DocumentWindowCount() const {
    return documents_ ? static_cast<int>(documents_->GetPageCount()) : 0;
}

// Closes one page. The business service must forget the view first, since DeletePage destroys the
// window and would leave it with a dangling pointer.
void CMainFrame::CloseDocumentWindow(int page) {
    auto* child = dynamic_cast<CChildFrame*>(documents_->GetPage(static_cast<size_t>(page)));
    if (child)
        GetBusinessService()->ForgetView(child->View());
    documents_->DeletePage(static_cast<size_t>(page));
    ChooseMenuBar();
}

// Tabs split off by Tile come back into one row of tabs, in their order.
void CMainFrame::GatherDocumentWindows() {
    // Remembered before the pages are taken out, because removing them changes the selection.
    CQuadrelView* active = ActiveView();
    std::vector<std::pair<wxWindow*, wxString>> pages;
    // RemovePage detaches a page without destroying it. The rest move down, so taking index 0 each
    // time collects A, B, C in that order.
    while (documents_->GetPageCount() > 0) {
        pages.emplace_back(documents_->GetPage(0), documents_->GetPageText(0));
        documents_->RemovePage(0);
    }
    // The active page is recognised as the parent of the remembered view. The page count ends as
    // it began, so the menu bar needs no new choice.
    for (auto& [page, title] : pages)
        documents_->AddPage(page, title, active && page == active->GetParent());
}

// Swapping does not delete the bar taken off; the frame keeps both until its destructor.
void CMainFrame::ChooseMenuBar() {
    wxMenuBar* wanted = documents_->GetPageCount() > 0 ? documentMenu_ : noDocumentMenu_;
    if (GetMenuBar() != wanted)
        SetMenuBar(wanted);
}

// Sees keys before the focused control does. Skipping the event lets it go on to that control and
// to the menus; not skipping it uses the key up.
void CMainFrame::OnCharHook(wxKeyEvent& event) {
    int key = event.GetKeyCode();
    bool arrow = key == WXK_LEFT || key == WXK_RIGHT || key == WXK_UP || key == WXK_DOWN;
    // Keys with Ctrl or Alt, and function keys, are the menu's accelerators; the command line
    // takes everything else, so typing anywhere in the window types a command.
    bool accelerator = event.ControlDown() || event.AltDown() || (key >= WXK_F1 && key <= WXK_F24);
    wxWindow* focus = wxWindow::FindFocus();
    // With the focus in a dialog or another top-level window the key is meant for that window.
    bool inOtherTopLevel = focus && wxGetTopLevelParent(focus) != this;
    if (arrow || accelerator || inOtherTopLevel || !commandLine_) {
        event.Skip();
        return;
    }
    // While a file is read, Esc cancels the reading and nothing else.
    if (key == WXK_ESCAPE && IsOpening()) {
        CancelOpening();
        return;
    }
    // The view hears of Esc first, and the key then still goes to the command line.
    if (key == WXK_ESCAPE) {
        if (CQuadrelView* view = ActiveView())
            view->OnEscape();
    }
    // A key the command line does not want carries on to the focused control.
    if (!commandLine_->HandleKey(event))
        event.Skip();
}

// Sets the state of one entry, in order: spline bar controls, commands disabled for good, the
// frame's own commands, then the active view's.
void CMainFrame::OnUpdateCommand(wxUpdateUIEvent& event) {
    int id = CommandOf(event.GetId());
    // The spline bar's edits act through their own notifications, whatever state the menu entry
    // of the same command has.
    if (id >= ID_SPLINE_TOLERANCE && id <= ID_SPLINE_RADIUS && event.GetEventObject() != nullptr &&
        dynamic_cast<wxMenu*>(event.GetEventObject()) == nullptr && id != ID_SPLINE_SHOW) {
        event.Enable(true);
        return;
    }
    // Only Disabled is settled here. Inert commands pass on to the tests below like handled ones.
    if (StateOfCommand(id) == EntryState::Disabled) {
        event.Enable(false);
        return;
    }
    CQuadrelView* view = ActiveView();
    switch (id) {
    case ID_VIEW_TOOLBAR:
        event.Check(manager_.GetPane(kStandardBarName).IsShown());
        return;
    case ID_VIEW_STATUS_BAR:
        event.Check(GetStatusBar() && GetStatusBar()->IsShown());
        return;
    case ID_FILE_EXPORT_NC:
        // OnCommand repeats this test before it exports, so the command does nothing for another
        // kind of document however it arrives.
        event.Enable(view != nullptr && view->Document()->Kind() == kDocumentDxf);
        return;
    case ID_FILE_SAVE:
    case ID_FILE_SAVE_AS:
    case ID_FILE_CLOSE:
    case ID_WINDOW_NEW:
    case ID_WINDOW_CASCADE:
    case ID_WINDOW_TILE:
    case ID_WINDOW_ARRANGE:
        event.Enable(view != nullptr);
        return;
    case ID_SPLINE_SHOW:
        event.Enable(view != nullptr);
        // With a document open its own setting is shown, otherwise the one in the bar.
        event.Check(view ? view->SplineValues().showPolyline : splineBar_->Values().showPolyline);
        return;
    default:
        break;
    }
    if (view) {
        // UpdateCommand tells whether the view knows the command; if not, the event is left as it
        // came.
        bool enabled = true;
        if (view->UpdateCommand(id, &enabled))
            event.Enable(enabled);
    } else if (CQuadrelView::IsViewCommand(id)) {
        event.Enable(false);
    }
}

void CMainFrame::OnOpen(wxCommandEvent&) {
    wxGetApp().OnFileOpen();
}

void CMainFrame::OnRecentFile(wxCommandEvent& event) {
    // The ids run on from the first: the first id plus 2 gives index 2, the third entry.
    size_t index = static_cast<size_t>(CommandOf(event.GetId()) - ID_FILE_MRU_FIRST);
    // There are ids for the full length of the list, which may hold fewer files.
    if (index >= history_.GetCount())
        return;
    OpenDocumentFile(history_.GetHistoryFile(index).ToStdString(wxConvUTF8));
}

// Runs the frame's own commands and offers the others to the active view. Both view and page may
// be missing, so each case that needs one tests for it.
void CMainFrame::OnCommand(wxCommandEvent& event) {
    int id = CommandOf(event.GetId());
    CQuadrelView* view = ActiveView();
    int page = documents_->GetSelection();
    switch (id) {
    case ID_APP_EXIT:
        Close();
        return;
    case ID_APP_ABOUT:
        wxGetApp().ShowAbout();
        return;
    case ID_FILE_CLOSE:
        if (page != wxNOT_FOUND)
            CloseDocumentWindow(page);
        return;
    case ID_FILE_SAVE:
    case ID_FILE_SAVE_AS:
        if (view)
            wxGetApp().SaveDocument(*view->Document(), id == ID_FILE_SAVE_AS);
        return;
    case ID_FILE_EXPORT_NC:
        if (view && view->Document()->Kind() == kDocumentDxf)
            ExportNcProgram(*this, *view);
        return;
    case ID_VIEW_TOOLBAR: {
        wxAuiPaneInfo& pane = manager_.GetPane(kStandardBarName);
        pane.Show(!pane.IsShown());
        manager_.Update();
        return;
    }
    case ID_VIEW_STATUS_BAR:
        GetStatusBar()->Show(!GetStatusBar()->IsShown());
        // Makes the frame lay itself out again, as showing or hiding the bar changes the room
        // left.
        SendSizeEvent();
        return;
    case ID_VIEW_KWIK_TOOLS:
        // This opens the pane and does not toggle it, unlike the two bars above; choosing it again
        // leaves the pane open.
        GetUserService()->ShowPane(kPaneKwikTools, true);
        return;
    case ID_TOOL_OPTION:
        COptionManager().Run(this);
        return;
    case ID_TOOL_CUSTOMIZE:
        OnCustomize();
        return;
    case ID_VIEW_COMMAND_BAR:
        GetUserService()->ShowPane(kPaneCommand, true);
        return;
    case ID_WINDOW_NEW:
        // The new page shares the document object with the present one, so both show the same
        // drawing.
        if (view)
            AddChild(view->SharedDocument());
        return;
    case ID_WINDOW_TILE:
        // Splitting moves the selected page to a part of its own at the right, so another page has
        // to remain.
        if (page != wxNOT_FOUND && documents_->GetPageCount() > 1)
            documents_->Split(static_cast<size_t>(page), wxRIGHT);
        return;
    case ID_WINDOW_CASCADE:
    case ID_WINDOW_ARRANGE:
        GatherDocumentWindows();
        return;
    case ID_NEXT_PANE:
    case ID_PREV_PANE:
        if (documents_->GetPageCount() > 0)
            documents_->AdvanceSelection(id == ID_NEXT_PANE);
        return;
    default:
        break;
    }
    // A command that neither the frame nor the view takes is skipped, so other handlers can have
    // it.
    if (view && view->HandleCommand(id))
        return;
    event.Skip();
}

void CMainFrame::OnCustomize() {
    CustomData before;
    GetDataService()->GetDataCustom(before);
    CCustomizeManager().Run(this);
    // Compared however the dialog closed: an Apply before Cancel has been written all the same.
    CustomData after;
    GetDataService()->GetDataCustom(after);
    // Only differences are applied. A bar closed by hand is therefore not reopened when an
    // unrelated setting is changed.
    if (after.splineBarShown != before.splineBarShown) {
        manager_.GetPane(kSplineBarName).Show(after.splineBarShown != 0);
        manager_.Update();
    }
    if (after.commandBarShown != before.commandBarShown)
        GetUserService()->ShowPane(kPaneCommand, after.commandBarShown != 0);
    if (after.kwikToolsShown != before.kwikToolsShown)
        GetUserService()->ShowPane(kPaneKwikTools, after.kwikToolsShown != 0);
    if (after.topColor != before.topColor || after.bottomColor != before.bottomColor) {
        if (CQuadrelView* view = ActiveView()) {
            // The view gets the new colours directly, and the refresh then paints with them.
            view->Drawing().ApplyBackground(after);
            view->Refresh(false);
        }
    }
}

// Carries an edit in the spline bar to the active view; without a view it has no effect there.
void CMainFrame::OnSplineEdit(wxCommandEvent& event) {
    CQuadrelView* view = ActiveView();
    if (!view)
        return;
    int id = CommandOf(event.GetId());
    // The type is a choice, so its selection index is passed on in place of a number.
    if (id == ID_SPLINE_TYPE) {
        view->SetSplineControl(id, splineBar_->Method()->GetSelection());
        return;
    }
    SpinEdit* edit = id == ID_SPLINE_TOLERANCE ? splineBar_->Tolerance()
                     : id == ID_SPLINE_LINE    ? splineBar_->Line()
                     : id == ID_SPLINE_RADIUS  ? splineBar_->Radius()
                                               : nullptr;
    if (!edit)
        return;
    // The view answers the value to show, which may differ from the one entered: if it answers 10
    // to 12, the edit is set to 10. Equal values are not written back.
    int shown = view->SetSplineControl(id, edit->GetValue());
    if (shown != edit->GetValue())
        edit->SetValue(shown);
}

void CMainFrame::OnPageChanged(wxAuiNotebookEvent& event) {
    int previous = event.GetOldSelection();
    // After a page was closed the old index can lie past the end: with two pages left, an old
    // selection of 2 names none.
    if (previous != wxNOT_FOUND && previous < static_cast<int>(documents_->GetPageCount()))
        if (auto* child = dynamic_cast<CChildFrame*>(documents_->GetPage(static_cast<size_t>(previous))))
            child->ResetActivation();
    if (CQuadrelView* view = ActiveView())
        view->OnViewActivated();
    event.Skip();
}

// Handles a tab closed by its own button, which does not go through CloseDocumentWindow. The view
// is therefore forgotten here, while it still exists; the notebook then deletes the page itself.
void CMainFrame::OnPageClose(wxAuiNotebookEvent& event) {
    auto* child = dynamic_cast<CChildFrame*>(documents_->GetPage(static_cast<size_t>(event.GetSelection())));
    if (child)
        GetBusinessService()->ForgetView(child->View());
    // The tab is gone only after this event.
    CallAfter([this] { ChooseMenuBar(); });
    event.Skip();
}

void CMainFrame::OnIdle(wxIdleEvent& event) {
    wxStatusBar* bar = GetStatusBar();
    if (bar) {
        // Polls the state of a lock key, so a change made while another program had the focus
        // shows too. The text is set only when it differs, which spares a repaint at every idle
        // event.
        auto indicator = [&](int pane, wxKeyCode key, unsigned int text) {
            wxString wanted = wxGetKeyState(key) ? Text(text) : wxString();
            if (bar->GetStatusText(pane) != wanted)
                bar->SetStatusText(wanted, pane);
        };
        indicator(2, WXK_CAPITAL, strings::kIndicatorCaps);
        indicator(3, WXK_NUMLOCK, strings::kIndicatorNum);
        indicator(4, WXK_SCROLL, strings::kIndicatorScroll);
    }
    event.Skip();
}

// Closes every document, then lets the toolkit close the frame. Pages go from the last to the
// first, so each index is valid when used.
void CMainFrame::OnClose(wxCloseEvent& event) {
    // A second close event passes straight through and does not repeat the work below.
    if (closing_) {
        event.Skip();
        return;
    }
    closing_ = true;
    // Emptied before the reading under way is dropped, so no waiting file is left to follow it.
    waitingPaths_.clear();
    opening_.reset();
    // Documents are never marked modified, so closing asks nothing.
    while (documents_->GetPageCount() > 0)
        CloseDocumentWindow(static_cast<int>(documents_->GetPageCount()) - 1);
    // Skipping lets the toolkit's default handler destroy the frame.
    event.Skip();
}

} // namespace quadrel::ui
