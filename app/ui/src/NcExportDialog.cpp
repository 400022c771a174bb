/*
 * Asks for the settings of an NC export, runs it and opens the resulting program in a new tab.
 * ExportNcProgram reads the stored settings, hands them to the modal dialog and takes them back
 * only after OK, when OnOk has checked the fields and copied them into data_. The settings are
 * then written to the option file, and the export runs while its progress lines go to the frame.
 * The program path is not part of the settings: it is suggested anew from the document's name each
 * time.
 */
#include "NcExportDialog.h"

#include "MainFrame.h"
#include "QuadrelView.h"
#include "quadrel/DataService.h"
#include "quadrel/NcExport.h"
#include "quadrel/QuadrelDoc.h"
#include "quadrel/Services.h"
#include "quadrel/StatusProgress.h"
#include "quadrel/Strings.h"

#include <KwDxf.h>

#include <cmath>
#include <filesystem>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filepicker.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace quadrel::ui {

namespace {

wxString Text(unsigned int number) {
    return wxString::FromUTF8(StringText(number));
}

// Writes the number with a decimal point whatever the user's locale, to match ToCDouble in
// ReadNumber; a locale-bound form such as 2,5 would be refused there.
wxString NumberText(double value) {
    return wxString::FromCDouble(value);
}

} // namespace

// Fills the fields from data and keeps a copy in data_, which stays as given until OnOk accepts
// the input. hasSelection only decides whether the selection box can be used.
CNcExportDialog::CNcExportDialog(wxWindow* parent, const NcExportData& data, const std::string& programPath,
                                 bool hasSelection)
    : wxDialog(parent, wxID_ANY, Text(strings::kNcExportTitle)), data_(data) {
    auto* grid = new wxFlexGridSizer(2, wxSize(12, 6));
    grid->AddGrowableCol(1);
    // Adds a label and its field as one grid row. The grid has two columns, so each call must add
    // exactly two items or the later rows shift.
    auto row = [&](unsigned int label, wxWindow* field) {
        grid->Add(new wxStaticText(this, wxID_ANY, Text(label)), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(field, 1, wxEXPAND);
    };
    file_ =
        new wxFilePickerCtrl(this, wxID_ANY, wxString::FromUTF8(programPath), Text(strings::kNcExportTitle),
                             Text(strings::kNcExportFilter), wxDefaultPosition, wxSize(360, -1),
                             wxFLP_SAVE | wxFLP_OVERWRITE_PROMPT | wxFLP_USE_TEXTCTRL);
    // The picker's own text field starts empty on some toolkits whatever path it was made with.
    file_->SetPath(wxString::FromUTF8(programPath));
    row(strings::kNcExportFile, file_);
    dialect_ = new wxChoice(this, wxID_ANY);
    dialect_->Append(Text(strings::kNcExportDialectMachine));
    dialect_->Append(Text(strings::kNcExportDialectStandard));
    // Index 1 is the standard dialect, and any other stored value shows as the machine dialect.
    // OnOk maps the index back, so the order of the two Append calls counts.
    dialect_->SetSelection(data.dialect == kNcDialectStandard ? 1 : 0);
    row(strings::kNcExportDialect, dialect_);
    toolRadius_ = new wxTextCtrl(this, wxID_ANY, NumberText(data.toolRadius));
    row(strings::kNcExportToolRadius, toolRadius_);
    side_ = new wxChoice(this, wxID_ANY);
    // The stored side is the list index itself: 0 auto, 1 outside, 2 inside, 3 on. Reordering this
    // list would change the meaning of settings already saved.
    for (unsigned int side : {strings::kNcExportSideAuto, strings::kNcExportSideOutside,
                              strings::kNcExportSideInside, strings::kNcExportSideOn})
        side_->Append(Text(side));
    side_->SetSelection(data.side);
    row(strings::kNcExportSide, side_);
    layers_ = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(data.layers));
    row(strings::kNcExportLayers, layers_);
    joinTolerance_ = new wxTextCtrl(this, wxID_ANY, NumberText(data.joinTolerance));
    row(strings::kNcExportJoinTolerance, joinTolerance_);
    lead_ = new wxTextCtrl(this, wxID_ANY, NumberText(data.lead));
    row(strings::kNcExportLead, lead_);
    // The control holds the decimals within 0 to 9, which is why OnOk takes the value without a
    // check.
    decimals_ = new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                               wxSP_ARROW_KEYS, 0, 9, data.decimals);
    row(strings::kNcExportDecimals, decimals_);
    feed_ = new wxTextCtrl(this, wxID_ANY, NumberText(data.feed));
    row(strings::kNcExportFeed, feed_);

    closedOnly_ = new wxCheckBox(this, wxID_ANY, Text(strings::kNcExportClosedOnly));
    closedOnly_->SetValue(data.closedOnly != 0);
    selectionOnly_ = new wxCheckBox(this, wxID_ANY, Text(strings::kNcExportSelectionOnly));
    // Without a selection the box is shown clear and disabled, even if the stored setting is on.
    selectionOnly_->SetValue(hasSelection && data.selectionOnly != 0);
    selectionOnly_->Enable(hasSelection);

    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(grid, 0, wxEXPAND | wxALL, 12);
    all->Add(closedOnly_, 0, wxLEFT | wxRIGHT | wxBOTTOM, 12);
    all->Add(selectionOnly_, 0, wxLEFT | wxRIGHT | wxBOTTOM, 12);
    all->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 12);
    SetSizerAndFit(all);
    // This handler runs before wxDialog's own handling of OK, so it can keep the dialog open by
    // not skipping the event.
    Bind(wxEVT_BUTTON, &CNcExportDialog::OnOk, this, wxID_OK);
}

