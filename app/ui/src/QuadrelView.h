// The drawing view: a GL canvas hosting the view's Draw control, created by class identifier.
#pragma once

#include "ToolBars.h"
#include "quadrel/ViewInteraction.h"
#include "quadrel/ViewNotify.h"

#include <functional>
#include <memory>
#include <wx/glcanvas.h>

namespace kw {
class IDraw;
}

namespace quadrel {
class CCommandManager;
class CommandRunner;
class CQuadrelDoc;
class DrawingView;
} // namespace quadrel

namespace quadrel::ui {

class CChildFrame;
class GLCanvasSurface;

class CQuadrelView : public wxGLCanvas, public IDrawingView, public IViewHost {
public:
    CQuadrelView(CChildFrame* parent, std::shared_ptr<CQuadrelDoc> document);
    ~CQuadrelView() override;

    CQuadrelDoc* Document() const { return document_.get(); }
    std::shared_ptr<CQuadrelDoc> SharedDocument() const { return document_; }
    bool HasDrawControl() const;
    int PaintCount() const { return paintCount_; }

    // The first document update: fit the view to the drawing.
    void OnInitialUpdate();
    void OnViewActivated();
    void OnEscape();

    // Commands of the menus the view handles; answers whether it handled id.
    bool HandleCommand(int id);
    // Whether id is the view's, and then whether it is enabled.
    bool UpdateCommand(int id, bool* enabled) const;
    static bool IsViewCommand(int id);

    SplineBarValues SplineValues() const;
    // A spline tool bar control changed; answers the value the control should show.
    int SetSplineControl(int id, int value);

    void ViewNotify(int code, long value) override;
    const void* ViewWindow() const override { return this; }

    void ShowStatusCoordinates(const std::string& text) override;
    void ShowProgress(const std::string& text) override;
    bool StopAsked() override;
    void ShowStatusMessage(const std::string& text) override;
    void SetCursorResource(int resource) override;
    void RequestRepaint() override;
    void RequestEntityRepaint() override;
    void RequestPanRepaint() override;
    // Every repaint asked of the window draws the whole view; a hover change or a pan alone, and the
    // window system's own exposures, start from what the view keeps.
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override;
    void TakeFocus() override;
    bool ShiftHeld() const override;
    void SelectionCountChanged(int count) override;

    ViewInteraction& Interaction() { return *interaction_; }
    DrawingView& Drawing() { return *drawing_; }

private:
    bool EnsureDrawControl();
    void ApplyBackground();
    kw::IDraw* Control() const;
    // For measurements (--report-timing): the view's paint and interactions, each timed on its own.
    void ReportTimings();
    // Times one interaction and the paint it asked for.
    double TimeWithPaint(const std::function<void()>& action);
    // This view's interpreter while the view is the active one, else none.
    CCommandManager* Interpreter() const;
    void StartCommand(int id);

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnMiddleDown(wxMouseEvent& event);
    void OnMiddleUp(wxMouseEvent& event);
    void OnMiddleDoubleClick(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnFocus(wxFocusEvent& event);

    CChildFrame* child_;
    std::shared_ptr<CQuadrelDoc> document_;
    std::unique_ptr<GLCanvasSurface> surface_;
    std::unique_ptr<DrawingView> drawing_;
    std::unique_ptr<ViewInteraction> interaction_;
    std::unique_ptr<CommandRunner> commands_;
    bool controlTried_ = false;
    bool controlReady_ = false;
    bool fitPending_ = false;
    bool repaintRequested_ = false;
    int paintCount_ = 0;
};

} // namespace quadrel::ui
