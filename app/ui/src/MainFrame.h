// The main window: menu bar, standard and spline converter tool bars, status bar, document tabs
// and the two docking panes.
#pragma once

#include "ToolBars.h"
#include "quadrel/Settings.h"
#include "quadrel/UserService.h"

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <wx/aui/framemanager.h>
#include <wx/frame.h>

class wxAuiNotebook;
class wxAuiNotebookEvent;
class wxFileHistory;
class wxMenuBar;

namespace quadrel {
class CDocumentOpening;
class CQuadrelDoc;
} // namespace quadrel

namespace quadrel::ui {

class CChildFrame;
class CCommandBarDlg;
class CQuadrelView;

class CMainFrame : public wxFrame, public IPaneHost {
public:
    CMainFrame(wxFileHistory& history, const CustomData& custom, const OptionData& option);
    ~CMainFrame() override;

    // Opens path as a document in a new tab. The file is read on a thread of its own while the status
    // bar shows how far it came and the window stays usable; Esc cancels. The tab appears once the
    // file is read; a failed or cancelled opening changes nothing else. An opening asked for while
    // another runs starts after it.
    void OpenDocumentFile(const std::string& path);
    bool IsOpening() const { return opening_ != nullptr; }
    void CancelOpening();
    // Called when an opening ended, with whether the document opened and whether it was cancelled.
    using OpeningEnded = std::function<void(const std::string& path, bool opened, bool cancelled)>;
    void SetOpeningEnded(OpeningEnded ended) { openingEnded_ = std::move(ended); }
    CQuadrelView* ActiveView() const;
    int DocumentWindowCount() const;
    CCommandBarDlg* CommandLine() const { return commandLine_; }
    SplineConverterBar* SplineBar() const { return splineBar_; }

    // IPaneHost
    void CreatePane(int id, const std::string& title, Side side, int width, int height, bool hidden) override;
    bool IsPaneOpen(int id) const override;
    void SetPaneOpen(int id, bool open) override;

    void ShowCoordinates(const wxString& text);
    // A long job's progress on the toolkit's thread, drawn at once; empty when it is done.
    void ShowProgress(const std::string& text);

private:
    void CreateStatusBarPanes();
    // The opening's steps on the toolkit's thread (MainFrameOpening.cpp).
    void StartNextOpening();
    void ShowOpeningProgress(unsigned int serial);
    void ShowOpeningStatus(std::uint64_t done, std::uint64_t total);
    void EndOpening(unsigned int serial);
    void ShowOpenedDocument(std::shared_ptr<CQuadrelDoc> document);
    void AddChild(std::shared_ptr<CQuadrelDoc> document);
    void CloseDocumentWindow(int page);
    void GatherDocumentWindows();
    // Menu 129 while a document window is open, menu 128 otherwise.
    void ChooseMenuBar();

    void OnCharHook(wxKeyEvent& event);
    void OnUpdateCommand(wxUpdateUIEvent& event);
    void OnCommand(wxCommandEvent& event);
    void OnOpen(wxCommandEvent& event);
    void OnRecentFile(wxCommandEvent& event);
    void OnSplineEdit(wxCommandEvent& event);
    // Runs the Customize dialog and applies at once what it changed of the panes, bars and background.
    void OnCustomize();
    void OnPageChanged(wxAuiNotebookEvent& event);
    void OnPageClose(wxAuiNotebookEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnClose(wxCloseEvent& event);

    wxAuiManager manager_;
    wxFileHistory& history_;
    wxAuiNotebook* documents_ = nullptr;
    wxMenuBar* documentMenu_ = nullptr;
    wxMenuBar* noDocumentMenu_ = nullptr;
    wxAuiToolBar* standardBar_ = nullptr;
    SplineConverterBar* splineBar_ = nullptr;
    CCommandBarDlg* commandLine_ = nullptr;
    bool closing_ = false;
    std::unique_ptr<CDocumentOpening> opening_;
    std::string openingPath_;
    std::chrono::steady_clock::time_point openingStarted_;
    // Tells the worker's late notices of an opening that ended from those of the current one.
    unsigned int openingSerial_ = 0;
    std::deque<std::string> waitingPaths_;
    OpeningEnded openingEnded_;
};

} // namespace quadrel::ui
