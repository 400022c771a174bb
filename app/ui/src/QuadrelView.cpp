/*
 * Gives one drawing window its behaviour: toolkit events come in, most go on to the interaction
 * object, and edits run through the command runner. The Draw control is made at the first paint,
 * and later paints draw through it. Menu commands, the spline tool bar and the command line meet
 * here, reaching the rest of the program through the main frame and the business service, which
 * tracks the active view. Repaints come in two kinds: Refresh drops the kept picture so that the
 * whole view is drawn, while hover and pan requests leave it in place.
 */
#include "QuadrelView.h"

#include "ChildFrame.h"
#include "CommandBarDlg.h"
#include "CommandIds.h"
#include "GLCanvasSurface.h"
#include "MainFrame.h"
#include "QuadrelApp.h"
#include "SideBarManager.h"
#include "quadrel/BusinessService.h"
#include "quadrel/CommandRun.h"
#include "quadrel/DataService.h"
#include "quadrel/DrawPass.h"
#include "quadrel/QuadrelDoc.h"
#include "quadrel/Services.h"
#include "quadrel/Strings.h"

#include <KwDraw.h>
#include <KwDxf.h>
#include <KwNC.h>
#include <algorithm>
#include <cstdio>
#include <wx/dcclient.h>

namespace quadrel::ui {

namespace {

// The toolkit reads this list up to the closing 0; 24 is the value belonging to WX_GL_DEPTH_SIZE,
// the bits asked for the depth buffer.
const int kCanvasAttributes[] = {WX_GL_RGBA, WX_GL_DOUBLEBUFFER, WX_GL_DEPTH_SIZE, 24, 0};

// The program's cursors by resource number, as stock cursors of the toolkit.
wxStockCursor CursorOf(int resource) {
    // Several numbers share a cursor, and a number not listed here gets the cross, so an unknown
    // resource still yields a usable cursor.
    switch (resource) {
    case 202:
        return wxCURSOR_WAIT;
    case 197:
    case 199:
    case 200:
        return wxCURSOR_MAGNIFIER;
    case 198:
        return wxCURSOR_SIZING;
    case 195:
        return wxCURSOR_HAND;
    case 204:
    case 206:
    case 207:
        return wxCURSOR_BULLSEYE;
    default:
        return wxCURSOR_CROSS;
    }
}

// The settings are fetched anew on each call, so a changed background shows the next time the view
// is activated.
CustomData ReadCustom() {
    CustomData custom;
    GetDataService()->GetDataCustom(custom);
    return custom;
}

} // namespace

// The members are built in the order the class declares them: the interaction needs the drawing,
// and the commands need both. Moving a declaration in the header would hand out references to
// objects not yet made. wxWANTS_CHARS lets the arrow keys reach OnKeyDown instead of being used
// for moving the focus.
CQuadrelView::CQuadrelView(CChildFrame* parent, std::shared_ptr<CQuadrelDoc> document)
    : wxGLCanvas(parent, wxID_ANY, kCanvasAttributes, wxDefaultPosition, wxDefaultSize,
                 wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS | wxCLIP_CHILDREN | wxCLIP_SIBLINGS),
      child_(parent), document_(std::move(document)), surface_(std::make_unique<GLCanvasSurface>(this)),
      drawing_(std::make_unique<DrawingView>()),
      interaction_(std::make_unique<ViewInteraction>(*drawing_, document_.get(), *this)),
      commands_(std::make_unique<CommandRunner>(document_.get(), *drawing_, *interaction_, *this)) {
    // The toolkit must not erase the window before a paint, as the paint handler fills it
    // entirely.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The interpreter is looked up at each use and not stored, because it is none whenever another
    // view is the active one.
    interaction_->SetInterpreter([this] { return Interpreter(); });
    drawing_->SetDocument(document_.get());
    interaction_->SetModeCursor();
    Bind(wxEVT_PAINT, &CQuadrelView::OnPaint, this);
    Bind(wxEVT_SIZE, &CQuadrelView::OnSize, this);
    Bind(wxEVT_MOUSEWHEEL, &CQuadrelView::OnMouseWheel, this);
    Bind(wxEVT_MOTION, &CQuadrelView::OnMouseMove, this);
    Bind(wxEVT_LEFT_DOWN, &CQuadrelView::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CQuadrelView::OnLeftUp, this);
    Bind(wxEVT_RIGHT_UP, &CQuadrelView::OnRightUp, this);
    Bind(wxEVT_MIDDLE_DOWN, &CQuadrelView::OnMiddleDown, this);
    Bind(wxEVT_MIDDLE_UP, &CQuadrelView::OnMiddleUp, this);
    Bind(wxEVT_MIDDLE_DCLICK, &CQuadrelView::OnMiddleDoubleClick, this);
    Bind(wxEVT_KEY_DOWN, &CQuadrelView::OnKeyDown, this);
    Bind(wxEVT_SET_FOCUS, &CQuadrelView::OnFocus, this);
}

// The service may already be gone at shut-down, hence the check. Both steps run in the body, while
// the surface and the drawing still exist; the members are destroyed only afterwards. A control
// that was never created gets no OnDestroy.
CQuadrelView::~CQuadrelView() {
    if (ServiceExists("BusinessService"))
        GetBusinessService()->ForgetView(this);
    if (controlReady_)
        drawing_->OnDestroy();
}

bool CQuadrelView::HasDrawControl() const {
    return controlReady_;
}

kw::IDraw* CQuadrelView::Control() const {
    return controlReady_ ? drawing_->Control() : nullptr;
}

// The control needs a window that is on the screen before its context can be made current, so
// it is made at the first paint rather than when the window is created.
bool CQuadrelView::EnsureDrawControl() {
    // Creation is tried once. After a failure, later paints return false here without another
    // attempt or another line in the log.
    if (controlReady_ || controlTried_)
        return controlReady_;
    controlTried_ = true;
    controlReady_ = drawing_->OnCreate(surface_->Handle(), ReadCustom());
    drawing_->SetKeepPicture(true);
    if (!controlReady_) {
        // The view stays empty; the status bar says why, without stopping the user with a dialog.
        GetDataService()->WriteLog("View: the Draw control cannot be created");
        if (CMainFrame* frame = wxGetApp().MainFrame())
            frame->SetStatusText(wxString::FromUTF8(StringText(strings::kNoDrawControl)), 0);
        return false;
    }
    // The control did not exist when earlier size events came, so it gets the present client size
    // now, before the view is fitted.
    wxSize size = GetClientSize();
    drawing_->OnSize(size.x, size.y);
    // Makes up for a fit that OnInitialUpdate asked for before the control existed.
    if (fitPending_)
        drawing_->FitView();
    return true;
}

void CQuadrelView::ApplyBackground() {
    if (controlReady_)
        drawing_->ApplyBackground(ReadCustom());
}

// Works whether it comes before or after the first paint: with a control the fit happens now,
// without one the flag leaves it to EnsureDrawControl.
void CQuadrelView::OnInitialUpdate() {
    fitPending_ = true;
    if (controlReady_)
        drawing_->FitView();
    Refresh(false);
}

void CQuadrelView::OnViewActivated() {
    ApplyBackground();
    // From an answer of 2 on, only the background has been applied: the spline bar and the service
    // stay as they are and no repaint is asked.
    if (child_->RaiseActivation() >= 2)
        return;
    if (CMainFrame* frame = wxGetApp().MainFrame())
        frame->SplineBar()->ShowValues(SplineValues());
    // The view's context must become the current one first, since the selection count and the
    // interpreter below belong to whichever context is current.
    GetBusinessService()->ActivateViewContext(this);
    GetBusinessService()->SetCurrentSelectionCount(interaction_->SelectionCount());
    if (CCommandManager* interpreter = GetBusinessService()->CurrentCommandManager())
        interpreter->RefreshHistory();
    Refresh(false);
}

void CQuadrelView::OnEscape() {
    interaction_->Escape();
}

// UpdateCommand relies on this list, so a command newly handled by HandleCommand needs its id here
// as well. The zoom and pan ids have no case in that method's own switch; they are left to the
// interaction.
bool CQuadrelView::IsViewCommand(int id) {
    switch (id) {
    case ID_ZOOM_WINDOW:
    case ID_ZOOM_IN:
    case ID_ZOOM_OUT:
    case ID_ZOOM_FIT:
    case ID_PAN_REAL:
    case ID_PAN_LEFT:
    case ID_PAN_RIGHT:
    case ID_PAN_UP:
    case ID_PAN_DOWN:
    case ID_MODIFY_ERASE:
    case ID_MODIFY_EXPLODE:
    case ID_MODIFY_OFFSET:
    case ID_EDIT_UNDO:
    case ID_EDIT_REDO:
    case ID_SPLINE_SHOW:
    case ID_SPLINE_TYPE:
        return true;
    default:
        return false;
    }
}

// For an id that is not the view's, enabled is left untouched, so a caller may read it only after
// an answer of true.
bool CQuadrelView::UpdateCommand(int id, bool* enabled) const {
    if (!IsViewCommand(id))
        return false;
    if (id == ID_EDIT_UNDO)
        *enabled = commands_->UndoEnabled();
    else if (id == ID_EDIT_REDO)
        *enabled = commands_->RedoEnabled();
    else
        *enabled = true;
    return true;
}

bool CQuadrelView::HandleCommand(int id) {
    // The interaction is asked first; an id it takes never reaches the switch below.
    if (interaction_->Command(id))
        return true;
    switch (id) {
    case ID_MODIFY_ERASE:
    case ID_MODIFY_EXPLODE:
    case ID_MODIFY_OFFSET:
        StartCommand(id);
        return true;
    case ID_EDIT_UNDO:
        commands_->Undo();
        Refresh(false);
        return true;
    case ID_EDIT_REDO:
        commands_->Redo();
        Refresh(false);
        return true;
    case ID_SPLINE_SHOW:
        // Flips between 0 and 1. The bar is filled afterwards so that it shows the new state.
        drawing_->Spline().showPolyline = drawing_->Spline().showPolyline ? 0 : 1;
        if (CMainFrame* frame = wxGetApp().MainFrame())
            frame->SplineBar()->ShowValues(SplineValues());
        Refresh(false);
        return true;
    case ID_SPLINE_TYPE:
        // The method comes from what the bar has selected. Without a main frame nothing changes,
        // yet the command still counts as handled.
        if (CMainFrame* frame = wxGetApp().MainFrame())
            SetSplineControl(ID_SPLINE_TYPE, frame->SplineBar()->Values().method);
        return true;
    default:
        return false;
    }
}

// Turns the stored lengths into the bar's whole numbers, the reverse of SetSplineControl. Adding
// 0.5 before the cut rounds to the nearest: a tolerance of 0.025 gives 25.5 and so 25, a radius of
// 1500 gives 15.5 and so 15.
SplineBarValues CQuadrelView::SplineValues() const {
    SplineBarValues values;
    const SplineDisplay& spline = drawing_->Spline();
    values.tolerance = static_cast<int>(spline.tolerance * 1000 + 0.5);
    values.line = static_cast<int>(spline.lineLength * 1000 + 0.5);
    values.radius = static_cast<int>(spline.radius * 0.01 + 0.5);
    values.method = spline.method;
    values.showPolyline = spline.showPolyline != 0;
    return values;
}

// Values too small are raised before they are stored, and the raised value is answered so that the
// control can correct itself: a tolerance of 0 becomes 1, is stored as 0.001, and 1 is returned.
// Tolerance and line length start at 1, the radius at 0; a radius of 3 is stored as 300. An
// unknown id changes nothing and asks for no repaint.
int CQuadrelView::SetSplineControl(int id, int value) {
    switch (id) {
    case ID_SPLINE_TOLERANCE:
        if (value <= 0)
            value = 1;
        drawing_->Spline().tolerance = value * 0.001;
        // The tolerance repaints at once; the other controls ask for a repaint.
        Refresh(false);
        Update();
        return value;
    case ID_SPLINE_LINE:
        if (value < 1)
            value = 1;
        drawing_->Spline().lineLength = value * 0.001;
        break;
    case ID_SPLINE_RADIUS:
        if (value < 0)
            value = 0;
        drawing_->Spline().radius = value * 100.0;
        break;
    case ID_SPLINE_TYPE:
        drawing_->Spline().method = value;
        break;
    default:
        return value;
    }
    Refresh(false);
    return value;
}

// The interaction hears every code, and before the command runs. The interpreter passed on is null
// when this view is not the active one.
void CQuadrelView::ViewNotify(int code, long value) {
    interaction_->Notify(code, value);
    if (code == kNotifyRunCommand) {
        commands_->RunCommand(value, Interpreter(), drawing_->Spline());
        Refresh(false);
    }
}

// None is also the answer when the service is not registered or has no current context, so callers
// must allow for null.
CCommandManager* CQuadrelView::Interpreter() const {
    if (!ServiceExists("BusinessService"))
        return nullptr;
    CBusinessService* business = GetBusinessService();
    return business->Current() && business->Current()->view == this ? business->CurrentCommandManager()
                                                                    : nullptr;
}

// The Modify menu's commands behave exactly like typing the command's name.
void CQuadrelView::StartCommand(int id) {
    // Any id other than erase or explode counts as offset; HandleCommand passes only these three.
    long command = id == ID_MODIFY_ERASE     ? kCommandErase
                   : id == ID_MODIFY_EXPLODE ? kCommandExplode
                                             : kCommandOffset;
    // The reset comes before the mode is set and the name typed; done later, it would act on the
    // new command instead of the old one.
    if (CCommandManager* interpreter = Interpreter())
        interpreter->Reset();
    interaction_->Notify(kNotifySetMode, command);
    CMainFrame* frame = wxGetApp().MainFrame();
    if (frame && frame->CommandLine())
        frame->CommandLine()->TypeCommand(static_cast<unsigned int>(command));
}

void CQuadrelView::ShowStatusCoordinates(const std::string& text) {
    if (CMainFrame* frame = wxGetApp().MainFrame())
        frame->ShowCoordinates(wxString::FromUTF8(text));
}

void CQuadrelView::ShowProgress(const std::string& text) {
    if (CMainFrame* frame = wxGetApp().MainFrame())
        frame->ShowProgress(text);
}

bool CQuadrelView::StopAsked() {
    // The edit holds the event loop: no key event arrives, so the keyboard itself is asked.
    return wxGetKeyState(WXK_ESCAPE);
}

void CQuadrelView::ShowStatusMessage(const std::string& text) {
    if (CMainFrame* frame = wxGetApp().MainFrame())
        frame->SetStatusText(wxString::FromUTF8(text), 0);
}

void CQuadrelView::SetCursorResource(int resource) {
    SetCursor(wxCursor(CursorOf(resource)));
}

// Goes through this class's Refresh, so the kept picture is dropped. The flag stays set until
// OnPaint clears it, which tells whether a requested paint is still to come.
void CQuadrelView::RequestRepaint() {
    repaintRequested_ = true;
    Refresh(false);
}

// The base class's Refresh is named on purpose: the override would drop the kept picture and force
// a full drawing for a mere hover change.
void CQuadrelView::RequestEntityRepaint() {
    repaintRequested_ = true;
    wxGLCanvas::Refresh(false);
}

void CQuadrelView::RequestPanRepaint() {
    repaintRequested_ = true;
    wxGLCanvas::Refresh(false);
}

// This replaces the toolkit's virtual method, so a repaint the toolkit itself asks for through
// Refresh drops the kept picture too.
void CQuadrelView::Refresh(bool eraseBackground, const wxRect* rect) {
    drawing_->InvalidatePicture();
    wxGLCanvas::Refresh(eraseBackground, rect);
}

void CQuadrelView::TakeFocus() {
    SetFocus();
}

bool CQuadrelView::ShiftHeld() const {
    return wxGetKeyState(WXK_SHIFT);
}

// The service holds the count of the active view only. A count that changes in another view is
// passed on when OnViewActivated runs for it.
void CQuadrelView::SelectionCountChanged(int count) {
    if (ServiceExists("BusinessService")) {
        CBusinessService* business = GetBusinessService();
        if (business->Current() && business->Current()->view == this)
            business->SetCurrentSelectionCount(count);
    }
}

void CQuadrelView::OnPaint(wxPaintEvent&) {
    // A paint handler must create this object even though the drawing goes through GL; on some
    // platforms the window otherwise stays marked for painting and the event keeps coming.
    wxPaintDC dc(this);
    // Cleared before drawing, so that a request made during the pass is not lost.
    repaintRequested_ = false;
    if (EnsureDrawControl()) {
        drawing_->DrawPass();
        SideBarManager().OnViewPainted(this);
    }
    // Paints count, and the application hears of them, even when the control could not be created.
    // The timings are tied to the first paint, so paints they cause cannot start them again.
    ++paintCount_;
    wxGetApp().OnViewPainted();
    if (paintCount_ == 1 && controlReady_ && wxGetApp().ReportTiming())
        ReportTimings();
}

void CQuadrelView::OnSize(wxSizeEvent& event) {
    drawing_->OnSize(event.GetSize().x, event.GetSize().y);
    Refresh(false);
    event.Skip();
}

void CQuadrelView::OnMouseWheel(wxMouseEvent& event) {
    interaction_->Wheel(event.GetWheelRotation());
}

void CQuadrelView::OnMouseMove(wxMouseEvent& event) {
    interaction_->MouseMove(event.GetX(), event.GetY(), event.LeftIsDown());
}

void CQuadrelView::OnLeftDown(wxMouseEvent& event) {
    // Taking the focus also leads to OnFocus, which makes this view the active one.
    SetFocus();
    // With the mouse captured, a drag that leaves the window still delivers its moves and its
    // release. The check is needed because the left and middle buttons share one capture: the
    // second press must not capture again, and the second release finds nothing to release.
    if (!HasCapture())
        CaptureMouse();
    interaction_->LeftDown(event.GetX(), event.GetY());
}

void CQuadrelView::OnLeftUp(wxMouseEvent& event) {
    if (HasCapture())
        ReleaseMouse();
    interaction_->LeftUp(event.GetX(), event.GetY());
}

// A right click submits the command line's present prompt and input as Enter would. Without a
// command line it does nothing.
void CQuadrelView::OnRightUp(wxMouseEvent&) {
    CMainFrame* frame = wxGetApp().MainFrame();
    if (frame && frame->CommandLine())
        GetBusinessService()->SendCommandText(frame->CommandLine()->Prompt().ToStdString(wxConvUTF8),
                                              frame->CommandLine()->Input().ToStdString(wxConvUTF8),
                                              kSubmitEnter);
}

void CQuadrelView::OnMiddleDown(wxMouseEvent&) {
    if (!HasCapture())
        CaptureMouse();
    interaction_->MiddleDown();
}

void CQuadrelView::OnMiddleUp(wxMouseEvent&) {
    if (HasCapture())
        ReleaseMouse();
    interaction_->MiddleUp();
}

void CQuadrelView::OnMiddleDoubleClick(wxMouseEvent&) {
    interaction_->MiddleDoubleClick();
}

void CQuadrelView::OnKeyDown(wxKeyEvent& event) {
    // The event's own key counts as pressed even if it has been let go by the time the keyboard is
    // asked. Arrow keys end here; other keys are skipped on to the toolkit.
    int key = event.GetKeyCode();
    if (key == WXK_LEFT || key == WXK_RIGHT || key == WXK_UP || key == WXK_DOWN) {
        // The keys' current states are read, so two arrows held together combine.
        interaction_->ArrowKeys(
            key == WXK_LEFT || wxGetKeyState(WXK_LEFT), key == WXK_RIGHT || wxGetKeyState(WXK_RIGHT),
            key == WXK_UP || wxGetKeyState(WXK_UP), key == WXK_DOWN || wxGetKeyState(WXK_DOWN));
        return;
    }
    event.Skip();
}

void CQuadrelView::OnFocus(wxFocusEvent& event) {
    OnViewActivated();
    // The toolkit needs the focus event for its own handling as well.
    event.Skip();
}

} // namespace quadrel::ui
