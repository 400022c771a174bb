// Routes typed commands to the interpreter of the active drawing view and keeps one record per
// view that has been activated.
#pragma once

#include "quadrel/CommandManager.h"
#include "quadrel/ViewNotify.h"

#include <memory>
#include <string>
#include <vector>

namespace quadrel {

struct ViewContext {
    IDrawingView* view = nullptr;
    // The window the view had when the record was made; a closed view's record stops matching.
    const void* window = nullptr;
    std::unique_ptr<CCommandManager> commandManager;
    int selectionCount = 0;
};

class CBusinessService {
public:
    CBusinessService() = default;
    CBusinessService(const CBusinessService&) = delete;
    CBusinessService& operator=(const CBusinessService&) = delete;

    // The command bar every interpreter speaks to (the one command line panel of the frame).
    void SetCommandBar(ICommandBar* commandBar) { commandBar_ = commandBar; }

    void ActivateViewContext(IDrawingView* view);
    void SendCommandText(const std::string& prompt, const std::string& input, int mode);
    void ReleaseViewContexts();
    void NotifyCurrentView(int code, long value);
    // A view going away: its record stays (it simply stops matching) but no notification may reach it.
    void ForgetView(IDrawingView* view);

    ViewContext* Current() { return current_; }
    CCommandManager* CurrentCommandManager() { return current_ ? current_->commandManager.get() : nullptr; }
    void SetCurrentSelectionCount(int count);
    int CurrentSelectionCount() const { return current_ ? current_->selectionCount : 0; }
    std::size_t ViewContextCount() const { return contexts_.size(); }

private:
    ICommandBar* commandBar_ = nullptr;
    std::vector<std::unique_ptr<ViewContext>> contexts_;
    ViewContext* current_ = nullptr;
};

} // namespace quadrel
