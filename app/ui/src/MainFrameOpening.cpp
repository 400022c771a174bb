// Opening a document without stopping the window: the file is read on a worker thread (CDocumentOpening),
// whose notices come back through the toolkit's event queue; the status bar shows how far the reading
// came, and the document gets its tab once it is read.
#include "MainFrame.h"

#include "QuadrelApp.h"

#include "quadrel/DocumentOpening.h"
#include "quadrel/QuadrelDoc.h"
#include "quadrel/Strings.h"

#include "kw/MessageBox.h"

#include <filesystem>
#include <wx/filehistory.h>
#include <wx/filename.h>

namespace quadrel::ui {

namespace {

wxString Text(unsigned int number) {
    return wxString::FromUTF8(StringText(number));
}

constexpr double kMegabyte = 1024.0 * 1024.0;

} // namespace

void CMainFrame::OpenDocumentFile(const std::string& path) {
    waitingPaths_.push_back(path);
    if (!opening_)
        StartNextOpening();
}

void CMainFrame::StartNextOpening() {
    while (!opening_ && !waitingPaths_.empty() && !closing_) {
        const std::string path = waitingPaths_.front();
        waitingPaths_.pop_front();
        auto document = std::make_shared<CQuadrelDoc>();
        std::string message;
        if (!document->BeginOpen(path, &message)) {
            // Through the message handler: a dialog for the user, standard error in an unattended run.
            if (!message.empty())
                kw::ShowMessage(message);
            if (OpeningEnded ended = openingEnded_)
                ended(path, false, false);
            continue;
        }
        const unsigned int serial = ++openingSerial_;
        openingPath_ = path;
        openingStarted_ = std::chrono::steady_clock::now();
        // Shown at once, before the first block comes in.
        std::error_code unknown;
        const auto size =
            std::filesystem::is_regular_file(path, unknown) ? std::filesystem::file_size(path, unknown) : 0;
        ShowOpeningStatus(0, unknown ? 0 : size);
        opening_ = std::make_unique<CDocumentOpening>(
            document, [this, serial] { CallAfter([this, serial] { ShowOpeningProgress(serial); }); },
            [this, serial] { CallAfter([this, serial] { EndOpening(serial); }); });
    }
}

void CMainFrame::CancelOpening() {
    if (opening_)
        opening_->Cancel();
}

void CMainFrame::ShowOpeningProgress(unsigned int serial) {
    if (!opening_ || serial != openingSerial_ || opening_->IsCancelled())
        return;
    ShowOpeningStatus(opening_->Done(), opening_->Total());
    wxGetApp().OnOpeningProgressShown(openingStarted_);
}

void CMainFrame::ShowOpeningStatus(std::uint64_t done, std::uint64_t total) {
    const wxString name = wxFileNameFromPath(wxString::FromUTF8(openingPath_));
    if (total > 0)
        SetStatusText(wxString::Format(Text(strings::kOpeningProgress), name,
                                       static_cast<int>(done * 100 / total),
                                       static_cast<double>(total) / kMegabyte),
                      0);
    else
        SetStatusText(wxString::Format(Text(strings::kOpeningProgressUnsized), name,
                                       static_cast<double>(done) / kMegabyte),
                      0);
}

void CMainFrame::EndOpening(unsigned int serial) {
    if (!opening_ || serial != openingSerial_)
        return;
    const std::string path = openingPath_;
    const bool cancelled = opening_->IsCancelled();
    std::string message;
    std::shared_ptr<CQuadrelDoc> document = opening_->Finish(&message);
    opening_.reset();
    const bool opened = document != nullptr;
    if (opened) {
        SetStatusText(Text(strings::kReady), 0);
        ShowOpenedDocument(std::move(document));
    } else if (cancelled) {
        SetStatusText(Text(strings::kOpeningCancelled), 0);
    } else {
        SetStatusText(Text(strings::kReady), 0);
        // A file that no longer opens leaves the recent-file list.
        for (size_t index = 0; index < history_.GetCount(); ++index)
            if (history_.GetHistoryFile(index).ToStdString(wxConvUTF8) == path) {
                history_.RemoveFileFromHistory(index);
                break;
            }
        if (!message.empty())
            kw::ShowMessage(message);
    }
    // A copy: the callback may replace itself.
    if (OpeningEnded ended = openingEnded_)
        ended(path, opened, cancelled);
    StartNextOpening();
}

void CMainFrame::ShowOpenedDocument(std::shared_ptr<CQuadrelDoc> document) {
    history_.AddFileToHistory(wxString::FromUTF8(document->PathName()));
    int badArcs = document->BadArcCount();
    std::string notice = document->OpenNotice();
    AddChild(std::move(document));
    // Said once, when the program opens: the lines in place of arcs would otherwise look like the program's
    // own.
    if (badArcs > 0)
        SetStatusText(wxString::Format(Text(strings::kNcBadArcs), badArcs), 0);
    // Said once, when the drawing opens: a binary file is saved in ASCII form, a cut-off file shows
    // only what it holds.
    if (!notice.empty())
        kw::ShowMessage(notice);
}

} // namespace quadrel::ui
