#include "OpeningExercise.h"

#include "CommandIds.h"
#include "ExerciseSupport.h"
#include "MainFrame.h"
#include "QuadrelApp.h"
#include "QuadrelView.h"
#include "quadrel/QuadrelDoc.h"
#include "quadrel/Strings.h"

#include "kw/MessageBox.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <wx/app.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>

namespace quadrel::ui {

namespace {

std::string FileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

std::string StatusText(CMainFrame& frame) {
    return std::string(frame.GetStatusBar()->GetStatusText(0).utf8_str());
}

// Lets the program run until done answers true or the time is up; answers done's last answer.
template <typename Done>
bool RunUntil(Done done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
    }
    return done();
}

// count LINE entities as DXF pairs.
std::string Lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "0\nLINE\n8\n0\n10\n" + std::to_string(i) + "\n20\n0\n30\n0\n11\n" + std::to_string(i) +
                "\n21\n10\n31\n0\n";
    return text;
}

// count closed square LWPOLYLINE entities as DXF pairs (EXPLODE makes four lines of each).
std::string Squares(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        const std::string x = std::to_string(i % 200), y = std::to_string(i / 200);
        text += "0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n10\n" + x + "\n20\n" + y + "\n10\n" + x + ".5\n20\n" + y +
                "\n10\n" + x + ".5\n20\n" + y + ".5\n10\n" + x + "\n20\n" + y + ".5\n";
    }
    return text;
}

// count G01 blocks of an NC program.
std::string ProgramLines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "G01X" + std::to_string(i % 1000) + "Y" + std::to_string(i / 1000 + 1) + "\n";
    return text;
}

bool WriteAll(int descriptor, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        ssize_t got = ::write(descriptor, text.data() + written, text.size() - written);
        if (got <= 0)
            return false;
        written += static_cast<std::size_t>(got);
    }
    return true;
}

// The writing end of a pipe the editor opens for reading; -1 when it did not within the time.
int OpenWriter(const std::string& path) {
    int writer = -1;
    RunUntil(
        [&] {
            writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            return writer >= 0;
        },
        10);
    if (writer >= 0)
        ::fcntl(writer, F_SETFL, ::fcntl(writer, F_GETFL) & ~O_NONBLOCK);
    return writer;
}

} // namespace

