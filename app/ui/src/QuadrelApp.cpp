/*
 * Runs the editor from the command line to the exit code. RunApplication answers the help and
 * version options itself, then lets the toolkit create the application, whose OnInit reads the
 * arguments, starts the services, builds the main window and opens the file named at the start.
 * Painting, the end of that opening and the screenshot run from the event loop and leave their
 * result in exitCode_, which OnRun returns in place of the toolkit's status. OnExit stores the
 * recent files and shuts the services down.
 */
#include "QuadrelApp.h"

#include "AboutDialog.h"
#include "CommandIds.h"
#include "FileDialog.h"
#include "MainFrame.h"
#include "QuadrelView.h"
#include "Screenshot.h"
#include "quadrel/Application.h"
#include "quadrel/DataService.h"
#include "quadrel/DocumentKind.h"
#include "quadrel/Language.h"
#include "quadrel/QuadrelDoc.h"
#include "quadrel/Services.h"
#include "quadrel/StatusProgress.h"
#include "quadrel/Strings.h"

#include "kw/MessageBox.h"
#include "kw/Registry.h"

#include <csignal>
#include <cstdio>
#include <wx/fileconf.h>
#include <wx/filedlg.h>
#include <wx/filehistory.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/thread.h>
#include <wx/utils.h>

// Usable only once the toolkit has created the application object, since the pointer is
// dereferenced unchecked.
quadrel::ui::CQuadrelApp& wxGetApp() {
    return *static_cast<quadrel::ui::CQuadrelApp*>(wxApp::GetInstance());
}

namespace {
// The status of a start that failed: the toolkit ends such a run with -1 whatever the reason.
int startFailureStatus = 1;

std::string ProgramExtensions() {
    std::string list;
    for (const std::string& extension : quadrel::ExtensionsOf(quadrel::kDocumentNc))
        list += (list.empty() ? "" : " ") + extension;
    return list;
}

// extra: the options a test build of the editor adds.
void PrintUsage(std::FILE* stream, const std::string& extra) {
    // The first %s takes the extra options, directly after --report-timing; the second takes the
    // list of NC extensions. The arguments must keep that order.
    std::fprintf(stream,
                 "usage: quadrel [FILE] [--screenshot PNG [--exit-after-screenshot]] [--report-timing]%s\n"
                 "       quadrel --help | -h | --version\n\n"
                 "The Quadrel editor. It opens FILE, a DXF drawing (.dxf) or an NC program\n"
                 "(%s), or an empty window without one.\n"
                 "  --screenshot PNG        saves a picture of the main window once the view is drawn\n"
                 "  --exit-after-screenshot ends the program after that picture\n"
                 "  --report-timing         prints the start-up and drawing times on standard error\n"
                 "'quadrel-cli --help' lists the same jobs from the shell.\n",
                 extra.c_str(), ProgramExtensions().c_str());
}

// --help, -h and --version answer before the toolkit starts, so they need no display: the exit code,
// or -1 to start the editor.
int AnswerProgramOption(int argc, char** argv) {
    // Looks at every word before anything else is parsed, so help or the version wins wherever it
    // stands: "--screenshot --help" prints the usage text instead of taking "--help" as a path.
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--help" || word == "-h") {
            PrintUsage(stdout, "");
            return 0;
        }
        if (word == "--version") {
            std::printf("quadrel %s\n", QUADREL_VERSION);
            return 0;
        }
    }
    return -1;
}

} // namespace

