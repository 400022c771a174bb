// The editor's own paint path: the real program under a virtual X server (1600 x 1000 screen), its
// canvas, context and swap, against the offscreen drawing pass at the view's size in the same run.
// Drawings: CAM-mix drawings of 10 000, 100 000 and 1 000 000 entities and two corpus drawings with
// many splines. Per drawing <d>:
//   editor_first_frame_<d>                 start of the program to its first painted frame
//   editor_first_frame_vs_open_and_frame_<d>  that against the offscreen open plus its first frame
//   editor_repaint_<d>                     a repaint at fit; _vs_offscreen_<d>: against the offscreen
//                                          pass's second frame at the same size
//   editor_pan_<d>, editor_zoom_<d>        a pan by a tenth of the window and a wheel step, with their
//                                          paints; _vs_repaint_<d>: against the repaint
//   editor_hover_<place>_<d>               a hover pick and the paint it asks for at the centre, the two
//                                          densest, the sparsest and an empty place; _vs_repaint_<d>
//   editor_click_<d>                       a click that selects, with its paint; _vs_repaint_<d>
// Usage: bench_editor_paint [--quick]   (--quick: the 10 000-entity and the corpus drawings only)
// Skipped (no figures) when xvfb-run is missing.
#include "BenchReport.h"
#include "CamDrawing.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

using bench::Figure;

namespace {

namespace fs = std::filesystem;

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs command through the shell and answers what it wrote on standard error (and output).
std::string RunCapturing(const std::string& command) {
    std::string text;
    if (std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r")) {
        std::array<char, 4096> buffer{};
        while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe))
            text += buffer.data();
        ::pclose(pipe);
    }
    return text;
}

fs::path ProgramDirectory() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

// The number that follows the first occurrence of label in text, or 0.
double NumberAfter(const std::string& text, const std::string& label, std::size_t from = 0) {
    const std::size_t at = text.find(label, from);
    return at == std::string::npos ? 0.0 : std::strtod(text.c_str() + at + label.size(), nullptr);
}

// The "name 12.3 ms" pairs of a line, names with their blanks as underscores.
std::map<std::string, double> MillisecondFigures(const std::string& line) {
    std::map<std::string, double> figures;
    std::size_t at = 0;
    while (at < line.size()) {
        std::string name;
        while (at < line.size() && (std::islower(static_cast<unsigned char>(line[at])) || line[at] == ' '))
            name += line[at++];
        char* end = nullptr;
        const double value = std::strtod(line.c_str() + at, &end);
        const std::size_t after = static_cast<std::size_t>(end - line.c_str());
        if (after == at || line.compare(after, 3, " ms") != 0) {
            ++at;
            continue;
        }
        while (!name.empty() && name.front() == ' ')
            name.erase(0, 1);
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        for (char& c : name)
            if (c == ' ')
                c = '_';
        if (!name.empty())
            figures[name] = value;
        at = after + 3;
    }
    return figures;
}

// "name 12.3 ms" pairs of the editor's timing report, and its view size.
struct EditorReport {
    double firstFrame = 0;
    int width = 0, height = 0;
    std::map<std::string, double> figures;
};

EditorReport RunEditor(const fs::path& drawing, const fs::path& work) {
    const fs::path program = ProgramDirectory() / "quadrel";
    const std::string text =
        RunCapturing("timeout 600 xvfb-run -a -s '-screen 0 1600x1000x24' " + Quoted(program.string()) + " " +
                     Quoted(drawing.string()) + " --screenshot " + Quoted((work / "editor.png").string()) +
                     " --exit-after-screenshot --report-timing");
    EditorReport report;
    report.firstFrame = NumberAfter(text, "first frame painted after ");
    const std::size_t view = text.find("view ");
    if (view != std::string::npos) {
        char* end = nullptr;
        report.width = static_cast<int>(std::strtol(text.c_str() + view + 5, &end, 10));
        if (*end == 'x')
            report.height = static_cast<int>(std::strtol(end + 1, &end, 10));
        const std::size_t lineEnd = text.find('\n', view);
        const std::size_t colon = text.find(':', view);
        if (colon != std::string::npos && colon < lineEnd)
            report.figures = MillisecondFigures(text.substr(colon + 1, lineEnd - colon - 1));
    }
    if (report.width == 0)
        std::fprintf(stderr, "editor_paint: no timing report for %s:\n%s\n", drawing.c_str(), text.c_str());
    return report;
}

