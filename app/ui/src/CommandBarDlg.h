// The command line pane: a history of echoed lines above the edit field that starts with the prompt.
// Typed keys reach it from anywhere in the main window (the frame routes them here).
#pragma once

#include "quadrel/CommandManager.h"

#include <wx/panel.h>

class wxListBox;
class wxKeyEvent;
class wxSizeEvent;

namespace quadrel::ui {

class CCommandBarEdit;

class CCommandBarDlg : public wxPanel, public ICommandBar {
public:
    explicit CCommandBarDlg(wxWindow* parent);

    void ClearHistory() override;
    void AppendHistory(const std::string& line) override;
    void ShowPrompt(unsigned int promptNumber, const std::string& defaultText, bool withDefault) override;

    // A key pressed elsewhere in the main window; answers whether it was taken.
    bool HandleKey(const wxKeyEvent& event);
    wxString Input() const;
    const wxString& Prompt() const;
    // Hands the prompt and the input to the active view's interpreter in the given mode.
    void SubmitInput(int mode);
    // Puts the text of string number after the prompt (none for 0) and submits it as Enter does:
    // the menu's way of typing a command for the user.
    void TypeCommand(unsigned int number);

private:
    void OnSize(wxSizeEvent& event);

    static constexpr int kFieldHeight = 20;
    static constexpr int kFieldGap = 2;
    static constexpr int kLowestWithHistory = 14;
    bool initialised_ = false;

    wxListBox* history_;
    CCommandBarEdit* field_;
};

} // namespace quadrel::ui
