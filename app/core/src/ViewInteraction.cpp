/*
 * Turns mouse, wheel, key and command input into view changes and entity selection. The current
 * mode decides what a left drag means: pan, zoom or select, with a rubber band shown unless
 * panning. A press records its device and world points, moves update the cursor, and the release
 * runs the action from both ends. Picking goes through the drawing control, and selection state is
 * written to the open document, whose kind decides which object receives it. Clicks also feed
 * points to a running command. Each path ends by asking the host for a full, entity-only or pan
 * repaint.
 */
#include "quadrel/ViewInteraction.h"
#include "quadrel/CommandManager.h"

#include "quadrel/DrawPass.h"
#include "quadrel/QuadrelDoc.h"

#include <KwDraw.h>
#include <KwDxf.h>
#include <KwNC.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace quadrel {

namespace {

constexpr int kHoverMoveLimit = 5;
constexpr int kZoomWindowTolerance = 5;
constexpr int kWheelNotch = 120;
constexpr double kWheelScale = 0.5;
constexpr int kArrowStep = 25;
constexpr int kPanStep = 50;
// Modes from here on are commands, in which a rectangle selects.
constexpr int kFirstCommandMode = 64240;
constexpr int kStripWidth = 10;
constexpr int kStripOffset = 6;
// A hit record is the name count, two depths and the names; a pass that overflows the buffer is
// run again with a larger one, a bounded number of times.
constexpr std::size_t kWordsPerHit = 4;
// Counts passes, the first included. With the buffer growing fourfold each time, the sixth pass
// has 4^5 = 1024 times the initial size.
constexpr int kBufferGrowths = 6;

// The entity of each hit record: its last name.
std::vector<unsigned long> EntitiesOfHits(const std::vector<std::uint32_t>& buffer, int hits) {
    std::vector<unsigned long> entities;
    std::size_t at = 0;
    for (int hit = 0; hit < hits && at < buffer.size(); ++hit) {
        std::uint32_t names = buffer[at];
        // Three header words precede the names: a record at 0 with one name ends at 4, and its
        // entity is buffer[3].
        std::size_t end = at + 3 + names;
        // A record that would run past the buffer is incomplete, so reading stops there and the
        // earlier hits are kept.
        if (end > buffer.size())
            break;
        if (names > 0)
            entities.push_back(buffer[end - 1]);
        // Records vary in length, so the next one can be found only from the end of this one.
        at = end;
    }
    return entities;
}

} // namespace

// The document may be null, which the methods below check for. The drawing and the host are held
// by reference and must outlive this object.
ViewInteraction::ViewInteraction(DrawingView& drawing, CQuadrelDoc* document, IViewHost& host)
    : drawing_(drawing), document_(document), host_(host) {}

int ViewInteraction::EntityCount() const {
    return document_ ? document_->EntityCount() : 0;
}

// Changes only the document's flag. Counting, restyling and repainting are left to SelectAt.
void ViewInteraction::SetSelected(unsigned long id, bool selected) {
    if (!document_)
        return;
    if (document_->Kind() == kDocumentDxf) {
        if (selected)
            document_->Drawing().SetDataSelected(id);
        else
            document_->Drawing().SetDataUnSelected(id);
    } else if (document_->Kind() == kDocumentNc) {
        if (selected)
            document_->Program().SetDataSelected(id);
        else
            document_->Program().SetDataUnSelected(id);
    }
}

