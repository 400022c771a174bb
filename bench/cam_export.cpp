// NC export of a sheet of parts (gears and brackets with holes): the whole export (read, contours,
// nesting, compensation, order, program text) against its baseline in the same run, the reading of
// the drawing plus the offset of each of its contours alone. Also the time per contour at two sheet
// sizes (the export is meant to grow linearly) and the export's added peak memory.
#include "BenchReport.h"

#include <KwDxf.h>
#include <kw/Cam.h>
#include <kw/OffsetPath.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

using kw::offset::PolylineVertex;

struct Sheet {
    std::string path;
    std::size_t contours = 0;
    std::size_t segments = 0;
};

// DXF text of the parts, written straight to the file.
class SheetWriter {
public:
    explicit SheetWriter(const std::string& path) : out_(path) {
        out_.precision(12);
        out_ << "0\nSECTION\n2\nENTITIES\n";
    }
    ~SheetWriter() { out_ << "0\nENDSEC\n0\nEOF\n"; }

    void Polyline(const std::vector<PolylineVertex>& vertices) {
        out_ << "0\nLWPOLYLINE\n8\nCUT\n90\n" << vertices.size() << "\n70\n1\n";
        for (const PolylineVertex& v : vertices) {
            out_ << "10\n" << v.x << "\n20\n" << v.y << "\n";
            if (v.bulge != 0.0)
                out_ << "42\n" << v.bulge << "\n";
        }
        ++contours, segments += vertices.size();
    }
    void Circle(double x, double y, double r) {
        out_ << "0\nCIRCLE\n8\nCUT\n10\n" << x << "\n20\n" << y << "\n40\n" << r << "\n";
        ++contours, segments += 2;
    }

    std::size_t contours = 0;
    std::size_t segments = 0;

private:
    std::ofstream out_;
};

// A gear of 24 teeth, 40 across, with a bore and four bolt holes.
void Gear(SheetWriter& sheet, double x, double y) {
    std::vector<PolylineVertex> outline;
    const int teeth = 24;
    for (int t = 0; t < teeth; ++t) {
        const double a = 2 * std::numbers::pi * t / teeth, step = 2 * std::numbers::pi / teeth;
        for (auto [fraction, radius] : {std::pair{0.0, 17.0}, {0.2, 20.0}, {0.5, 20.0}, {0.7, 17.0}})
            outline.push_back({x + radius * std::cos(a + fraction * step),
                               y + radius * std::sin(a + fraction * step), 0.0});
    }
    sheet.Polyline(outline);
    sheet.Circle(x, y, 5.0);
    for (int h = 0; h < 4; ++h)
        sheet.Circle(x + 10 * std::cos(h * std::numbers::pi / 2), y + 10 * std::sin(h * std::numbers::pi / 2),
                     1.5);
}

// A bracket 40 x 30 with filleted corners, two slots with round ends and three holes.
void Bracket(SheetWriter& sheet, double x, double y) {
    const double f = std::tan(std::numbers::pi / 8);
    sheet.Polyline({{x - 17, y - 15, 0},
                    {x + 17, y - 15, f},
                    {x + 20, y - 12, 0},
                    {x + 20, y + 12, f},
                    {x + 17, y + 15, 0},
                    {x - 17, y + 15, f},
                    {x - 20, y + 12, 0},
                    {x - 20, y - 12, f}});
    for (double sx : {-10.0, 10.0})
        sheet.Polyline({{x + sx - 1.5, y - 6, 0},
                        {x + sx + 1.5, y - 6, 1},
                        {x + sx + 1.5, y + 6, 0},
                        {x + sx - 1.5, y + 6, 1}});
    for (double hx : {-14.0, 0.0, 14.0})
        sheet.Circle(x + hx, y - 10, 1.0);
}

Sheet MakeSheet(int parts) {
    Sheet result;
    result.path = "cam_sheet_" + std::to_string(parts) + ".dxf";
    SheetWriter sheet(result.path);
    const int columns = static_cast<int>(std::ceil(std::sqrt(parts)));
    for (int i = 0; i < parts; ++i) {
        const double x = 50.0 * (i % columns), y = 50.0 * (i / columns);
        if (i % 5 == 4)
            Bracket(sheet, x, y);
        else
            Gear(sheet, x, y);
    }
    result.contours = sheet.contours;
    result.segments = sheet.segments;
    return result;
}

long StatusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::stol(line.substr(prefix.size()));
    return 0;
}

// The shortest of five runs of each piece of work, the two taking turns: a busy machine makes single
// runs swing by tens of percent, and taking turns lets a change in its load fall on both alike.
std::pair<double, double> AlternatingSeconds(const std::function<void()>& first,
                                             const std::function<void()>& second) {
    auto seconds = [](const std::function<void()>& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::pair<double, double> best{1e300, 1e300};
    for (int run = 0; run < 5; ++run) {
        best.first = std::min(best.first, seconds(first));
        best.second = std::min(best.second, seconds(second));
    }
    return best;
}

// Reading the drawing and offsetting each closed contour (outward for outlines, inward for holes,
// told apart here by size) with nothing else.
void Baseline(const Sheet& sheet, double radius) {
    CKwDxf drawing;
    drawing.Open(sheet.path.c_str());
    std::vector<kw::cam::Contour> contours = kw::cam::ReadContours(drawing, {});
    std::size_t pieces = 0;
    for (const kw::cam::Contour& contour : contours) {
        const auto& v = contour.path.vertices;
        double x0 = v[0].x, x1 = v[0].x, y0 = v[0].y;
        for (const PolylineVertex& vertex : v)
            x0 = std::min(x0, vertex.x), x1 = std::max(x1, vertex.x), y0 = std::min(y0, vertex.y);
        const bool hole = x1 - x0 < 20.0;
        // Outward: a point below the contour; inward: its box's centre, inside every hole here.
        const double pickX = hole ? (x0 + x1) / 2 : x0, pickY = hole ? v[0].y + 0.01 * (x1 - x0) : y0 - 1.0;
        std::vector<kw::offset::OffsetPolyline> result;
        kw::offset::ModifyOffset_LWPOLYLINE2(v, true, radius, hole ? (x0 + x1) / 2 : pickX, pickY, result);
        pieces += result.size();
    }
    if (pieces == 0)
        std::fprintf(stderr, "baseline offset gave nothing\n");
}

} // namespace

int main(int argc, char** argv) {
    const bool quick = bench::QuickRun(argc, argv);
    std::vector<int> sizes = {1000};
    if (!quick)
        sizes.push_back(10000);
    const double radius = 0.75;
    double perContourSmall = 0.0;
    for (int parts : sizes) {
        const Sheet sheet = MakeSheet(parts);
        std::fprintf(stderr, "sheet of %d parts: %zu contours, %zu segments\n", parts, sheet.contours,
                     sheet.segments);
        kw::cam::ExportSummary summary;
        std::string message;
        kw::cam::ProgramOptions options;
        options.toolRadius = radius;
        auto exportSheet = [&] {
            kw::cam::ExportProgram(sheet.path.c_str(), "cam_sheet.nc", {}, options, summary, message);
        };
        // The added peak memory of one export, before the timed runs.
        if (std::FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
            std::fputs("5", clear);
            std::fclose(clear);
        }
        const long startKilobytes = StatusKilobytes("VmRSS");
        exportSheet();
        const double peak = static_cast<double>(StatusKilobytes("VmHWM") - startKilobytes) / 1024.0;
        const auto [ours, baseline] = AlternatingSeconds(exportSheet, [&] { Baseline(sheet, radius); });
        std::fprintf(stderr, "exported %d of %d contours, %d skipped\n", summary.cut, summary.contours,
                     summary.skipped);
        const std::string suffix = std::to_string(parts);
        bench::Figure("cam_export_" + suffix, ours * 1e3, "ms");
        bench::Figure("cam_export_baseline_" + suffix, baseline * 1e3, "ms");
        bench::Figure("cam_export_vs_read_and_offset_" + suffix, ours / baseline, "x");
        bench::Figure("cam_export_peak_" + suffix, peak, "MB");
        const double perContour = ours * 1e6 / static_cast<double>(sheet.contours);
        bench::Figure("cam_export_per_contour_" + suffix, perContour, "us");
        if (parts == sizes.front())
            perContourSmall = perContour;
        else
            bench::Figure("cam_export_per_contour_growth_" + suffix, perContour / perContourSmall, "x");
        std::remove(sheet.path.c_str());
        std::remove("cam_sheet.nc");
    }
    return 0;
}