std::string CNcExportDialog::ProgramPath() const {
    return file_->GetPath().ToStdString(wxConvUTF8);
}

// Accepts finite numbers from zero up and needs the whole text to be a number: 0 and 2.5 pass,
// while an empty field, -1, 2,5 and inf do not. On refusal value is left alone and the field gets
// the focus with its text selected, ready to be retyped.
bool CNcExportDialog::ReadNumber(wxTextCtrl* field, double& value) {
    double number = 0.0;
    if (field->GetValue().ToCDouble(&number) && number >= 0.0 && std::isfinite(number)) {
        value = number;
        return true;
    }
    field->SetFocus();
    field->SelectAll();
    wxBell();
    return false;
}

void CNcExportDialog::OnOk(wxCommandEvent& event) {
    // Works on a copy, so input refused halfway leaves data_ unchanged.
    NcExportData data = data_;
    // The checks stop at the first field that fails, so the focus lands on that one and the bell
    // sounds once.
    if (!ReadNumber(toolRadius_, data.toolRadius) || !ReadNumber(joinTolerance_, data.joinTolerance) ||
        !ReadNumber(lead_, data.lead) || !ReadNumber(feed_, data.feed))
        return;
    if (ProgramPath().empty()) {
        wxMessageBox(Text(strings::kNcExportNoFile), GetTitle(), wxOK | wxICON_INFORMATION, this);
        return;
    }
    data.dialect = dialect_->GetSelection() == 1 ? kNcDialectStandard : kNcDialectMachine;
    // A choice with nothing selected reports -1, which becomes 0, the automatic side.
    data.side = std::max(side_->GetSelection(), 0);
    data.layers = layers_->GetValue().ToStdString(wxConvUTF8);
    data.decimals = decimals_->GetValue();
    data.closedOnly = closedOnly_->GetValue() ? 1 : 0;
    // Kept as set when there is no selection now, for the next export that has one.
    if (selectionOnly_->IsEnabled())
        data.selectionOnly = selectionOnly_->GetValue() ? 1 : 0;
    data_ = data;
    // Passes the click on to wxDialog, which closes the dialog with wxID_OK. The early returns
    // above leave this out, and the dialog stays open.
    event.Skip();
}

// Runs the whole export on the calling thread and returns early on cancel or failure. The view
// must have a document, as the pointer is used unchecked.
void ExportNcProgram(CMainFrame& frame, CQuadrelView& view) {
    CQuadrelDoc& document = *view.Document();
    const std::string& optionFile = GetDataService()->OptionFile();
    NcExportData data;
    CDataNcExportManager().Read(data, optionFile);
    const bool hasSelection = HasSelection(document.Drawing());
    // Suggests a program beside the drawing: /work/part.dxf gives /work/part.nc.
    const std::string programPath =
        std::filesystem::path(document.PathName()).replace_extension(".nc").string();
    CNcExportDialog dialog(&frame, data, programPath, hasSelection);
    if (dialog.ShowModal() != wxID_OK)
        return;
    data = dialog.Data();
    // Saved before the export starts, so the settings last even if it fails, and before
    // selectionOnly is cleared below, so the stored wish survives an export without a selection.
    CDataNcExportManager().Write(data, optionFile);
    if (!hasSelection)
        data.selectionOnly = 0;
    kw::cam::ExportSummary summary;
    std::string message;
    const std::string sourceName = std::filesystem::path(document.PathName()).filename().string();
    // Holds the frame by reference, which is enough because the export finishes before this
    // function returns. The four stages share it, each with its own text.
    auto show = [&frame](const std::string& line) { frame.ShowProgress(line); };
    const kw::cam::ExportProgress progress{StatusProgress(strings::kExportReadingProgress, show),
                                           StatusProgress(strings::kExportTracingProgress, show),
                                           StatusProgress(strings::kExportPlanningProgress, show),
                                           StatusProgress(strings::kExportWritingProgress, show)};
    const bool exported = quadrel::ExportNcProgram(document.Drawing(), data, sourceName, dialog.ProgramPath(),
                                                   summary, message, progress);
    // Clears the progress text on success and failure alike, before a message box can hold things
    // up.
    frame.ShowProgress({});
    if (!exported) {
        wxMessageBox(wxString::Format(Text(strings::kNcExportFailed), wxString::FromUTF8(message)),
                     frame.GetTitle(), wxOK | wxICON_EXCLAMATION, &frame);
        return;
    }
    // A partly successful export still counts as done: the message gives the contours cut, the
    // total and those skipped, then one reason per line. With none skipped, no message appears.
    if (summary.skipped > 0) {
        wxString text =
            wxString::Format(Text(strings::kNcExportSkipped), summary.cut, summary.contours, summary.skipped);
        for (const std::string& reason : summary.skippedReasons)
            text += "\n" + wxString::FromUTF8(reason);
        wxMessageBox(text, frame.GetTitle(), wxOK | wxICON_INFORMATION, &frame);
    }
    // Only starts or queues the opening, so the tab may appear after this function has returned.
    frame.OpenDocumentFile(dialog.ProgramPath());
}

} // namespace quadrel::ui
