/*
 * Runs the open dialog with a preview of the selected DXF file. A change of selection or folder
 * ends in RefreshPreview, which empties the old preview and starts a new reading through
 * CStaticView::Load. Notices of the reading are posted to the toolkit's event loop, where a serial
 * number tells whether they still matter. The drawing control is created at the first paint and
 * replaced for each drawing that was read. The manager carries the preview setting from the stored
 * settings into the dialog and back.
 */
#include "FileDialog.h"

#include "GLCanvasSurface.h"
#include "quadrel/DataService.h"
#include "quadrel/DocumentKind.h"
#include "quadrel/DocumentOpening.h"
#include "quadrel/DrawPass.h"
#include "quadrel/QuadrelDoc.h"
#include "quadrel/Services.h"
#include "quadrel/Strings.h"

#include <KwDxf.h>
#include <cstdio>
#include <filesystem>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/filectrl.h>
#include <wx/listbox.h>
#include <wx/sizer.h>

namespace quadrel::ui {

namespace {

// The 24 belongs to WX_GL_DEPTH_SIZE, and the closing 0 ends the list.
const int kPreviewAttributes[] = {WX_GL_RGBA, WX_GL_DOUBLEBUFFER, WX_GL_DEPTH_SIZE, 24, 0};

wxString Text(unsigned int number) {
    return wxString::FromUTF8(StringText(number));
}

wxString Line(unsigned caption, const std::string& value) {
    return wxString::Format(" %s : %s", Text(caption), wxString::FromUTF8(value));
}

constexpr double kMegabyte = 1024.0 * 1024.0;

} // namespace

CStaticView::CStaticView(wxWindow* parent, int id, const wxSize& size)
    : wxGLCanvas(parent, id, kPreviewAttributes, wxDefaultPosition, size, wxFULL_REPAINT_ON_RESIZE,
                 Text(strings::kFilePreview)),
      surface_(std::make_unique<GLCanvasSurface>(this)), view_(std::make_unique<DrawingView>()),
      empty_(std::make_unique<CQuadrelDoc>()) {
    // The window paints its whole area itself; without this style the toolkit could erase the
    // background first and cause flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    view_->SetAxisIconShown(false);
    // The view gets a plain pointer, so empty_ is kept as long as the window and can be shown
    // again by Clear.
    view_->SetDocument(empty_.get());
    Bind(wxEVT_PAINT, &CStaticView::OnPaint, this);
    Bind(wxEVT_SIZE, &CStaticView::OnSize, this);
}

CStaticView::~CStaticView() {
    // Before the window goes: a reading still under way tells it nothing more.
    opening_.reset();
    // OnDestroy is paired with an OnCreate that succeeded.
    if (controlReady_)
        view_->OnDestroy();
}

// Creates the control at the first paint, when the canvas is on screen and a context can be made
// current. controlTried_ keeps a failed creation from being repeated at every paint; ShowLoaded
// resets it for a new view.
bool CStaticView::EnsureControl() {
    if (controlReady_ || controlTried_)
        return controlReady_;
    controlTried_ = true;
    controlReady_ = view_->OnCreate(surface_->Handle(), CustomData());
    if (controlReady_) {
        // OnSize passes nothing on before the control exists, so the present size is handed over
        // here.
        wxSize size = GetClientSize();
        view_->OnSize(size.x, size.y);
    }
    return controlReady_;
}

void CStaticView::Clear() {
    // A reading still waiting for its file (a slow drive) is left to end on its own, unheard.
    opening_.reset();
    // Notices already posted carry the old number and are ignored on arrival: one posted under 4
    // no longer matches once this makes it 5.
    ++serial_;
    show_ = false;
    // drawing_ is not released, so Drawing() still answers the last drawing read; Shown() tells
    // whether it is displayed.
    view_->SetDocument(empty_.get());
    Refresh(false);
}

void CStaticView::Load(const std::string& path, Progressed progressed, Ended ended) {
    Clear();
    progressed_ = std::move(progressed);
    ended_ = std::move(ended);
    // A new drawing object each time, so the second file never shows what the first left; opened as
    // a document so that the drawing pass knows its kind.
    auto drawing = std::make_shared<CQuadrelDoc>();
    // When the opening cannot begin, ended runs before Load returns, so a caller must be ready for
    // it at once.
    if (!drawing->BeginOpen(path, nullptr)) {
        if (ended_)
            ended_(false);
        return;
    }
    const unsigned int serial = serial_;
    // The callbacks do nothing but post: the members are then touched on the toolkit's thread. The
    // serial is captured by value, so each notice keeps the number of its own reading.
    opening_ = std::make_unique<CDocumentOpening>(
        drawing, [this, serial] { CallAfter([this, serial] { ShowProgress(serial); }); },
        [this, serial] { CallAfter([this, serial] { ShowLoaded(serial); }); });
}

void CStaticView::ShowProgress(unsigned int serial) {
    if (opening_ && serial == serial_ && progressed_)
        progressed_(opening_->Done(), opening_->Total());
}

void CStaticView::ShowLoaded(unsigned int serial) {
    if (!opening_ || serial != serial_)
        return;
    std::shared_ptr<CQuadrelDoc> drawing = opening_->Finish(nullptr);
    // Dropped before ended_ is called, so Loading() already answers false there.
    opening_.reset();
    // An opening that finishes is not enough: the drawing must be a DXF document and its open
    // result 0.
    const bool read = drawing && drawing->Kind() == kDocumentDxf && drawing->DrawingOpenResult() == 0;
    if (read) {
        // A fresh Draw control per drawing: a view fits itself to the first drawing it is given only.
        if (controlReady_)
            view_->OnDestroy();
        view_ = std::make_unique<DrawingView>();
        view_->SetAxisIconShown(false);
        // The new view has no control yet; clearing both flags lets the next paint create one.
        controlReady_ = controlTried_ = false;
        // The old view is already gone, so it cannot point at the drawing released here.
        drawing_ = std::move(drawing);
        show_ = true;
        // Fitting waits for OnPaint, when the control exists and knows its size.
        fitted_ = false;
        view_->SetDocument(drawing_.get());
        Refresh(false);
    }
    if (ended_)
        ended_(read);
}

void CStaticView::OnPaint(wxPaintEvent&) {
    // A paint handler must create this object even when it draws nothing, or the toolkit may keep
    // sending paint events.
    wxPaintDC dc(this);
    if (!EnsureControl())
        return;
    // Done once per drawing; a later resize does not fit it again.
    if (show_ && !fitted_) {
        fitted_ = true;
        view_->FitView();
        view_->ApplyFitRange();
    }
    view_->DrawPass();
}

void CStaticView::OnSize(wxSizeEvent& event) {
    if (controlReady_)
        view_->OnSize(event.GetSize().x, event.GetSize().y);
    Refresh(false);
    event.Skip();
}

CFileDialog::CFileDialog(wxWindow* parent, const wxString& title, const wxString& filter, bool previewOn)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      previewOn_(previewOn) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    files_ = new wxGenericFileCtrl(this, wxID_ANY, wxString(), wxString(), filter, wxFC_OPEN,
                                   wxDefaultPosition, wxSize(760, 340));
    top->Add(files_, 1, wxEXPAND | wxALL, 6);
    check_ = new wxCheckBox(this, kCheckBoxId, Text(strings::kFilePreview));
    check_->SetValue(previewOn_);
    top->Add(check_, 0, wxLEFT | wxRIGHT, 6);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    preview_ = new CStaticView(this, kPreviewId, wxSize(240, 180));
    information_ = new wxListBox(this, kInformationId, wxDefaultPosition, wxSize(-1, 180));
    row->Add(preview_, 0, wxRIGHT, 10);
    row->Add(information_, 1, wxEXPAND);
    top->Add(row, 0, wxEXPAND | wxALL, 6);
    top->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(top);