struct OffscreenReport {
    double open = 0, frame = 0, repaint = 0;
};

OffscreenReport RunOffscreen(const fs::path& drawing, const fs::path& work, int width, int height) {
    const fs::path program = ProgramDirectory() / "quadrel-cli";
    const std::string text = RunCapturing(Quoted(program.string()) + " render " + Quoted(drawing.string()) +
                                          " " + Quoted((work / "offscreen.png").string()) + " --size " +
                                          std::to_string(width) + "x" + std::to_string(height) + " --timing");
    OffscreenReport report;
    if (text.find("\"open_ms\": ") != std::string::npos) {
        report.open = NumberAfter(text, "\"open_ms\": ");
        report.frame = NumberAfter(text, "\"frame_ms\": ");
        report.repaint = NumberAfter(text, "\"repaint_ms\": ");
    } else {
        std::fprintf(stderr, "editor_paint: no offscreen timing for %s:\n%s\n", drawing.c_str(),
                     text.c_str());
    }
    return report;
}

void Measure(const fs::path& drawing, const std::string& label, const fs::path& work) {
    const EditorReport editor = RunEditor(drawing, work);
    if (editor.width == 0)
        return;
    const OffscreenReport offscreen = RunOffscreen(drawing, work, editor.width, editor.height);
    const double repaint = editor.figures.count("repaint") ? editor.figures.at("repaint") : 0;
    Figure("editor_first_frame_" + label, editor.firstFrame, "ms");
    if (offscreen.open + offscreen.frame > 0)
        Figure("editor_first_frame_vs_open_and_frame_" + label,
               editor.firstFrame / (offscreen.open + offscreen.frame), "x");
    Figure("editor_repaint_" + label, repaint, "ms");
    if (offscreen.repaint > 0)
        Figure("editor_repaint_vs_offscreen_" + label, repaint / offscreen.repaint, "x");
    for (const auto& [name, milliseconds] : editor.figures) {
        if (name == "repaint")
            continue;
        Figure("editor_" + name + "_" + label, milliseconds, "ms");
        if (repaint > 0)
            Figure("editor_" + name + "_vs_repaint_" + label, milliseconds / repaint, "x");
    }
}

} // namespace

int main(int argc, char** argv) {
    const bool quick = bench::QuickRun(argc, argv);
    if (RunCapturing("command -v xvfb-run").empty()) {
        std::fprintf(stderr, "editor_paint: xvfb-run missing, skipped\n");
        return 0;
    }
    const fs::path work = fs::current_path();
    const fs::path corpus = KW_CORPUS_DIR;
    for (const char* relative :
         {"dxf/dxf2gcode/Inkscape_2010-06-13_test.dxf", "dxf/dxf2gcode/Lueftergitter_R14.dxf"}) {
        const fs::path drawing = corpus / relative;
        if (fs::exists(drawing))
            Measure(drawing, drawing.stem().string(), work);
    }
    std::vector<std::pair<std::size_t, std::string>> sizes{{10000, "10k"}};
    if (!quick) {
        sizes.emplace_back(100000, "100k");
        sizes.emplace_back(1000000, "1m");
    }
    for (const auto& [entities, label] : sizes) {
        const fs::path drawing = work / ("editor_paint_" + label + ".dxf");
        std::fprintf(stderr, "editor_paint: writing %zu entities\n", entities);
        kwbench::WriteCamDrawing(drawing.string(), entities);
        Measure(drawing, label, work);
        fs::remove(drawing);
    }
    return 0;
}