namespace quadrel::ui {

// The initializer has to be set before wxEntry, which uses it to create the application. A -1 from
// the toolkit is replaced by the status OnInit left, 2 for bad arguments or 1 for the registry;
// the starting value 1 also covers a failure before OnInit. Other codes pass through unchanged.
int RunApplication(int argc, char** argv, wxAppInitializerFunction create) {
    if (int status = AnswerProgramOption(argc, argv); status >= 0)
        return status;
    wxApp::SetInitializerFunction(create);
    int status = wxEntry(argc, argv);
    return status == -1 ? startFailureStatus : status;
}

namespace {

constexpr const char* kProfileKey = "Local AppWizard-Generated Applications";
constexpr const char* kRecentFileGroup = "/Recent File List";

wxString Text(unsigned int number) {
    return wxString::FromUTF8(StringText(number));
}

// The platform's filter form ends with "||"; the toolkit's does not.
wxString FilterOf(unsigned int number) {
    // Strips every bar at the end: "Drawings|*.dxf||" becomes "Drawings|*.dxf".
    wxString filter = Text(number);
    while (filter.EndsWith("|"))
        filter.RemoveLast();
    return filter;
}

// Runs from the event loop (the toolkit defers it out of the signal context), so closing the
// window here takes the same road as File > Exit and the window manager's close request.
void OnTerminationSignal(int) {
    // The argument true forces the close, so the window cannot refuse it. Without a top window
    // there is nothing to close, and the event loop is ended directly.
    if (wxTheApp && wxTheApp->GetTopWindow())
        wxTheApp->GetTopWindow()->Close(true);
    else if (wxTheApp)
        wxTheApp->ExitMainLoop();
}

} // namespace

CQuadrelApp::CQuadrelApp() = default;
CQuadrelApp::~CQuadrelApp() = default;

// Offers each word to TakeOption first. Its answer is the number of words used: 0 leaves the word
// to the checks below, and a negative number ends the start. A --screenshot without a following
// word ends up as an unknown option. Words not beginning with "--" are file names, and the last
// one wins.
bool CQuadrelApp::ParseArguments() {
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i].ToStdString(wxConvUTF8);
        if (int used = TakeOption(i); used != 0) {
            if (used < 0)
                return false;
            // The loop itself steps over one word, so only the rest is added: an option with one
            // value uses 2 words and moves i by 1 here.
            i += used - 1;
        } else if (word == "--screenshot" && i + 1 < argc) {
            screenshotPath_ = argv[++i].ToStdString(wxConvUTF8);
        } else if (word == "--exit-after-screenshot") {
            exitAfterScreenshot_ = true;
        } else if (word == "--report-timing") {
            reportTiming_ = true;
        } else if (word.rfind("--", 0) == 0) {
            std::fprintf(stderr, "quadrel: unknown option %s\n", word.c_str());
            PrintUsage(stderr, ExtraUsage());
            return false;
        } else {
            fileToOpen_ = word;
        }
    }
    return true;
}

void CQuadrelApp::InstallTerminationHandlers() {
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        SetSignalHandler(signal, OnTerminationSignal);
}

// The order matters: the arguments decide which message handler is installed, the services must
// run before the data service is asked for its directory and settings, and the recent files and
// settings must be loaded before the frame that takes them. Returning false ends the start, with
// startFailureStatus set beforehand as the exit code.
bool CQuadrelApp::OnInit() {
    // The zero point for the times that --report-timing prints.
    started_ = std::chrono::steady_clock::now();
    SetAppName("Quadrel");
    SetAppDisplayName("Quadrel");
    if (!ParseArguments()) {
        startFailureStatus = 2;
        return false;
    }
    wxInitAllImageHandlers();
    if (exitAfterScreenshot_) {
        // An unattended run must not wait for a click: the libraries' messages go to standard error.
        kw::SetMessageHandler(
            [](const std::string& text) { std::fprintf(stderr, "quadrel: %s\n", text.c_str()); });
    } else {
        // A message from the thread that reads a file is shown by the toolkit's thread.
        kw::SetMessageHandler([this](const std::string& text) {
            auto show = [text] {
                wxMessageBox(wxString::FromUTF8(text), "Quadrel", wxOK | wxICON_INFORMATION);
            };
            if (wxThread::IsMain())
                show();
            else
                CallAfter(show);
        });
    }

    // The component layer: its class registry must be readable for views to create their controls.
    kw::Registry registry(kw::Registry::DefaultPath());
    if (!registry.Load()) {
        wxMessageBox(Text(strings::kOleInitFailed), "Quadrel", wxOK | wxICON_ERROR);
        startFailureStatus = 1;
        return false;
    }

    // The root is passed on with a slash at its end, so "/opt/quadrel" becomes "/opt/quadrel/".
    root_ = kw::ProgramDirectory().string();
    if (root_.empty() || root_.back() != '/')
        root_ += '/';

    StartUpResult started = StartServices(root_, SystemLocaleIdentifier());
    languageLoaded_ = started.languageLoaded;

    profile_ = std::make_unique<wxFileConfig>(
        "Quadrel", kProfileKey, wxString::FromUTF8(GetDataService()->IniDirectory() + "Profile.ini"),
        wxString(), wxCONFIG_USE_LOCAL_FILE);
    history_ = std::make_unique<wxFileHistory>(kRecentFileCount, ToolkitId(ID_FILE_MRU_FIRST));
    // The history reads from the current group of the profile, so the path is set for the call and
    // put back to the top afterwards; OnExit saves to the same group.
    profile_->SetPath(kRecentFileGroup);
    history_->Load(*profile_);
    profile_->SetPath("/");

    CustomData custom;
    GetDataService()->GetDataCustom(custom);
    OptionData option;
    GetDataService()->GetDataOption(option);
    frame_ = new CMainFrame(*history_, custom, option);
    SetTopWindow(frame_);

    // Installed after SetTopWindow, so that a signal finds the window to close.
    InstallTerminationHandlers();
    frame_->Maximize(true);
    frame_->Show(true);
    frame_->Update();
    if (!fileToOpen_.empty()) {
        // Set before the opening starts, so that its end cannot be missed. With a file, the
        // screenshot waits for OnViewPainted; without one, no document would bring that about, so
        // the branch below asks for it directly.
        frame_->SetOpeningEnded(
            [this](const std::string&, bool opened, bool cancelled) { StartFileEnded(opened, cancelled); });
        frame_->OpenDocumentFile(fileToOpen_);
    } else if (!screenshotPath_.empty()) {
        CallAfter([this] { TakeScreenshotWhenReady(); });
    }
    return true;
}

