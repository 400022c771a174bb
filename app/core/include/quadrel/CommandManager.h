// The command interpreter of one view. This first form knows the cancel of a running command and
// the return to the idle prompt; the commands themselves plug in behind ProcessInput.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace quadrel {

// Submit modes of the command line.
inline constexpr int kSubmitCancel = 0;
inline constexpr int kSubmitEnter = 1;
inline constexpr int kSubmitDelete = 2;

// Where an interpreter's output goes: the command bar's history and prompt.
class ICommandBar {
public:
    virtual ~ICommandBar() = default;
    virtual void ClearHistory() = 0;
    virtual void AppendHistory(const std::string& line) = 0;
    virtual void ShowPrompt(unsigned int promptNumber, const std::string& defaultText, bool withDefault) = 0;
};

class CCommandManager {
public:
    using Notify = std::function<void(int code, long value)>;

    // Echo lines longer than this are cut, as the history keeps lines of bounded length.
    static constexpr std::size_t kMaximumEchoLength = 255;

    CCommandManager(ICommandBar* commandBar, Notify notifyView);

    void ProcessInput(const std::string& prompt, const std::string& input, int mode, int selectionCount);
    void RefreshHistory();

    const std::vector<std::string>& EchoHistory() const { return echoHistory_; }
    long CurrentCommand() const { return currentCommand_; }
    unsigned int Step() const { return step_; }

private:
    void Echo(const std::string& line, unsigned int promptNumber);

    ICommandBar* commandBar_;
    Notify notifyView_;
    std::vector<std::string> echoHistory_;
    long currentCommand_ = 0;
    unsigned int step_ = 0;
};

} // namespace quadrel
