#include "CommandLinePanel.h"

#include "quadrel/BusinessService.h"
#include "quadrel/Services.h"
#include "quadrel/Strings.h"

#include <algorithm>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace quadrel::ui {

CommandLinePanel::CommandLinePanel(wxWindow* parent) : wxPanel(parent, wxID_ANY) {
    history_ = new wxListBox(this, wxID_ANY);
    field_ = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(history_, 1, wxEXPAND);
    sizer->Add(field_, 0, wxEXPAND);
    SetSizer(sizer);
    field_->Bind(wxEVT_KEY_DOWN, &CommandLinePanel::OnFieldKey, this);
    field_->Bind(wxEVT_LEFT_UP, &CommandLinePanel::OnFieldLeftUp, this);
    ShowPrompt(strings::kIdlePrompt, "", false);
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
        if (Input().empty())
            return true;
        wxString value = field_->GetValue();
        field_->ChangeValue(value.Left(value.length() - 1));
        field_->SetInsertionPointEnd();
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