void ViewInteraction::MouseMove(int x, int y, bool leftHeld) {
    // Windows can send mouse moves without any movement; these must not trigger another pick or
    // repaint. lastSeen_ serves only this test, while lastMove_ is the base for pan distances and
    // is also set by a press.
    if (x == lastSeen_[0] && y == lastSeen_[1])
        return;
    lastSeen_[0] = x;
    lastSeen_[1] = y;
    kw::IDraw* control = drawing_.Control();
    if (control) {
        double z = 0;
        control->GetDrawPosition(x, y, &cursorWorld_[0], &cursorWorld_[1], &z);
        char text[160];
        std::snprintf(text, sizeof text, "X : %.3f,   Y : %.3f,   Z : %.3f ", cursorWorld_[0],
                      cursorWorld_[1], z);
        host_.ShowStatusCoordinates(text);
    }
    // A release outside the window never arrives as a release.
    if (!leftHeld)
        leftDrag_ = false;
    if (leftDrag_ || middlePan_) {
        const bool panning = mode_ == kModeRealPan && control;
        // The control gets the step since the previous move, not the distance from the press, so
        // lastMove_ must be updated only after this call.
        if (panning)
            control->SetZoomPan(drawing_.DeviceContext(), x - lastMove_[0], y - lastMove_[1]);
        UpdateRubberBand();
        RequestRepaintAfter(panning);
    } else if (std::abs(x - lastMove_[0]) < kHoverMoveLimit || std::abs(y - lastMove_[1]) < kHoverMoveLimit) {
        HoverPick();
    }
    // Besides the next pan step, the wheel uses this point as its zoom centre.
    lastMove_[0] = x;
    lastMove_[1] = y;
}

// The rectangle is kept in world coordinates, from the press to the cursor. Calling this during a
// pan hides it.
void ViewInteraction::UpdateRubberBand() {
    bool shown = leftDrag_ && mode_ != kModeRealPan;
    drawing_.SetRubberBand(shown, pressWorld_[0], pressWorld_[1], cursorWorld_[0], cursorWorld_[1]);
}

void ViewInteraction::LeftDown(int x, int y) {
    leftDrag_ = true;
    press_[0] = x;
    press_[1] = y;
    // Makes the first pan step start from the press point and not from wherever the mouse was last
    // seen.
    lastMove_[0] = x;
    lastMove_[1] = y;
    if (kw::IDraw* control = drawing_.Control()) {
        double z = 0;
        control->GetDrawPosition(x, y, &pressWorld_[0], &pressWorld_[1], &z);
        // With both corners equal, the rubber band starts empty instead of reaching back to an old
        // cursor position.
        cursorWorld_[0] = pressWorld_[0];
        cursorWorld_[1] = pressWorld_[1];
    }
    if (mode_ == kModeRealPan)
        SetModeCursor();
}

// Acts only if a drag is still active: after Escape, or when the press happened elsewhere, the
// release changes no view and no selection. release_ is set first because SelectAt reads it.
void ViewInteraction::LeftUp(int x, int y) {
    release_[0] = x;
    release_[1] = y;
    kw::IDraw* control = drawing_.Control();
    long dc = drawing_.DeviceContext();
    bool entitiesOnly = false;
    if (leftDrag_) {
        switch (mode_) {
        case kModeZoomWindow:
            // One side longer than 5 pixels is enough: 3 by 40 zooms, 4 by 5 is ignored.
            if (control && (std::abs(press_[0] - x) > kZoomWindowTolerance ||
                            std::abs(press_[1] - y) > kZoomWindowTolerance))
                control->SetZoomWindow(dc, press_[0], press_[1], x, y);
            break;
        case kModeZoomIn:
            // Zooms as one forward wheel notch at the release point would; zooming out uses the
            // same call with the sign reversed.
            if (control)
                control->SetMouseWheel(dc, kWheelNotch, x, y, kWheelScale);
            break;
        case kModeZoomOut:
            if (control)
                control->SetMouseWheel(dc, -kWheelNotch, x, y, kWheelScale);
            break;
        default:
            // True means that only the look of entities changed, so the lighter repaint below is
            // enough.
            entitiesOnly = SelectAt(0);
            break;
        }
        if (entitiesOnly)
            host_.RequestEntityRepaint();
        else
            host_.RequestRepaint();
    }
    // Cleared before the cursor is chosen, because ModeCursor shows the dragging hand for as long
    // as this flag is set.
    leftDrag_ = false;
    drawing_.SetRubberBand(false);
    if (mode_ == kModeRealPan)
        SetModeCursor();
}

