/*
 * Builds the dialog from nested sizers, icon beside version text and the button row beneath, with
 * its wording taken from the string table.
 */
#include "AboutDialog.h"

#include "Icons.h"
#include "quadrel/Strings.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace quadrel::ui {

CAboutDialog::CAboutDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(StringText(strings::kAboutTitle))) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticBitmap(this, wxID_ANY, ProgramIcon()), 0, wxALL, 12);
    row->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(StringText(strings::kAboutVersion))), 1,
             wxALIGN_CENTER_VERTICAL | wxALL, 12);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(row, 1, wxEXPAND);
    column->Add(CreateButtonSizer(wxOK), 0, wxALIGN_RIGHT | wxALL, 8);
    // Fitting comes before centring, because the centred position depends on the final size.
    SetSizerAndFit(column);
    CentreOnParent();
}

} // namespace quadrel::ui
