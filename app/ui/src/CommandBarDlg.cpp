/*
 * Lays out the history above the input field and turns keys into submissions or edits. Keys
 * pressed in the field come back through the callback given to it, keys routed from elsewhere come
 * through HandleKey, and menu commands through TypeCommand; all submit by way of SubmitInput,
 * which reads the field as it stands at that moment.
 */
#include "CommandBarDlg.h"

#include "CommandBarEdit.h"

#include "quadrel/BusinessService.h"
#include "quadrel/Services.h"
#include "quadrel/Strings.h"

#include <algorithm>
#include <wx/listbox.h>

namespace quadrel::ui {

CCommandBarDlg::CCommandBarDlg(wxWindow* parent) : wxPanel(parent, wxID_ANY) {
    history_ = new wxListBox(this, wxID_ANY);
    field_ = new CCommandBarEdit(this, [this](int mode) { SubmitInput(mode); });
    Bind(wxEVT_SIZE, &CCommandBarDlg::OnSize, this);
    ShowPrompt(strings::kIdlePrompt, "", false);
    initialised_ = true;
}

void CCommandBarDlg::OnSize(wxSizeEvent& event) {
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
    // At height 100 the history gets 78 and the field starts at 80, leaving the gap of 2. Heights
    // from 15 to 22 would give zero or less, so the history is held at 1.
    history_->SetSize(0, 0, size.x, std::max(size.y - kFieldHeight - kFieldGap, 1));
    field_->SetSize(0, size.y - kFieldHeight, size.x, kFieldHeight);
}

void CCommandBarDlg::ClearHistory() {
    history_->Clear();
}

void CCommandBarDlg::AppendHistory(const std::string& line) {
    history_->Append(wxString::FromUTF8(line));
    // The scroll waits until the list has taken the new line in.
    CallAfter([this] {
        if (history_->GetCount() > 0)
            history_->EnsureVisible(static_cast<int>(history_->GetCount()) - 1);
    });
}

void CCommandBarDlg::ShowPrompt(unsigned int promptNumber, const std::string& defaultText, bool withDefault) {
    wxString text = wxString::FromUTF8(StringText(promptNumber));
    // With the text Command and the default 5 this gives "Command <5> : ", without a default
    // "Command : ".
    field_->SetPrompt(withDefault ? wxString::Format("%s <%s> : ", text, wxString::FromUTF8(defaultText))
                                  : wxString::Format("%s : ", text));
}

wxString CCommandBarDlg::Input() const {
    return field_->Input();
}

const wxString& CCommandBarDlg::Prompt() const {
    return field_->Prompt();
}

void CCommandBarDlg::SubmitInput(int mode) {
    // Both strings are copied out before the call, so a prompt shown while the command runs cannot
    // alter what was sent.
    GetBusinessService()->SendCommandText(Prompt().ToStdString(wxConvUTF8), Input().ToStdString(wxConvUTF8),
                                          mode);
}

bool CCommandBarDlg::HandleKey(const wxKeyEvent& event) {
    int key = event.GetKeyCode();
    if (key == WXK_ESCAPE) {
        SubmitInput(kSubmitCancel);
        return true;
    }
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER || key == WXK_SPACE) {
        SubmitInput(kSubmitEnter);
        return true;
    }
    if (key == WXK_DELETE) {
        // Not consumed: with the field focused the key then deletes text there as usual.
        SubmitInput(kSubmitDelete);
        return false;
    }
    if (key == WXK_BACK) {
        field_->EraseBack();
        return true;
    }
    wxChar typed = event.GetUnicodeKey();
    // Keys without a printable character, such as the arrows, are left to the caller.
    if (typed == WXK_NONE || typed < WXK_SPACE)
        return false;
    field_->TypeCharacter(typed);
    return true;
}

void CCommandBarDlg::TypeCommand(unsigned int number) {
    // For 0 the field is left alone, so input already typed there is what gets submitted.
    if (number != 0)
        field_->SetInput(wxString::FromUTF8(StringText(number)));
    SubmitInput(kSubmitEnter);
}

} // namespace quadrel::ui