bool ExerciseOpening(CMainFrame& frame, const std::string& directory) {
    CQuadrelView* view = frame.ActiveView();
    if (!Check("opening", view != nullptr && view->Document() != nullptr, "a document is open"))
        return false;
    const std::shared_ptr<CQuadrelDoc> document = view->SharedDocument();
    const int entities = document->EntityCount();
    const std::string documentText = FileText(document->PathName());
    const int windows = frame.DocumentWindowCount();
    std::vector<std::string> messages;
    kw::MessageHandler previous =
        kw::SetMessageHandler([&messages](const std::string& text) { messages.push_back(text); });
    auto unchanged = [&] {
        return frame.DocumentWindowCount() == windows && frame.ActiveView() == view &&
               view->SharedDocument() == document && document->EntityCount() == entities &&
               FileText(document->PathName()) == documentText;
    };
    bool passed = true;

    const std::filesystem::path folder(directory);
    // What an earlier run left goes first: the pipe must be a fresh one.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "folder.dxf");
    std::ofstream(folder / "drawing.dxf", std::ios::binary) << "AC1015" << std::string(64, '\0');
    std::ofstream(folder / "notes.dxf", std::ios::binary) << "a shopping list\nnot a drawing\n";
    std::ofstream(folder / "empty.dxf", std::ios::binary);
    std::ofstream(folder / "picture.png", std::ios::binary) << "png";
    const struct {
        const char* name;
        unsigned int text;
    } unreadable[] = {{"missing.dxf", strings::kCannotOpenFile}, {"folder.dxf", strings::kFolderNotDrawing},
                      {"drawing.dxf", strings::kDwgFile},        {"notes.dxf", strings::kNoDxfSection},
                      {"empty.dxf", strings::kEmptyFile},        {"picture.png", strings::kUnknownFileKind}};
    for (const auto& file : unreadable) {
        messages.clear();
        const std::string path = (folder / file.name).string();
        frame.OpenDocumentFile(path);
        const bool ended = RunUntil([&] { return !frame.IsOpening(); }, 20);
        const std::string expected = LoadString(file.text) + "\n" + path;
        std::fprintf(stderr, "quadrel: opening %s: %zu messages%s%s\n", file.name, messages.size(),
                     messages.empty() ? "" : ", ", messages.empty() ? "" : messages[0].c_str());
        passed &= Check("opening", ended && messages.size() == 1 && messages[0] == expected,
                        (std::string(file.name) + ": one message says why").c_str());
        passed &=
            Check("opening", unchanged(), (std::string(file.name) + ": the document is unchanged").c_str());
    }

    // A pipe holds the reading where the session wants it: the editor reads what was written and
    // waits for more, as on a slow disk. So for a drawing and for an NC program.
    std::signal(SIGPIPE, SIG_IGN);
    auto cancelHeld = [&](const std::string& name, const std::string& firstPart, const std::string& rest) {
        const std::string held = (folder / name).string();
        ::mkfifo(held.c_str(), 0600);
        messages.clear();
        frame.OpenDocumentFile(held);
        int writer = OpenWriter(held);
        passed &= Check("opening", writer >= 0, (name + ": the editor opens the pipe for reading").c_str());
        passed &= Check("opening", WriteAll(writer, firstPart), (name + ": the first part is read").c_str());
        const std::string progress = "Opening " + name + ": ";
        passed &= Check("opening",
                        RunUntil(
                            [&] {
                                return StatusText(frame).rfind(progress, 0) == 0 &&
                                       StatusText(frame).find("MB read") != std::string::npos &&
                                       StatusText(frame).find(" 0.0 MB") == std::string::npos;
                            },
                            10),
                        (name + ": the status bar shows how much was read").c_str());
        std::fprintf(stderr, "quadrel: opening status \"%s\"\n", StatusText(frame).c_str());
        const int paints = view->PaintCount();
        view->Refresh(false);
        passed &=
            Check("opening", RunUntil([&] { return view->PaintCount() > paints; }, 10) && frame.IsOpening(),
                  (name + ": the view repaints while the file is read").c_str());
        wxUIActionSimulator input;
        input.Char(WXK_ESCAPE);
        Settle();
        // The reading stops at its next block: the rest of the file lets it come to one.
        WriteAll(writer, rest);
        ::close(writer);
        passed &= Check("opening", RunUntil([&] { return !frame.IsOpening(); }, 20),
                        (name + ": Esc ends the opening").c_str());
        passed &=
            Check("opening", messages.empty() && StatusText(frame) == LoadString(strings::kOpeningCancelled),
                  (name + ": a cancelled opening says so in the status bar only").c_str());
        passed &= Check("opening", unchanged(), (name + ": a cancelled opening changes nothing").c_str());
    };
    cancelHeld("held.dxf", "0\nSECTION\n2\nENTITIES\n" + Lines(30000), Lines(100));
    cancelHeld("held.nc", ProgramLines(30000), ProgramLines(100));
    // The same pipe fed to its end opens as a drawing in a tab of its own.
    const std::string held = (folder / "held.dxf").string();
    frame.OpenDocumentFile(held);
    const int writer = OpenWriter(held);
    passed &= Check("opening",
                    writer >= 0 &&
                        WriteAll(writer, "0\nSECTION\n2\nENTITIES\n" + Lines(4000) + "0\nENDSEC\n0\nEOF\n"),
                    "the whole drawing is written");
    if (writer >= 0)
        ::close(writer);
    passed &= Check("opening",
                    RunUntil([&] { return !frame.IsOpening(); }, 20) &&
                        frame.DocumentWindowCount() == windows + 1 && frame.ActiveView() != view &&
                        frame.ActiveView()->Document()->EntityCount() == 4000,
                    "a pipe read to its end opens");
    std::signal(SIGPIPE, SIG_DFL);

    // Saving a drawing of our own with Esc held stops the save: the file and the folder stay as they
    // were, the status bar says so and no message comes. Without Esc the same save writes the file.
    const std::string saved = (folder / "saved.dxf").string();
    std::ofstream(saved, std::ios::binary)
        << "0\nSECTION\n2\nENTITIES\n" + Lines(60000) + "0\nENDSEC\n0\nEOF\n";
    const std::string savedText = FileText(saved);
    frame.OpenDocumentFile(saved);
    passed &= Check("saving", RunUntil([&] { return !frame.IsOpening(); }, 20), "the drawing to save opens");
    const std::shared_ptr<CQuadrelDoc> savedDocument = frame.ActiveView()->SharedDocument();
    auto folderFiles = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> files = folderFiles();
    messages.clear();
    wxUIActionSimulator keys;
    keys.KeyDown(WXK_ESCAPE);
    Settle();
    wxGetApp().SaveDocument(*savedDocument, false);
    keys.KeyUp(WXK_ESCAPE);
    Settle();
    std::fprintf(stderr, "quadrel: saving with Esc held: status \"%s\"\n", StatusText(frame).c_str());
    passed &= Check("saving",
                    FileText(saved) == savedText && folderFiles() == files && messages.empty() &&
                        StatusText(frame) == LoadString(strings::kSavingCancelled),
                    "Esc stops a save and leaves the file as it was");
    wxGetApp().SaveDocument(*savedDocument, false);
    passed &= Check("saving", FileText(saved) != savedText && folderFiles() == files && messages.empty(),
                    "the same save without Esc writes the file");

    // EXPLODE of 40 000 squares with Esc held stops at its first report and is taken back whole: the
    // drawing saves as before, nothing can be undone and the status bar says so. Without Esc the same
    // explode is done.
    const std::string squares = (folder / "squares.dxf").string();
    std::ofstream(squares, std::ios::binary)
        << "0\nSECTION\n2\nENTITIES\n" + Squares(40000) + "0\nENDSEC\n0\nEOF\n";
    frame.OpenDocumentFile(squares);
    passed &=
        Check("exploding", RunUntil([&] { return !frame.IsOpening(); }, 20), "the drawing to explode opens");
    CQuadrelView* squaresView = frame.ActiveView();
    CQuadrelDoc& squaresDocument = *squaresView->Document();
    auto savedBytes = [&] {
        const std::string copy = (folder / "squares-copy.dxf").string();
        squaresDocument.Drawing().Save(copy.c_str());
        std::string text = FileText(copy);
        std::filesystem::remove(copy);
        return text;
    };
    const std::string squaresText = savedBytes();
    // Everything selected, as a crossing drag over the whole view would leave it, then Modify > Explode.
    auto explodeAll = [&] {
        squaresDocument.Drawing().SetDataSelectedAll();
        squaresView->SelectionCountChanged(squaresDocument.EntityCount());
        wxCommandEvent menu(wxEVT_MENU, ToolkitId(ID_MODIFY_EXPLODE));
        menu.SetEventObject(&frame);
        frame.ProcessWindowEvent(menu);
    };
    // Esc goes down first: its key event, which clears a selection, is handled before the explode.
    keys.KeyDown(WXK_ESCAPE);
    Settle();
    explodeAll();
    keys.KeyUp(WXK_ESCAPE);
    Settle();
    bool undoEnabled = false;
    std::fprintf(stderr, "quadrel: exploding with Esc held: status \"%s\", %d entities\n",
                 StatusText(frame).c_str(), squaresDocument.EntityCount());
    passed &= Check("exploding",
                    StatusText(frame) == LoadString(strings::kExplodingCancelled) &&
                        squaresDocument.EntityCount() == 40000 && savedBytes() == squaresText &&
                        (!squaresView->UpdateCommand(ID_EDIT_UNDO, &undoEnabled) || !undoEnabled),
                    "Esc stops an explode and leaves the drawing as it was");
    explodeAll();
    Settle();
    passed &= Check("exploding",
                    squaresDocument.EntityCount() == 160000 &&
                        squaresView->UpdateCommand(ID_EDIT_UNDO, &undoEnabled) && undoEnabled,
                    "the same explode without Esc is done");
    kw::SetMessageHandler(previous);
    return passed;
}

} // namespace quadrel::ui