// Takes the callback back first: only the file named at the start may end the program, not one the
// user opens later.
void CQuadrelApp::StartFileEnded(bool opened, bool cancelled) {
    frame_->SetOpeningEnded({});
    if (opened)
        return;
    // A file named at the start that cannot be opened ends the program (the message said why); a
    // cancelled one leaves the window without a document.
    if (!cancelled) {
        exitCode_ = 1;
        frame_->Close(true);
    } else if (!screenshotPath_.empty()) {
        CallAfter([this] { TakeScreenshotWhenReady(); });
    }
}

// A failure noted while the loop ran takes precedence over the toolkit's status; 0 means none was
// noted.
int CQuadrelApp::OnRun() {
    int status = wxApp::OnRun();
    return exitCode_ != 0 ? exitCode_ : status;
}

int CQuadrelApp::OnExit() {
    if (history_ && profile_) {
        profile_->SetPath(kRecentFileGroup);
        history_->Save(*profile_);
        profile_->SetPath("/");
        // Writes the file now instead of leaving it to the destructor.
        profile_->Flush();
    }
    ShutDownServices(languageLoaded_);
    return wxApp::OnExit();
}

// Replaces the toolkit's assertion dialog with a line on standard error, after which the program
// goes on. A check can fail before the services start or after they are shut down, so the log is
// written only if the data service exists.
void CQuadrelApp::OnAssertFailure(const wxChar* file, int line, const wxChar* function,
                                  const wxChar* condition, const wxChar* message) {
    wxString text = wxString::Format("toolkit check failed: %s (%s) in %s at %s:%d", condition, message,
                                     function, file, line);
    std::fprintf(stderr, "quadrel: %s\n", static_cast<const char*>(text.utf8_str()));
    if (ServiceExists("DataService"))
        GetDataService()->WriteLog(text.ToStdString(wxConvUTF8));
}

void CQuadrelApp::OnFileOpen() {
    CFileDialogManager chooser;
    if (!chooser.Run(frame_, Text(strings::kOpenTitle), FilterOf(strings::kOpenFilter)))
        return;
    frame_->OpenDocumentFile(chooser.Path());
}

