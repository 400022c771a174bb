// The main window: menu bar, standard and spline converter tool bars, status bar, document tabs
// and the two docking panes.
#pragma once

#include "ToolBars.h"
#include "quadrel/Settings.h"
#include "quadrel/UserService.h"

#include <memory>
#include <string>
#include <wx/aui/framemanager.h>
#include <wx/frame.h>

class wxAuiNotebook;
class wxAuiNotebookEvent;
class wxFileHistory;
class wxMenuBar;

namespace quadrel {
class CQuadrelDoc;
}

namespace quadrel::ui {

class CChildFrame;
class CCommandBarDlg;
class CQuadrelView;

class CMainFrame : public wxFrame, public IPaneHost {
public:
    CMainFrame(wxFileHistory& history, const CustomData& custom, const OptionData& option);
    ~CMainFrame() override;

    // Opens path as a document in a new tab; answers whether a document opened.
    bool OpenDocumentFile(const std::string& path);
    CQuadrelView* ActiveView() const;
    int DocumentWindowCount() const;
    CCommandBarDlg* CommandLine() const { return commandLine_; }
    SplineConverterBar* SplineBar() const { return splineBar_; }

    // IPaneHost
    void CreatePane(int id, const std::string& title, Side side, int width, int height, bool hidden) override;
    bool IsPaneOpen(int id) const override;
    void SetPaneOpen(int id, bool open) override;

    void ShowCoordinates(const wxString& text);

private:
    void CreateStatusBarPanes();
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
};

} // namespace quadrel::ui
