/*
 * Keeps prompt and input in one text control and separates them by the prompt's length. Edits and
 * clicks are corrected by moving positions that fall inside the prompt to its end, while
 * submitting is left to the callback.
 */
#include "CommandBarEdit.h"

#include "quadrel/CommandManager.h"

#include <algorithm>

namespace quadrel::ui {

CCommandBarEdit::CCommandBarEdit(wxWindow* parent, std::function<void(int mode)> submit)
    : wxTextCtrl(parent, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER),
      submit_(std::move(submit)) {
    Bind(wxEVT_KEY_DOWN, &CCommandBarEdit::OnKey, this);
    Bind(wxEVT_LEFT_UP, &CCommandBarEdit::OnLeftUp, this);
}

void CCommandBarEdit::SetPrompt(const wxString& prompt) {
    prompt_ = prompt;
    ChangeValue(prompt_);
    SetInsertionPointEnd();
}

wxString CCommandBarEdit::Input() const {
    // The prompt counts towards the limit: one of 10 characters leaves 245 for input.
    wxString value = GetValue().Left(kMaximumFieldLength);
    return value.StartsWith(prompt_) ? value.Mid(prompt_.length()) : value;
}

void CCommandBarEdit::SetInput(const wxString& input) {
    ChangeValue(prompt_ + input);
    SetInsertionPointEnd();
}

void CCommandBarEdit::EraseBack() {
    long from = 0, to = 0;
    GetSelection(&from, &to);
    // With a prompt of 10, a selection from 4 to 13 loses only 10 to 13; one from 4 to 8 meets
    // neither condition below, so nothing is erased.
    from = std::max(from, PromptLength());
    if (to > from)
        Remove(from, to);
    else if (from > PromptLength() && from == to)
        Remove(from - 1, from);
}

void CCommandBarEdit::TypeCharacter(wxChar typed) {
    // The selection is moved first, since WriteText inserts at the caret and would otherwise split
    // the prompt.
    KeepSelectionOutOfPrompt();
    WriteText(wxString(typed));
}

void CCommandBarEdit::KeepSelectionOutOfPrompt() {
    long from = 0, to = 0;
    GetSelection(&from, &to);
    if (from < PromptLength() || to < PromptLength())
        SetSelection(std::max(from, PromptLength()), std::max(to, PromptLength()));
    ShowPosition(GetInsertionPoint());
}

void CCommandBarEdit::OnLeftUp(wxMouseEvent& event) {
    event.Skip();
    // The field sets its caret from the click first.
    CallAfter([this] { KeepSelectionOutOfPrompt(); });
}

void CCommandBarEdit::OnKey(wxKeyEvent& event) {
    int key = event.GetKeyCode();
    // The prompt stays: the caret never moves into it and it is never erased.
    if ((key == WXK_BACK || key == WXK_LEFT) && GetInsertionPoint() <= PromptLength())
        return;
    if (key == WXK_ESCAPE) {
        submit_(kSubmitCancel);
        return;
    }
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER || key == WXK_SPACE) {
        submit_(kSubmitEnter);
        return;
    }
    // Only skipped keys reach the control's own handling; those that returned above are swallowed.
    event.Skip();
}

} // namespace quadrel::ui
