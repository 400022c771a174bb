#include "quadrel/CommandManager.h"

#include "quadrel/Strings.h"
#include "quadrel/ViewNotify.h"

namespace quadrel {

CCommandManager::CCommandManager(ICommandBar* commandBar, Notify notifyView)
    : commandBar_(commandBar), notifyView_(std::move(notifyView)) {}

void CCommandManager::ProcessInput(const std::string& prompt, const std::string& input, int mode,
                                   int /*selectionCount*/) {
    if (mode == kSubmitCancel) {
        currentCommand_ = 0;
        step_ = 0;
        if (notifyView_)
            notifyView_(kNotifyCancel, 1);
        Echo(prompt + input + " *ESC*", strings::kIdlePrompt);
        return;
    }
    if (mode != kSubmitEnter)
        return;
    currentCommand_ = 0;
    step_ = 0;
    Echo(prompt + input, strings::kIdlePrompt);
}

void CCommandManager::Echo(const std::string& line, unsigned int promptNumber) {
    std::string bounded = line.substr(0, kMaximumEchoLength);
    echoHistory_.push_back(bounded);
    if (commandBar_) {
        commandBar_->AppendHistory(bounded);
        commandBar_->ShowPrompt(promptNumber, "", false);
    }
}

void CCommandManager::RefreshHistory() {
    if (!commandBar_)
        return;
    commandBar_->ClearHistory();
    for (const std::string& line : echoHistory_)
        commandBar_->AppendHistory(line);
    commandBar_->ShowPrompt(strings::kIdlePrompt, "", false);
}

} // namespace quadrel
