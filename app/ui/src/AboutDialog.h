// The About dialog: the program icon, the version line and an OK button.
#pragma once

#include <wx/dialog.h>

namespace quadrel::ui {

class CAboutDialog : public wxDialog {
public:
    explicit CAboutDialog(wxWindow* parent);
};

} // namespace quadrel::ui