    files_->Bind(wxEVT_FILECTRL_SELECTIONCHANGED, [this](wxFileCtrlEvent&) { RefreshPreview(); });
    files_->Bind(wxEVT_FILECTRL_FOLDERCHANGED, [this](wxFileCtrlEvent&) { RefreshPreview(); });
    // Activating an entry closes the dialog like OK, but not while Path() is empty.
    files_->Bind(wxEVT_FILECTRL_FILEACTIVATED, [this](wxFileCtrlEvent&) {
        if (!Path().empty())
            EndModal(wxID_OK);
    });
    check_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        previewOn_ = check_->GetValue();
        RefreshPreview();
    });
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent& event) {
            // Without Skip the event stops here and the dialog stays open, so OK has no effect
            // until an existing file is selected.
            if (!Path().empty())
                event.Skip();
        },
        wxID_OK);
}

// An empty answer means that no existing file is selected; a folder or a mistyped name gives the
// same.
std::string CFileDialog::Path() const {
    wxString path = files_->GetPath();
    return wxFileExists(path) ? path.ToStdString(wxConvUTF8) : std::string();
}

void CFileDialog::RefreshPreview() {
    information_->Clear();
    preview_->Clear();
    previewOn_ = check_->GetValue();
    std::string path = Path();
    if (!previewOn_ || DocumentKindOf(path) != kDocumentDxf)
        return;
    std::error_code unknown;
    // The error_code form reports failure without throwing. A size that cannot be had is passed on
    // as 0, which ShowReading takes as unknown.
    const std::uint64_t size = std::filesystem::file_size(path, unknown);
    ShowReading(0, unknown ? 0 : size);
    // A file the drawing library cannot read gives the background only and an empty list.
    preview_->Load(
        path, [this](std::uint64_t done, std::uint64_t total) { ShowReading(done, total); },
        [this](bool read) {
            // The progress line goes in either case, so a failed reading leaves the list empty.
            information_->Clear();
            if (read)
                ShowHeader();
        });
}

