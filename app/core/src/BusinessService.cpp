/*
 * Keeps a context for each activated view, with its own command interpreter and selection count,
 * and sends typed input to the current one. The interpreter's notifications travel back through
 * the same context to its view. Activation decides which context is current, and the other calls
 * act on that one.
 */
#include "quadrel/BusinessService.h"

#include "quadrel/Strings.h"

namespace quadrel {

namespace {
constexpr const char* kViewChangePrompt = "View change";
}

void CBusinessService::ActivateViewContext(IDrawingView* view) {
    if (!view)
        return;
    for (auto& context : contexts_) {
        // A forgotten view leaves its context behind with null pointers; testing view first keeps
        // such a record from matching again.
        if (context->view && context->window == view->ViewWindow()) {
            // Set before the cancel is sent, because both SendCommandText and the notification
            // filter go by current_. The cancel drops a half-finished command of the view returned
            // to.
            current_ = context.get();
            SendCommandText(kViewChangePrompt, "", kSubmitCancel);
            return;
        }
    }
    auto context = std::make_unique<ViewContext>();
    context->view = view;
    context->window = view->ViewWindow();
    ViewContext* record = context.get();
    // The raw record pointer stays good when contexts_ grows, as the context itself is held on the
    // heap. Notifications of an interpreter whose context is not current are dropped.
    context->commandManager =
        std::make_unique<CCommandManager>(commandBar_, [this, record](int code, long value) {
            if (record == current_ && record->view)
                record->view->ViewNotify(code, value);
        });
    contexts_.push_back(std::move(context));
    current_ = record;
}

void CBusinessService::SendCommandText(const std::string& prompt, const std::string& input, int mode) {
    if (current_) {
        current_->commandManager->ProcessInput(prompt, input, mode, current_->selectionCount);
        return;
    }
    // No view yet: an interpreter made for the moment only shows the idle prompt.
    if (commandBar_)
        commandBar_->ShowPrompt(strings::kIdlePrompt, "", false);
}

void CBusinessService::ReleaseViewContexts() {
    current_ = nullptr;
    contexts_.clear();
}

void CBusinessService::NotifyCurrentView(int code, long value) {
    if (current_ && current_->view)
        current_->view->ViewNotify(code, value);
}

void CBusinessService::ForgetView(IDrawingView* view) {
    for (auto& context : contexts_) {
        if (context->view == view) {
            context->view = nullptr;
            context->window = nullptr;
        }
    }
    if (current_ && !current_->view)
        current_ = nullptr;
}

void CBusinessService::SetCurrentSelectionCount(int count) {
    if (current_)
        current_->selectionCount = count;
}

} // namespace quadrel
