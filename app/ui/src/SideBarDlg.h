// The Kwik Tools side bar: seven stacked, collapsible panels (Layer, Text, Draw, Modify, Dimension,
// View, Property) inside docking pane 20001.
#pragma once

#include <vector>
#include <wx/event.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>

class wxCollapsiblePane;
class wxCollapsiblePaneEvent;
class wxButton;

namespace quadrel::ui {

class CSideBarPropertyDlg;

// The message a panel sends its forward target for every key pressed in it: the platform's
// first user message + 100.
inline constexpr int kKeyForwardMessage = 1124;
// Carries a forwarded key: the id is the message number, GetInt() the key code, GetExtraLong()
// the key data (the modifier flags and the typed character in the upper half).
wxDECLARE_EVENT(EVT_KEY_FORWARD, wxCommandEvent);

// Where a panel sends its keys: a window and a message number. Without a window Enter and Esc are
// swallowed so a panel never closes, and other keys are processed as usual.
struct ForwardTarget {
    wxEvtHandler* window = nullptr;
    int message = 0;
};

// Sends key-down events of window to target (the side bar and every panel do this).
void ForwardKeys(wxWindow* window, const ForwardTarget& target);

// A button panel: one wrapping row of buttons, one per command, laid out again for the panel's
// width on every size change.
class CPaneView : public wxPanel {
public:
    CPaneView(wxWindow* parent, const std::vector<int>& commands, const ForwardTarget& target);
    int LastCommand() const { return lastCommand_; }
    wxButton* Button(int command) const;

protected:
    // Whether the command's button can be pressed.
    virtual bool Enabled(int command) const = 0;
    // Whether pressing the button sends the command to the main window (otherwise it is only remembered).
    virtual bool Sends() const = 0;
    void Build();

private:
    void OnButton(wxCommandEvent& event);
    ForwardTarget target_;
    std::vector<int> commands_;
    std::vector<wxButton*> buttons_;
    int lastCommand_ = 0;
};

class CSideBarDlg : public wxScrolledWindow {
public:
    // The seven panels in order, from the top.
    enum PaneId {
        kLayer = 21000,
        kText = 21004,
        kDraw = 21001,
        kModify = 21002,
        kDimension = 21003,
        kView = 21005,
        kProperty = 21006
    };

    CSideBarDlg(wxWindow* parent, const ForwardTarget& target);

    CSideBarPropertyDlg* PropertyDlg() const { return property_; }
    wxCollapsiblePane* Pane(int id) const;
    wxWindow* Content(int id) const;
    const std::vector<int>& Order() const;

private:
    void AddPane(int id, unsigned title, int width, int height);
    void OnPaneChanged(wxCollapsiblePaneEvent& event);

    ForwardTarget target_;
    std::vector<std::pair<int, wxCollapsiblePane*>> panes_;
    std::vector<std::pair<int, wxWindow*>> contents_;
    CSideBarPropertyDlg* property_ = nullptr;
};

} // namespace quadrel::ui
