// The command line pane: a history of echoed lines above a one-line field that starts with the
// prompt. Typed keys reach it from anywhere in the main window (the frame routes them here).
#pragma once

#include "quadrel/CommandManager.h"

#include <wx/panel.h>

class wxListBox;
class wxTextCtrl;
class wxKeyEvent;
class wxMouseEvent;
class wxSizeEvent;

namespace quadrel::ui {

class CommandLinePanel : public wxPanel, public ICommandBar {
public:
    explicit CommandLinePanel(wxWindow* parent);

    void ClearHistory() override;
    void AppendHistory(const std::string& line) override;
    void ShowPrompt(unsigned int promptNumber, const std::string& defaultText, bool withDefault) override;

    // A key pressed elsewhere in the main window; answers whether it was taken.
    bool HandleKey(const wxKeyEvent& event);
    wxString Input() const;
    const wxString& Prompt() const { return prompt_; }
    // Puts the text of string number after the prompt (none for 0) and submits it as Enter does:
    // the menu's way of typing a command for the user.
    void TypeCommand(unsigned int number);
    // The text submitted is read from at most this many characters of the field.
    static constexpr std::size_t kMaximumFieldLength = 255;

private:
    void Submit(int mode);
    void OnFieldKey(wxKeyEvent& event);
    void OnFieldLeftUp(wxMouseEvent& event);
    void OnSize(wxSizeEvent& event);

    static constexpr int kFieldHeight = 20;
    static constexpr int kFieldGap = 2;
    static constexpr int kLowestWithHistory = 14;
    bool initialised_ = false;
    void KeepSelectionOutOfPrompt();

    wxListBox* history_;
    wxTextCtrl* field_;
    wxString prompt_;
};

} // namespace quadrel::ui
