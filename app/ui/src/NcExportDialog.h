// File > Export NC Program: the program file and the export's settings, remembered in Option.ini.
#pragma once

#include "quadrel/Settings.h"

#include <string>
#include <wx/dialog.h>

class wxCheckBox;
class wxChoice;
class wxFilePickerCtrl;
class wxSpinCtrl;
class wxTextCtrl;

namespace quadrel::ui {

class CNcExportDialog : public wxDialog {
public:
    CNcExportDialog(wxWindow* parent, const NcExportData& data, const std::string& programPath,
                    bool hasSelection);
    // What the dialog was closed with Ok with.
    const NcExportData& Data() const { return data_; }
    std::string ProgramPath() const;

private:
    void OnOk(wxCommandEvent& event);
    // The number in a field, or false (the field is then marked for the user).
    bool ReadNumber(wxTextCtrl* field, double& value);

    NcExportData data_;
    wxFilePickerCtrl* file_ = nullptr;
    wxChoice* dialect_ = nullptr;
    wxTextCtrl* toolRadius_ = nullptr;
    wxChoice* side_ = nullptr;
    wxTextCtrl* layers_ = nullptr;
    wxTextCtrl* joinTolerance_ = nullptr;
    wxCheckBox* closedOnly_ = nullptr;
    wxCheckBox* selectionOnly_ = nullptr;
    wxTextCtrl* lead_ = nullptr;
    wxSpinCtrl* decimals_ = nullptr;
    wxTextCtrl* feed_ = nullptr;
};

// Runs the dialog for the drawing of the view and, on Ok, writes the program, says what was left
// out, and opens the program in a new tab.
class CMainFrame;
class CQuadrelView;
void ExportNcProgram(CMainFrame& frame, CQuadrelView& view);

} // namespace quadrel::ui
