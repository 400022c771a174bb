/*
 * Makes a text field and a pair of arrows act as one integer control. Enter, loss of focus and
 * arrow steps all lead to Notify, which reads the field and sends wxEVT_SPINCTRL if something
 * changed. The text is the value, while shown_ remembers the number last set or reported.
 */
#include "SpinEdit.h"

#include <climits>
#include <cstdlib>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

namespace quadrel::ui {

SpinEdit::SpinEdit(wxWindow* parent, int id, int width)
    : wxControl(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE) {
    text_ = new wxTextCtrl(this, wxID_ANY, "0", wxDefaultPosition, wxSize(width, -1), wxTE_PROCESS_ENTER);
    arrows_ =
        new wxSpinButton(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL | wxSP_ARROW_KEYS);
    arrows_->SetRange(INT_MIN / 2, INT_MAX / 2);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(text_, 1, wxALIGN_CENTER_VERTICAL);
    sizer->Add(arrows_, 0, wxEXPAND);
    SetSizerAndFit(sizer);
    text_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { Notify(); });
    text_->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        Notify();
        event.Skip();
    });
    arrows_->Bind(wxEVT_SPIN, &SpinEdit::OnSpin, this);
}

// The text read as a decimal number, as the user typed it; what is not a number reads as 0.
int SpinEdit::GetValue() const {
    // The fraction is cut off towards zero: "12.7" gives 12 and "-3.9" gives -3. The limits below
    // match the range of the arrows and keep the cast from overflowing, so "2e9" gives 1073741823.
    double value = std::strtod(text_->GetValue().utf8_str(), nullptr);
    if (value > INT_MAX / 2)
        return INT_MAX / 2;
    if (value < INT_MIN / 2)
        return INT_MIN / 2;
    return static_cast<int>(value);
}

void SpinEdit::SetValue(int value) {
    shown_ = value;
    // ChangeValue sends no text event, and shown_ already matches, so a value set from code is not
    // reported as a user's change.
    text_->ChangeValue(wxString::Format("%d", value));
    arrows_->SetValue(value);
}

void SpinEdit::Notify() {
    int value = GetValue();
    // The text is compared too: "7.5" typed over 7 still reads as 7 but is reported.
    if (value == shown_ && text_->GetValue() == wxString::Format("%d", value))
        return;
    shown_ = value;
    wxSpinEvent event(wxEVT_SPINCTRL, GetId());
    event.SetEventObject(this);
    event.SetPosition(value);
    ProcessWindowEvent(event);
}

void SpinEdit::OnSpin(wxSpinEvent& event) {
    // shown_ still holds the old number here, which lets Notify see the step as a change.
    text_->ChangeValue(wxString::Format("%d", event.GetPosition()));
    Notify();
}

} // namespace quadrel::ui
