#include "CommandLinePanel.h"

#include "quadrel/BusinessService.h"
#include "quadrel/Services.h"
#include "quadrel/Strings.h"

#include <algorithm>
#include <wx/listbox.h>
#include <wx/textctrl.h>

namespace quadrel::ui {

CommandLinePanel::CommandLinePanel(wxWindow* parent) : wxPanel(parent, wxID_ANY) {
    history_ = new wxListBox(this, wxID_ANY);
    field_ = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
    Bind(wxEVT_SIZE, &CommandLinePanel::OnSize, this);
    field_->Bind(wxEVT_KEY_DOWN, &CommandLinePanel::OnFieldKey, this);
    field_->Bind(wxEVT_LEFT_UP, &CommandLinePanel::OnFieldLeftUp, this);
    ShowPrompt(strings::kIdlePrompt, "", false);
    initialised_ = true;
}

void CommandLinePanel::OnSize(wxSizeEvent& event) {
    event.Skip();
    if (!initialised_)
        return;
    wxSize size = GetClientSize();
    // A panel too low for both keeps the field; the history then gets no height.
    if (size.y <= kLowestWithHistory) {
        history_->Hide();
        field_->SetSize(0, kFieldHeight, size.x, kFieldHeight);
        return;
    }
    history_->Show();
    history_->SetSize(0, 0, size.x, std::max(size.y - kFieldHeight - kFieldGap, 1));
    field_->SetSize(0, size.y - kFieldHeight, size.x, kFieldHeight);
}

void CommandLinePanel::ClearHistory() {
    history_->Clear();
}

void CommandLinePanel::AppendHistory(const std::string& line) {
    history_->Append(wxString::FromUTF8(line));
    // The scroll waits until the list has taken the new line in.
    CallAfter([this] {
        if (history_->GetCount() > 0)
            history_->EnsureVisible(static_cast<int>(history_->GetCount()) - 1);
    });
}

void CommandLinePanel::ShowPrompt(unsigned int promptNumber, const std::string& defaultText,
                                  bool withDefault) {
    wxString text = wxString::FromUTF8(StringText(promptNumber));
    prompt_ = withDefault ? wxString::Format("%s <%s> : ", text, wxString::FromUTF8(defaultText))
                          : wxString::Format("%s : ", text);
    field_->ChangeValue(prompt_);
    field_->SetInsertionPointEnd();
}

wxString CommandLinePanel::Input() const {
    wxString value = field_->GetValue().Left(kMaximumFieldLength);
    return value.StartsWith(prompt_) ? value.Mid(prompt_.length()) : value;
}

void CommandLinePanel::Submit(int mode) {
    GetBusinessService()->SendCommandText(prompt_.ToStdString(wxConvUTF8), Input().ToStdString(wxConvUTF8),
                                          mode);
}

bool CommandLinePanel::HandleKey(const wxKeyEvent& event) {
    int key = event.GetKeyCode();
    if (key == WXK_ESCAPE) {
        Submit(kSubmitCancel);
        return true;
    }
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER || key == WXK_SPACE) {
        Submit(kSubmitEnter);
        return true;
    }
    if (key == WXK_DELETE) {
        // Not consumed: with the field focused the key then deletes text there as usual.
        Submit(kSubmitDelete);
        return false;
    }
    if (key == WXK_BACK) {
        // The prompt cannot be shortened: a selection is removed only where it lies after the
        // prompt, and a caret at the prompt's end stays.
        long from = 0, to = 0;
        field_->GetSelection(&from, &to);
        auto length = static_cast<long>(prompt_.length());
        from = std::max(from, length);
        if (to > from)
            field_->Remove(from, to);
        else if (from > length && from == to)
            field_->Remove(from - 1, from);
        return true;
    }
    wxChar typed = event.GetUnicodeKey();
    if (typed == WXK_NONE || typed < WXK_SPACE)
        return false;
    field_->AppendText(wxString(typed));
    return true;
}

void CommandLinePanel::TypeCommand(unsigned int number) {
    if (number != 0) {
        field_->ChangeValue(prompt_ + wxString::FromUTF8(StringText(number)));
        field_->SetInsertionPointEnd();
    }
    Submit(kSubmitEnter);
}

void CommandLinePanel::KeepSelectionOutOfPrompt() {
    long from = 0, to = 0;
    field_->GetSelection(&from, &to);
    auto length = static_cast<long>(prompt_.length());
    if (from < length || to < length)
        field_->SetSelection(std::max(from, length), std::max(to, length));
    field_->ShowPosition(field_->GetInsertionPoint());
}

void CommandLinePanel::OnFieldLeftUp(wxMouseEvent& event) {
    event.Skip();
    // The field sets its caret from the click first.
    CallAfter([this] { KeepSelectionOutOfPrompt(); });
}

void CommandLinePanel::OnFieldKey(wxKeyEvent& event) {
    int key = event.GetKeyCode();
    // The prompt stays: the caret never moves into it and it is never erased.
    if ((key == WXK_BACK || key == WXK_LEFT) &&
        field_->GetInsertionPoint() <= static_cast<long>(prompt_.length()))
        return;
    if (key == WXK_ESCAPE || key == WXK_RETURN || key == WXK_NUMPAD_ENTER || key == WXK_SPACE) {
        HandleKey(event);
        return;
    }
    event.Skip();
}

} // namespace quadrel::ui
