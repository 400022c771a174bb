// The application object: start-up and shut-down of the editor.
#pragma once

#include "CommandExercise.h"

#include <chrono>
#include <memory>
#include <string>
#include <wx/app.h>

class wxFileHistory;
class wxFileConfig;

namespace quadrel {
class CQuadrelDoc;
}

namespace quadrel::ui {

class CMainFrame;

class CQuadrelApp : public wxApp {
public:
    bool OnInit() override;
    // The program's status: the event loop's, unless a run found a fault (bad screenshot, failed
    // exercise), whose status wins; the toolkit ignores what OnExit answers.
    int OnRun() override;
    int OnExit() override;

    void OnFileOpen();
    void SaveDocument(CQuadrelDoc& document, bool askForPath);
    void ShowAbout();

    // The program's own directory, ending in '/'.
    const std::string& RootDirectory() const { return root_; }
    CMainFrame* MainFrame() const { return frame_; }
    bool ReportTiming() const { return reportTiming_; }

    // A view finished painting; used for the screenshot and start-up timing of test runs.
    void OnViewPainted();

    // A failed check of the toolkit is reported on standard error and in the log instead of a
    // modal dialog that would stop an unattended run.
    void OnAssertFailure(const wxChar* file, int line, const wxChar* function, const wxChar* condition,
                         const wxChar* message) override;

private:
    bool ParseArguments();
    void InstallTerminationHandlers();
    void TakeScreenshotWhenReady();

    std::string root_;
    CMainFrame* frame_ = nullptr;
    std::unique_ptr<wxFileHistory> history_;
    std::unique_ptr<wxFileConfig> profile_;
    bool languageLoaded_ = false;
    std::string fileToOpen_;
    std::string screenshotPath_;
    bool exitAfterScreenshot_ = false;
    bool exerciseInput_ = false;
    CommandStage exerciseCommands_ = CommandStage::None;
    // Where the side bar and dialog exercise puts its screenshots; empty when it is not run.
    std::string exerciseDialogs_;
    bool reportTiming_ = false;
    bool screenshotTaken_ = false;
    bool firstPaintReported_ = false;
    int exitCode_ = 0;
    std::chrono::steady_clock::time_point started_;
};

} // namespace quadrel::ui

wxDECLARE_APP(quadrel::ui::CQuadrelApp);