void ViewInteraction::Wheel(int delta) {
    // The delta is clamped before it is narrowed to 16 bits: 40000 becomes 32767, whereas a plain
    // cast would wrap to -25536 and reverse the zoom.
    if (kw::IDraw* control = drawing_.Control())
        control->SetMouseWheel(drawing_.DeviceContext(),
                               static_cast<std::int16_t>(std::clamp(delta, -32768, 32767)), lastMove_[0],
                               lastMove_[1], kWheelScale);
    host_.RequestRepaint();
}

// Borrows the pan mode while the button is held. The previous mode is kept in savedMode_ and put
// back by MiddleUp, so an unfinished command resumes.
void ViewInteraction::MiddleDown() {
    savedMode_ = mode_;
    mode_ = kModeRealPan;
    middlePan_ = true;
    SetModeCursor();
}

void ViewInteraction::MiddleUp() {
    mode_ = savedMode_;
    middlePan_ = false;
    SetModeCursor();
}

void ViewInteraction::MiddleDoubleClick() {
    drawing_.ApplyFitRange();
}

// Opposite keys cancel out, and two neighbouring keys give a diagonal step. The signs are the
// reverse of the pan commands: the left key gives +25, kModePanLeft gives -50.
void ViewInteraction::ArrowKeys(bool left, bool right, bool up, bool down) {
    int horizontal = (left ? kArrowStep : 0) - (right ? kArrowStep : 0);
    int vertical = (up ? kArrowStep : 0) - (down ? kArrowStep : 0);
    kw::IDraw* control = drawing_.Control();
    if (control)
        control->SetZoomPan(drawing_.DeviceContext(), horizontal, vertical);
    RequestRepaintAfter(control != nullptr);
}

// A pure shift takes the pan repaint, and the drawing is told of it before the host is asked to
// paint. Callers pass false when no control did the panning, which leads to a full repaint.
void ViewInteraction::RequestRepaintAfter(bool panOnly) {
    if (!panOnly) {
        host_.RequestRepaint();
        return;
    }
    drawing_.ViewPanned();
    host_.RequestPanRepaint();
}

// Ends the drag as well, so the button release that follows does nothing.
void ViewInteraction::Escape() {
    mode_ = kModeIdle;
    leftDrag_ = false;
    drawing_.SetRubberBand(false);
    SelectAt(-1);
    SetModeCursor();
}

// Returns false for ids it does not handle, so the caller can pass them on. The zoom and real-pan
// modes wait for the mouse; fit and the four pan steps act at once and leave mode_ at their id.
bool ViewInteraction::Command(int id) {
    auto pan = [&](int x, int y) {
        mode_ = id;
        kw::IDraw* control = drawing_.Control();
        if (control)
            control->SetZoomPan(drawing_.DeviceContext(), x, y);
        RequestRepaintAfter(control != nullptr);
    };
    switch (id) {
    case kModeZoomWindow:
    case kModeZoomIn:
    case kModeZoomOut:
    case kModeRealPan:
        mode_ = id;
        SetModeCursor();
        return true;
    case kModeZoomFit:
        mode_ = id;
        drawing_.ApplyFitRange();
        return true;
    case kModePanLeft:
        pan(-kPanStep, 0);
        return true;
    case kModePanRight:
        pan(kPanStep, 0);
        return true;
    case kModePanUp:
        pan(0, -kPanStep);
        return true;
    case kModePanDown:
        pan(0, kPanStep);
        return true;
    default:
        return false;
    }
}

void ViewInteraction::Notify(int code, long value) {
    switch (code) {
    case kNotifyCancel:
        // Only the value 1 also leaves the current mode; any other value just drops the selection.
        if (value == 1) {
            mode_ = kModeIdle;
            leftDrag_ = false;
        }
        SelectAt(-1);
        SetModeCursor();
        host_.TakeFocus();
        break;
    case kNotifyRunCommand:
        host_.TakeFocus();
        break;
    case kNotifySetMode:
        // Only these three commands become the mode. For other values the mode stays and the
        // cursor is merely refreshed.
        if (value == kCommandErase || value == kCommandExplode || value == kCommandOffset)
            mode_ = static_cast<int>(value);
        SetModeCursor();
        break;
    default:
        break;
    }
}