void CFileDialog::ShowReading(std::uint64_t done, std::uint64_t total) {
    information_->Clear();
    // The test also guards the division. With 1,572,864 of 6,291,456 bytes read, the line gets 25
    // percent and 6.0 megabytes; fractions of a percent are cut off.
    if (total > 0)
        information_->Append(wxString::Format(Text(strings::kPreviewReading),
                                              static_cast<int>(done * 100 / total),
                                              static_cast<double>(total) / kMegabyte));
    else
        information_->Append(
            wxString::Format(Text(strings::kPreviewReadingUnsized), static_cast<double>(done) / kMegabyte));
}

void CFileDialog::ShowHeader() {
    // Called after a successful reading, when ShowLoaded has already set the drawing.
    CKwDxf& drawing = preview_->Drawing()->Drawing();
    std::string version, units, measurement, angle;
    double width = 0, height = 0;
    drawing.GetVersion(version);
    drawing.GetUnits(units);
    drawing.GetMeasuerment(measurement);
    drawing.GetDrawSize(width, height);
    drawing.GetAngleDirection(angle);
    char size[96];
    // Three decimals each: 12.5 by 8 becomes "12.500   8.000".
    std::snprintf(size, sizeof size, "%.3f   %.3f", width, height);
    information_->Append(Line(strings::kFileVersion, version));
    information_->Append(Line(strings::kFileUnits, units));
    information_->Append(Line(strings::kFileMeasurement, measurement));
    information_->Append(Line(strings::kFileDrawSize, size));
    information_->Append(Line(strings::kFileAngleDirection, angle));
    preview_->Refresh(false);
}

bool CFileDialogManager::Run(wxWindow* parent, const wxString& title, const wxString& filter) {
    CustomData custom;
    GetDataService()->GetDataCustom(custom);
    previewOn_ = custom.previewOn != 0;
    CFileDialog dialog(parent, title, filter, previewOn_);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    path_ = dialog.Path();
    previewOn_ = dialog.PreviewOn();
    // Changes just this field of the copy read before the dialog opened; Cancel returns earlier
    // and stores nothing.
    custom.previewOn = previewOn_ ? 1 : 0;
    GetDataService()->SetDataCustom(custom);
    // The file is looked up again after the dialog closes, so the path can be empty even after OK.
    return !path_.empty();
}

} // namespace quadrel::ui
