// The view's side of the commands, without a toolkit: a completed command is carried out on the
// document, its undo step recorded and the selection cleared; undo and redo replay the view's steps.
#pragma once

#include "quadrel/HistoryManager.h"

namespace quadrel {

class CCommandManager;
class CQuadrelDoc;
class DrawingView;
class IViewHost;
class ViewInteraction;
struct SplineDisplay;

// The history's view: the Draw control's view position, the interaction's busy mode and cursor.
class DrawingHistoryView : public IHistoryView {
public:
    DrawingHistoryView(DrawingView& drawing, ViewInteraction& interaction, IViewHost& host)
        : drawing_(drawing), interaction_(interaction), host_(host) {}

    bool GetViewPosition(double position[6]) override;
    void SetViewPosition(const double position[6]) override;
    void SetBusy(bool busy) override;
    void RequestRepaint() override;

private:
    DrawingView& drawing_;
    ViewInteraction& interaction_;
    IViewHost& host_;
};

// One view's command execution and history.
class CommandRunner {
public:
    CommandRunner(CQuadrelDoc* document, DrawingView& drawing, ViewInteraction& interaction, IViewHost& host)
        : document_(document), drawing_(drawing), interaction_(interaction), host_(host),
          view_(drawing, interaction, host) {}

    // On the interpreter's request to run command (its OFFSET values come from interpreter).
    void RunCommand(long command, const CCommandManager* interpreter, const SplineDisplay& spline);
    void Undo();
    void Redo();
    bool UndoEnabled() const { return history_.UndoEnabled(); }
    bool RedoEnabled() const { return history_.RedoEnabled(); }
    const CHistoryManager& History() const { return history_; }

private:
    bool HasDrawing() const;
    // Runs edit on the drawing as one undo step, with its progress in the status bar (string number
    // progressText). When the host asks it to stop, the part done is taken back and the status bar
    // says so (cancelledText).
    template <typename Edit>
    void RunEdit(unsigned int progressText, unsigned int cancelledText, Edit edit);

    CQuadrelDoc* document_;
    DrawingView& drawing_;
    ViewInteraction& interaction_;
    IViewHost& host_;
    DrawingHistoryView view_;
    CHistoryManager history_;
};

} // namespace quadrel