// Takes the centre and size of a device rectangle and returns the entities drawn inside or across
// it. An empty rectangle or a missing control yields an empty list.
std::vector<unsigned long> ViewInteraction::PickRectangle(int centreX, int centreY, int width, int height) {
    kw::IDraw* control = drawing_.Control();
    if (!control || width <= 0 || height <= 0)
        return {};
    // Room for one single-name record per entity plus 16 spare: 100 entities give 4 * 116 = 464
    // words.
    std::vector<std::uint32_t> buffer(kWordsPerHit * (static_cast<std::size_t>(EntityCount()) + 16));
    // A negative count means overflow, as in OpenGL selection, and as a start value it lets the
    // first pass run.
    std::int32_t hits = -1;
    for (int attempt = 0; attempt < kBufferGrowths && hits < 0; ++attempt) {
        if (attempt > 0)
            buffer.resize(buffer.size() * 4);
        // The size is handed over as a signed 32-bit number, so it is capped at that type's
        // maximum.
        auto words = static_cast<std::int32_t>(std::min<std::size_t>(buffer.size(), 0x7FFFFFFF));
        // The order is fixed: the pass is prepared with the buffer, the entities are drawn into
        // it, and only then can the hits be fetched.
        control->PrepareSelect(drawing_.DeviceContext(), centreX, centreY, width, height, words,
                               buffer.data());
        drawing_.DrawEntities();
        control->GetSelected(drawing_.DeviceContext(), &hits);
    }
    // If the last pass still overflows, the result is empty, as if nothing had been hit.
    return hits > 0 ? EntitiesOfHits(buffer, hits) : std::vector<unsigned long>{};
}

