// The command interpreter of one view: it takes each submitted line of the command line, keeps the
// echo history of its view, runs the commands' dialogues and tells the view when a command is to be
// carried out. It never touches the drawing itself.
#pragma once

#include "quadrel/CommandNtt.h"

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
    // A click in the view while a command waits: the world point, and whether the click picked an
    // entity. Only OFFSET takes clicks, as typed coordinates.
    void FeedPoint(double x, double y, double z, bool picked);
    void RefreshHistory();
    // Ends the running command without an echo (a menu command is about to type its own).
    void Reset();

    const std::vector<std::string>& EchoHistory() const { return echoHistory_; }
    long CurrentCommand() const { return currentCommand_; }
    unsigned int Step() const { return step_; }
    const CCommandOffset& Offset() const { return offset_; }
    const CCommandErase& Erase() const { return erase_; }
    const CCommandExplode& Explode() const { return explode_; }
    // The running command's wish that clicks be points (OFFSET asking for a point), and that
    // rectangle selection be refused.
    bool PointMode() const;
    bool NoRectangle() const;

    // The prompt a click's point is echoed after.
    static constexpr const char* kPointPrompt = "Offset : ";

private:
    CCommandNtt* Command(long command);
    void Echo(const std::string& line, const CommandPrompt& prompt);

    ICommandBar* commandBar_;
    Notify notifyView_;
    std::vector<std::string> echoHistory_;
    CCommandOffset offset_;
    CCommandErase erase_;
    CCommandExplode explode_;
    long currentCommand_ = 0;
    unsigned int step_ = 0;
};

} // namespace quadrel
