// The input side of a drawing view, without a toolkit: zoom, pan, selection by click and by
// rectangle, the entity under the cursor, the coordinate display, the mode and its cursor, and
// the view's answer to service notifications. The view window forwards its events here.
#pragma once

#include "quadrel/ViewNotify.h"

#include <functional>
#include <string>
#include <vector>

namespace quadrel {

class CCommandManager;
class CQuadrelDoc;
class DrawingView;

// What the interaction asks of the window it lives in.
class IViewHost {
public:
    virtual ~IViewHost() = default;
    virtual void ShowStatusCoordinates(const std::string& text) = 0;
    virtual void SetCursorResource(int resource) = 0;
    virtual void RequestRepaint() = 0;
    // A repaint for changes the drawing view was told of entity by entity (a hover, a click's selection),
    // which it may draw over its kept picture.
    virtual void RequestEntityRepaint() { RequestRepaint(); }
    // A repaint for a pan alone, which the drawing view may draw from what it recorded.
    virtual void RequestPanRepaint() { RequestRepaint(); }
    virtual void TakeFocus() = 0;
    virtual bool ShiftHeld() const = 0;
    // The selection count changed (the business service keeps it for the interpreter).
    virtual void SelectionCountChanged(int count) = 0;
    // How far a long edit came, shown at once (the edit runs on the toolkit's thread); empty when it
    // is done.
    virtual void ShowProgress(const std::string& /*text*/) {}
    // Asked at each progress report of a long edit: true stops it (the user holds Esc).
    virtual bool StopAsked() { return false; }
    // A message in the status bar's first field, until something else is shown there.
    virtual void ShowStatusMessage(const std::string& /*text*/) {}
};

// Modes of a view.
inline constexpr int kModeIdle = 0;
inline constexpr int kModeBusy = 1;
inline constexpr int kModeZoomWindow = 32777;
inline constexpr int kModeZoomIn = 32778;
inline constexpr int kModeZoomOut = 32779;
inline constexpr int kModeZoomFit = 32780;
inline constexpr int kModeRealPan = 32783;
inline constexpr int kModePanRight = 32784;
inline constexpr int kModePanLeft = 32877;
inline constexpr int kModePanUp = 32878;
inline constexpr int kModePanDown = 32879;

class ViewInteraction {
public:
    ViewInteraction(DrawingView& drawing, CQuadrelDoc* document, IViewHost& host);

    void MouseMove(int x, int y, bool leftHeld);
    void LeftDown(int x, int y);
    void LeftUp(int x, int y);
    void Wheel(int delta);
    void MiddleDown();
    void MiddleUp();
    void MiddleDoubleClick();
    void ArrowKeys(bool left, bool right, bool up, bool down);
    void Escape();
    // The view's menu commands (zoom, pan); answers whether id is one of them.
    bool Command(int id);
    void Notify(int code, long value);

    // 0 after a left-button release, -1 to clear.
    // True when only a click's entities changed, each told to the drawing view.
    bool SelectAt(int argument);
    void HoverPick();
    int ModeCursor() const;
    void SetModeCursor();

    // The interpreter of this view while it is the active one (clicks become a command's points).
    void SetInterpreter(std::function<CCommandManager*()> interpreter) {
        interpreter_ = std::move(interpreter);
    }

    int Mode() const { return mode_; }
    void SetMode(int mode) { mode_ = mode; }
    int SelectionCount() const { return selectionCount_; }
    unsigned long Hovered() const { return hovered_; }
    bool LeftDrag() const { return leftDrag_; }
    double CursorWorldX() const { return cursorWorld_[0]; }
    double CursorWorldY() const { return cursorWorld_[1]; }

    // Pixels a press may move and still count as a click.
    static constexpr int kClickTolerance = 3;
    static constexpr int kPickBox = 20;

private:
    int EntityCount() const;
    void SetSelected(unsigned long id, bool selected);
    std::vector<unsigned long> PickRectangle(int centreX, int centreY, int width, int height);
    void UpdateRubberBand();
    // Asks for the repaint after a change, one that draws what was recorded when only the view moved.
    void RequestRepaintAfter(bool panOnly);

    DrawingView& drawing_;
    CQuadrelDoc* document_;
    IViewHost& host_;
    int mode_ = kModeIdle;
    int savedMode_ = kModeIdle;
    bool leftDrag_ = false;
    bool middlePan_ = false;
    int press_[2] = {0, 0};
    int release_[2] = {0, 0};
    double pressWorld_[2] = {0, 0};
    double cursorWorld_[2] = {0, 0};
    int lastMove_[2] = {0, 0};
    int lastSeen_[2] = {-1, -1};
    int selectionCount_ = 0;
    unsigned long hovered_ = 0;
    std::function<CCommandManager*()> interpreter_;
};

} // namespace quadrel