// A negative argument clears the whole selection; otherwise the stored press and release points
// are used. Returns true only when a click was handled as a pick, and false tells LeftUp to
// repaint fully.
bool ViewInteraction::SelectAt(int argument) {
    if (argument < 0) {
        if (document_ && document_->Kind() == kDocumentDxf)
            document_->Drawing().SetDataUnSelectedAll();
        else if (document_ && document_->Kind() == kDocumentNc)
            document_->Program().SetDataUnSelectedAll();
        selectionCount_ = 0;
        // Requested here because Escape and Notify do not ask for a repaint themselves.
        host_.RequestRepaint();
        host_.SelectionCountChanged(selectionCount_);
        return false;
    }
    // A drag that is thin in either direction counts as a click.
    bool click = std::abs(press_[0] - release_[0]) < kClickTolerance ||
                 std::abs(press_[1] - release_[1]) < kClickTolerance;
    // A running command takes the click's world point.
    CCommandManager* interpreter = interpreter_ ? interpreter_() : nullptr;
    bool stepRunning = interpreter && interpreter->Step() != 0;
    // The cursor's world point stands in when there is no control to convert the release position.
    double point[3] = {cursorWorld_[0], cursorWorld_[1], 0};
    if (kw::IDraw* control = drawing_.Control())
        control->GetDrawPosition(release_[0], release_[1], &point[0], &point[1], &point[2]);
    // Passes the point on only while a command step is active. The flag tells the command whether
    // an entity was hit.
    auto feed = [&](bool picked) {
        if (stepRunning)
            interpreter->FeedPoint(point[0], point[1], 0, picked);
    };
    // In point mode a click only supplies coordinates, and the selection is left alone.
    if (interpreter && interpreter->PointMode()) {
        if (click)
            feed(false);
        host_.SelectionCountChanged(selectionCount_);
        return false;
    }
    if (drawing_.Busy() || EntityCount() <= 0) {
        host_.SelectionCountChanged(selectionCount_);
        return false;
    }
    bool deselect = host_.ShiftHeld();
    std::vector<unsigned long> chosen;
    if (click) {
        // An id of 0 means nothing was hit; the click then still counts as a bare point for a
        // running command.
        if (const unsigned long hit = drawing_.PickFirstEntity(release_[0], release_[1], kPickBox))
            chosen.push_back(hit);
        else
            feed(false);
    } else if ((mode_ == kModeIdle || mode_ >= kFirstCommandMode) &&
               !(interpreter && interpreter->NoRectangle())) {
        // Ordered here because a drag may start at any corner. The direction itself is read from
        // press_ and release_ below.
        int left = std::min(press_[0], release_[0]), right = std::max(press_[0], release_[0]);
        int top = std::min(press_[1], release_[1]), bottom = std::max(press_[1], release_[1]);
        int width = right - left, height = bottom - top;
        // PickRectangle wants the centre: left 10 and right 50 give width 40 and centre 30.
        chosen = PickRectangle(left + width / 2, top + height / 2, width, height);
        // Dragging left to right makes a window selection. Dragging right to left skips this step
        // and keeps everything the rectangle touches.
        if (!chosen.empty() && press_[0] < release_[0]) {
            // A window selection keeps only what lies inside: whatever the four strips around the
            // rectangle touch reaches beyond it.
            const int strips[4][4] = {
                {left + width / 2, top - kStripOffset, width + kStripWidth, kStripWidth},
                {left + width / 2, bottom + kStripOffset, width + kStripWidth, kStripWidth},
                {left - kStripOffset, top + height / 2, kStripWidth, height},
                {right + kStripOffset, top + height / 2, kStripWidth, height}};
            // For a rectangle 200 wide from (100, 100), the top strip is centred on (200, 94) and
            // measures 210 by 10. It covers rows 89 to 99, just outside the edge, and reaches 5
            // pixels past both corners.
            for (const auto& strip : strips) {
                std::vector<unsigned long> outside = PickRectangle(strip[0], strip[1], strip[2], strip[3]);
                chosen.erase(std::remove_if(chosen.begin(), chosen.end(),
                                            [&](unsigned long id) {
                                                return std::find(outside.begin(), outside.end(), id) !=
                                                       outside.end();
                                            }),
                             chosen.end());
            }
        }
    }
    for (unsigned long id : chosen) {
        SetSelected(id, !deselect);
        drawing_.EntityRestyled(id);
        selectionCount_ += deselect ? -1 : 1;
    }
    host_.SelectionCountChanged(selectionCount_);
    // Fed only after the entity has been marked, so the command finds it selected. Shift clicks
    // and rectangles feed no picked point.
    if (click && !chosen.empty() && !deselect)
        feed(true);
    return click;
}

// Repaints only when the entity under the mouse changes, so moving along one entity costs a pick
// but no drawing. Moving onto empty space gives id 0, which replaces the old highlight.
void ViewInteraction::HoverPick() {
    if (drawing_.Busy() || EntityCount() <= 0)
        return;
    const unsigned long hovered = drawing_.PickFirstEntity(lastMove_[0], lastMove_[1], kPickBox);
    if (hovered != hovered_) {
        hovered_ = hovered;
        drawing_.SetHoveredEntity(hovered_);
        host_.RequestEntityRepaint();
    }
}

int ViewInteraction::ModeCursor() const {
    switch (mode_) {
    case kModeBusy:
        return 202;
    case kModeZoomWindow:
        return 197;
    case kModeZoomIn:
        return 199;
    case kModeZoomOut:
        return 200;
    case kModeRealPan:
        // The pan cursor has two forms, one while a button drags and one at rest. Every change of
        // leftDrag_ or middlePan_ in pan mode should therefore be followed by SetModeCursor.
        return leftDrag_ || middlePan_ ? 198 : 195;
    case kCommandErase:
        return 206;
    case kCommandExplode:
        return 207;
    case kCommandOffset:
        return 204;
    default:
        return 189;
    }
}

void ViewInteraction::SetModeCursor() {
    host_.SetCursorResource(ModeCursor());
}

} // namespace quadrel
