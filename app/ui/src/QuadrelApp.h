// The application object: start-up and shut-down of the editor.
#pragma once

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

// Runs the toolkit's application made by create, as main() does; answers the program's status.
int RunApplication(int argc, char** argv, wxAppInitializerFunction create);

class CQuadrelApp : public wxApp {
public:
    CQuadrelApp();
    ~CQuadrelApp() override;
    bool OnInit() override;
    // The program's status: the event loop's, unless a run found a fault (bad screenshot, failed
    // check of a test build), whose status wins; the toolkit ignores what OnExit answers.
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
    // The status bar shows how far the reading of a file came (timed once, with --report-timing).
    void OnOpeningProgressShown(std::chrono::steady_clock::time_point openingStarted);

    // A failed check of the toolkit is reported on standard error and in the log instead of a
    // modal dialog that would stop an unattended run.
    void OnAssertFailure(const wxChar* file, int line, const wxChar* function, const wxChar* condition,
                         const wxChar* message) override;

protected:
    // A test build's own options. TakeOption answers how many words from argv[index] on it took
    // (0 when the word is not one of its options, -1 after reporting a bad one); ExtraUsage adds
    // them to the usage line; BeforeScreenshot runs when the first view has painted, before the
    // screenshot, and answers whether its checks held.
    virtual int TakeOption(int /*index*/) { return 0; }
    virtual std::string ExtraUsage() const { return {}; }
    virtual bool BeforeScreenshot(CMainFrame& /*frame*/) { return true; }

private:
    bool ParseArguments();
    void InstallTerminationHandlers();
    void TakeScreenshotWhenReady();
    // The opening of the file named on the command line ended.
    void StartFileEnded(bool opened, bool cancelled);

    std::string root_;
    CMainFrame* frame_ = nullptr;
    std::unique_ptr<wxFileHistory> history_;
    std::unique_ptr<wxFileConfig> profile_;
    bool languageLoaded_ = false;
    std::string fileToOpen_;
    std::string screenshotPath_;
    bool exitAfterScreenshot_ = false;
    bool reportTiming_ = false;
    bool screenshotTaken_ = false;
    bool firstPaintReported_ = false;
    bool firstProgressReported_ = false;
    int exitCode_ = 0;
    std::chrono::steady_clock::time_point started_;
};

} // namespace quadrel::ui

wxDECLARE_APP(quadrel::ui::CQuadrelApp);
