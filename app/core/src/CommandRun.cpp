/*
 * Carries out ERASE, EXPLODE and OFFSET on the open document and steps back and forth through the
 * drawing's history. A drawing edit is enclosed by the history: PrepareStep comes before the
 * change, then RecordStep keeps it, or RevertStep takes it back when the user stopped it. EXPLODE
 * and OFFSET go through RunEdit, which adds progress and cancelling; ERASE does neither. NC
 * programs take only EXPLODE, without a history step. Afterwards the pick index is dropped and the
 * view is told, or for OFFSET kept ready for another object.
 */
#include "quadrel/CommandRun.h"

#include "quadrel/CommandManager.h"
#include "quadrel/DrawPass.h"
#include "quadrel/QuadrelDoc.h"
#include "quadrel/StatusProgress.h"
#include "quadrel/Strings.h"
#include "quadrel/ViewInteraction.h"
#include "quadrel/ViewNotify.h"

#include "KwDraw.h"
#include "KwDxf.h"
#include "KwNC.h"

namespace quadrel {

// False means either that there is no control or that it answered something other than S_OK, so
// callers may use position only after true.
bool DrawingHistoryView::GetViewPosition(double position[6]) {
    kw::IDraw* control = drawing_.Control();
    return control && control->GetViewPosition(&position[0], &position[1], &position[2], &position[3],
                                               &position[4], &position[5]) == kw::S_OK;
}

void DrawingHistoryView::SetViewPosition(const double position[6]) {
    if (kw::IDraw* control = drawing_.Control())
        control->SetViewPosition(drawing_.DeviceContext(), position[0], position[1], position[2], position[3],
                                 position[4], position[5]);
}

void DrawingHistoryView::SetBusy(bool busy) {
    interaction_.SetMode(busy ? kModeBusy : kModeIdle);
    interaction_.SetModeCursor();
}

void DrawingHistoryView::RequestRepaint() {
    // Goes first, so that nothing after the repaint request picks by entity positions from before
    // the change.
    drawing_.InvalidatePickIndex();
    host_.RequestRepaint();
}

// False for an absent document as well as for an NC program, which is what lets RunCommand, Undo
// and Redo call Drawing() after this one test.
bool CommandRunner::HasDrawing() const {
    return document_ && document_->Kind() == kDocumentDxf;
}

template <typename Edit>
void CommandRunner::RunEdit(unsigned int progressText, unsigned int cancelledText, Edit edit) {
    // Callers must have checked HasDrawing(), since document_ is used here without a test.
    CKwDxf& drawing = document_->Drawing();
    // Has to precede the edit: both RevertStep and RecordStep below finish the step begun here.
    history_.PrepareStep(drawing);
    kw::dxf::Progress shown =
        StatusProgress(progressText, [this](const std::string& line) { host_.ShowProgress(line); });
    // The edit holds the event loop, so the host is asked at each report whether to stop.
    drawing.SetProgress([this, &shown](std::uint64_t done, std::uint64_t total) {
        shown(done, total);
        return !host_.StopAsked();
    });
    edit(drawing);
    // The callback holds a reference to the local shown, so it must be removed before this
    // function returns.
    drawing.SetProgress({});
    host_.ShowProgress({});
    if (drawing.IsEditCancelled()) {
        // A stopped edit is taken back whole: the drawing, undo and redo are as before it.
        history_.RevertStep(drawing, view_);
        host_.ShowStatusMessage(LoadString(cancelledText));
    } else {
        history_.RecordStep(drawing, view_);
    }
}

void CommandRunner::RunCommand(long command, const CCommandManager* interpreter,
                               const SplineDisplay& spline) {
    if (!document_)
        return;
    switch (command) {
    case kCommandErase:
        if (HasDrawing()) {
            history_.PrepareStep(document_->Drawing());
            // Runs without progress or a way to stop it, so the step is recorded unconditionally.
            document_->Drawing().ModifyDeleteSelected(true);
            history_.RecordStep(document_->Drawing(), view_);
        }
        break;
    case kCommandExplode:
        interaction_.SetMode(kModeBusy);
        if (HasDrawing()) {
            RunEdit(strings::kExplodingProgress, strings::kExplodingCancelled, [&spline](CKwDxf& drawing) {
                drawing.ModifyExplode(spline.tolerance, spline.lineLength, spline.radius, spline.method);
            });
        } else if (document_->Kind() == kDocumentNc) {
            // An NC program is changed directly: no progress, no cancelling and no history step,
            // and Undo and Redo pass over it because they require a drawing.
            document_->Program().ModifyExplode(spline.tolerance, spline.lineLength, spline.radius,
                                               spline.method);
        }
        break;
    case kCommandOffset:
        if (HasDrawing()) {
            // The values are the interpreter's only while OFFSET is still its command.
            bool offset = interpreter && interpreter->CurrentCommand() == kCommandOffset;
            // The three values are copied into the edit; when OFFSET is no longer the
            // interpreter's command they are all 0.
            double distance = offset ? interpreter->Offset().Distance() : 0;
            double throughX = offset ? interpreter->Offset().ThroughX() : 0;
            double throughY = offset ? interpreter->Offset().ThroughY() : 0;
            RunEdit(strings::kOffsettingProgress, strings::kOffsettingCancelled, [=](CKwDxf& drawing) {
                drawing.ModifyOffset(distance, throughX, throughY, 0, 0, 0, nullptr, 0);
            });
        }
        break;
    default:
        // Leaves before the shared ending, so an unknown command neither drops the pick index nor
        // notifies the view.
        return;
    }
    // Reached for all three commands, also when the edit was cancelled or the document kind did
    // not fit; the index is then merely built again.
    drawing_.InvalidatePickIndex();
    if (command == kCommandOffset) {
        // OFFSET stays the view's mode: it asks for the next object.
        interaction_.SelectAt(-1);
        interaction_.SetModeCursor();
    } else {
        interaction_.Notify(kNotifyCancel, 1);
    }
}

void CommandRunner::Undo() {
    if (HasDrawing())
        history_.Undo(document_->Drawing(), view_);
}

void CommandRunner::Redo() {
    if (HasDrawing())
        history_.Redo(document_->Drawing(), view_);
}

} // namespace quadrel