// Saves under the document's own path, or asks for one if told to or if there is none yet. NC
// programs are turned away before that. OnSaveDocument runs to its end within this call, with
// progress and cancelling handled by the callback.
void CQuadrelApp::SaveDocument(CQuadrelDoc& document, bool askForPath) {
    if (document.Kind() == kDocumentNc) {
        wxMessageBox(Text(strings::kNcNotSaved), "Quadrel", wxOK | wxICON_INFORMATION, frame_);
        return;
    }
    std::string path = document.PathName();
    if (askForPath || path.empty()) {
        wxFileDialog dialog(frame_, wxString(), wxString(), wxFileNameFromPath(wxString::FromUTF8(path)),
                            FilterOf(strings::kSaveAsFilter), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        if (dialog.ShowModal() != wxID_OK)
            return;
        path = dialog.GetPath().ToStdString(wxConvUTF8);
        // The extension is added, not exchanged, so one already in the name stays.
        if (DocumentKindOf(path) != kDocumentDxf)
            path += ".dxf";
    }
    std::string message;
    kw::dxf::Progress shown = StatusProgress(strings::kSavingProgress,
                                             [this](const std::string& line) { frame_->ShowProgress(line); });
    // The save holds the event loop, so Esc is asked of the keyboard itself at each report. A stopped
    // save drops the fresh file it was writing: the file on disk stays as it was.
    bool cancelled = false;
    // Once Esc has been seen, cancelled stays true, even if the key is up at the next report. The
    // callback refers to local variables and must therefore be removed after the save, before this
    // method returns.
    document.Drawing().SetProgress([&shown, &cancelled](std::uint64_t done, std::uint64_t total) {
        shown(done, total);
        cancelled = cancelled || wxGetKeyState(WXK_ESCAPE);
        return !cancelled;
    });
    const bool saved = document.OnSaveDocument(path, &message);
    document.Drawing().SetProgress({});
    frame_->ShowProgress({});
    // A stop by the user gets only a line in the status bar; the message box is for real failures.
    if (!saved && cancelled)
        frame_->SetStatusText(Text(strings::kSavingCancelled), 0);
    else if (!saved && !message.empty())
        wxMessageBox(wxString::FromUTF8(message), "Quadrel", wxOK | wxICON_INFORMATION, frame_);
}

void CQuadrelApp::ShowAbout() {
    CAboutDialog dialog(frame_);
    dialog.ShowModal();
}

// Runs at each paint, but reports the time only at the first. The screenshot is deferred so that
// the paint in progress can finish; several requests may queue up, and screenshotTaken_ lets just
// one through.
void CQuadrelApp::OnViewPainted() {
    if (reportTiming_ && !firstPaintReported_) {
        firstPaintReported_ = true;
        double milliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_).count();
        std::fprintf(stderr, "quadrel: first frame painted after %.0f ms\n", milliseconds);
    }
    if (!screenshotPath_.empty() && !screenshotTaken_)
        CallAfter([this] { TakeScreenshotWhenReady(); });
}

// Reports once, with two spans ending now: if the opening began 400 ms after the start and
// progress shows at 520 ms, it prints 520 and 120.
void CQuadrelApp::OnOpeningProgressShown(std::chrono::steady_clock::time_point openingStarted) {
    if (!reportTiming_ || firstProgressReported_)
        return;
    firstProgressReported_ = true;
    const auto now = std::chrono::steady_clock::now();
    std::fprintf(stderr, "quadrel: opening progress shown after %.0f ms, %.0f ms after the opening began\n",
                 std::chrono::duration<double, std::milli>(now - started_).count(),
                 std::chrono::duration<double, std::milli>(now - openingStarted).count());
}

void CQuadrelApp::TakeScreenshotWhenReady() {
    if (screenshotTaken_ || !frame_)
        return;
    // Set before the rounds below, because Yield can deliver further paints and queued requests
    // that would enter this method again.
    screenshotTaken_ = true;
    // A false answer sets exit code 4, but the picture is still taken.
    if (!BeforeScreenshot(*frame_))
        exitCode_ = 4;
    // The picture shows the steady state: entry states as the next idle time would set them.
    frame_->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    // Lets pending idle work, layout and paints settle; the three pauses alone take about 90 ms.
    for (int round = 0; round < 3; ++round) {
        ProcessIdle();
        Yield(true);
        wxMilliSleep(30);
    }
    int colours = 0;
    bool saved = CaptureWindowToPng(frame_, screenshotPath_, &colours);
    std::fprintf(stderr, "quadrel: screenshot %s, %d colours\n", saved ? "saved" : "failed", colours);
    // A picture with fewer than two colours counts as failed, since nothing was drawn in it. Code
    // 3 is set only if no earlier code stands, so a 4 from BeforeScreenshot is kept.
    if (!saved || colours < 2)
        exitCode_ = exitCode_ ? exitCode_ : 3;
    if (exitAfterScreenshot_)
        frame_->Close(true);
}

} // namespace quadrel::ui
