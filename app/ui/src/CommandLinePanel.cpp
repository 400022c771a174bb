#include "CommandLinePanel.h"

#include "quadrel/BusinessService.h"
#include "quadrel/Services.h"
#include "quadrel/Strings.h"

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
    ShowPrompt(strings::kIdlePrompt, "", false);
}

void CommandLinePanel::ClearHistory() {
    history_->Clear();
}

void CommandLinePanel::AppendHistory(const std::string& line) {
    history_->Append(wxString::FromUTF8(line));
    history_->EnsureVisible(static_cast<int>(history_->GetCount()) - 1);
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
    wxString value = field_->GetValue();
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
        Submit(kSubmitDelete);
        return true;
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
