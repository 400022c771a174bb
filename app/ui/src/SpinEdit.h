// A compact edit with spin buttons: a text field for an integer and a pair of arrows beside it.
// Changes arrive at the parent as wxEVT_SPINCTRL with the edit's identifier.
#pragma once

#include <wx/control.h>

class wxSpinButton;
class wxSpinEvent;
class wxTextCtrl;

namespace quadrel::ui {

class SpinEdit : public wxControl {
public:
    SpinEdit(wxWindow* parent, int id, int width);

    int GetValue() const;
    void SetValue(int value);

private:
    void Notify();
    void OnSpin(wxSpinEvent& event);

    wxTextCtrl* text_;
    wxSpinButton* arrows_;
    int shown_ = 0;
};

} // namespace quadrel::ui
