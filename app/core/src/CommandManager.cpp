/*
 * Interprets the command line of one view. Submitted text first names a command while step_ is 0,
 * and later texts go to that command's Step, whose answer decides whether the view runs it and
 * whether it stays active. Points from the view are turned into text and take the same path as
 * typed input. Finished submissions are echoed to a history that outlives the command bar's own
 * display.
 */
#include "quadrel/CommandManager.h"

#include "quadrel/Strings.h"
#include "quadrel/ViewNotify.h"

#include "kw/Text.h"

#include <strings.h>

namespace quadrel {

namespace {

// Command names are matched in English whatever the language of the texts.
constexpr const char* kEraseName = "ERASE";

bool SameWord(const std::string& input, const char* word) {
    return strcasecmp(input.c_str(), word) == 0;
}

// The whole word must match, in either case: "O" and "Offset" give 64452, while "off" gives 0,
// which stands for no command.
long CommandOfName(const std::string& input) {
    if (SameWord(input, "erase"))
        return kCommandErase;
    if (SameWord(input, "explode"))
        return kCommandExplode;
    if (SameWord(input, "o") || SameWord(input, "offset"))
        return kCommandOffset;
    return 0;
}

} // namespace

CCommandManager::CCommandManager(ICommandBar* commandBar, Notify notifyView)
    : commandBar_(commandBar), notifyView_(std::move(notifyView)) {}

CCommandNtt* CCommandManager::Command(long command) {
    switch (command) {
    case kCommandErase:
        return &erase_;
    case kCommandExplode:
        return &explode_;
    case kCommandOffset:
        return &offset_;
    default:
        return nullptr;
    }
}

void CCommandManager::ProcessInput(const std::string& prompt, const std::string& input, int mode,
                                   int selectionCount) {
    auto notify = [this](int code, long value) {
        if (notifyView_)
            notifyView_(code, value);
    };
    CommandPrompt next;
    // Cancelling works at any step. The state is cleared before the view is told, so a view that
    // asks back already finds no command running.
    if (mode == kSubmitCancel) {
        currentCommand_ = 0;
        step_ = 0;
        notify(kNotifyCancel, 1);
        Echo(prompt + input + " *ESC*", next);
        return;
    }
    std::string text = input;
    if (mode == kSubmitDelete) {
        // The Delete key erases a selection only between commands; otherwise it edits the text.
        if (step_ != 0 || selectionCount == 0)
            return;
        text = kEraseName;
    } else if (mode != kSubmitEnter) {
        return;
    }
    std::string echo = prompt + text;
    // Between commands the text is a name. Typing "o" sends the view cancel with value 0 and then
    // set mode with 64452; an unknown name sends set mode with 0 and is merely echoed below.
    if (step_ == 0) {
        currentCommand_ = CommandOfName(text);
        if (currentCommand_ == kCommandOffset)
            notify(kNotifyCancel, 0);
        notify(kNotifySetMode, currentCommand_);
    }
    CCommandNtt* command = Command(currentCommand_);
    if (!command) {
        currentCommand_ = 0;
        step_ = 0;
        Echo(echo, next);
        return;
    }
    long running = currentCommand_;
    int answer = command->Step(text, step_, selectionCount, next);
    // Run and run-again both make the view carry out the command, while it is still current here.
    // Run-again then keeps the command and its step for more input; run and end clear both and
    // bring back the idle prompt.
    if (answer == kAnswerRun || answer == kAnswerRunAgain)
        notify(kNotifyRunCommand, running);
    if (answer == kAnswerRun || answer == kAnswerEnd) {
        currentCommand_ = 0;
        step_ = 0;
        next = CommandPrompt();
    }
    Echo(echo, next);
}

// Points count only for the offset command: step 3 takes any point, step 2 just a picked one, and
// other steps ignore them. The point 10, 2.5, 0 is submitted as "10.000,2.500,0.000", so it must
// stay in the form ParseCoordinates reads.
void CCommandManager::FeedPoint(double x, double y, double z, bool picked) {
    if (currentCommand_ != kCommandOffset)
        return;
    if (step_ != 3 && !(step_ == 2 && picked))
        return;
    char text[128];
    kw::FormatText(text, sizeof text, "%.3f,%.3f,%.3f", x, y, z);
    ProcessInput(kPointPrompt, text, kSubmitEnter, 0);
}

void CCommandManager::Reset() {
    currentCommand_ = 0;
    step_ = 0;
}

bool CCommandManager::PointMode() const {
    return currentCommand_ == kCommandOffset && offset_.PointMode() != 0;
}

bool CCommandManager::NoRectangle() const {
    return currentCommand_ == kCommandOffset && offset_.NoRectangle() != 0;
}

void CCommandManager::Echo(const std::string& line, const CommandPrompt& prompt) {
    // The cut line is both stored and shown, so RefreshHistory repeats exactly what the bar had.
    std::string bounded = line.substr(0, kMaximumEchoLength);
    echoHistory_.push_back(bounded);
    if (commandBar_) {
        commandBar_->AppendHistory(bounded);
        commandBar_->ShowPrompt(prompt.number ? prompt.number : strings::kIdlePrompt, prompt.defaultText,
                                prompt.withDefault);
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
