// Explode of a drawing of cubic splines at the default tolerances (spline 0.05, line 0.01, radius
// 50000): the time of ModifyExplode, and how many lines and arcs each spline becomes.
//
// The drawing is generated here: clamped cubic splines of seven control points (four knot spans)
// wandering over a 200 x 200 sheet, like outlines traced from scans or exported from a design tool.
//
// Usage: bench_dxf_explode [--quick]   (--quick: 1 000 splines instead of 10 000)
#include "BenchReport.h"
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "KwDxf.h"

namespace {

constexpr double kSplineTolerance = 0.05;
constexpr double kLineTolerance = 0.01;
constexpr double kRadiusTolerance = 50000;

// A small deterministic generator, so every run explodes the same drawing.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    double Next() {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state_ >> 11) / static_cast<double>(1ull << 53);
    }

private:
    std::uint64_t state_;
};

void WriteSplines(const std::string& path, int count) {
    std::ofstream out(path, std::ios::binary);
    out << "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1015\r\n  0\r\nENDSEC\r\n";
    out << "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
    Random random(7);
    char text[64];
    auto real = [&](int code, double value) {
        std::snprintf(text, sizeof text, "%3d\r\n%.6f\r\n", code, value);
        out << text;
    };
    const double knots[] = {0, 0, 0, 0, 0.25, 0.5, 0.75, 1, 1, 1, 1};
    for (int i = 0; i < count; ++i) {
        out << "  0\r\nSPLINE\r\n  5\r\n"
            << std::hex << (0x100 + i) << std::dec
            << "\r\n100\r\nAcDbEntity\r\n  8\r\n0\r\n100\r\nAcDbSpline\r\n"
            << " 70\r\n     8\r\n 71\r\n     3\r\n 72\r\n    11\r\n 73\r\n     7\r\n 74\r\n     0\r\n";
        for (double knot : knots)
            real(40, knot);
        double x = random.Next() * 200, y = random.Next() * 200;
        for (int c = 0; c < 7; ++c) {
            real(10, x);
            real(20, y);
            real(30, 0);
            x += (random.Next() - 0.5) * 40;
            y += (random.Next() - 0.5) * 40;
        }
    }
    out << "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
}

} // namespace

int main(int argc, char** argv) {
    const bool quick = bench::QuickRun(argc, argv);
    int count = quick ? 1000 : 10000;
    std::string path = (std::filesystem::temp_directory_path() /
                        ("bench-dxf-explode-" + std::to_string(::getpid()) + ".dxf"))
                           .string();
    WriteSplines(path, count);
    CKwDxf drawing;
    if (drawing.Open(path.c_str()) != 0) {
        std::fprintf(stderr, "cannot open the generated drawing %s\n", path.c_str());
        return 1;
    }
    std::filesystem::remove(path);

    drawing.SetDataSelectedAll();
    auto start = std::chrono::steady_clock::now();
    drawing.ModifyExplode(kSplineTolerance, kLineTolerance, kRadiusTolerance, 0);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    long lines = 0, arcs = 0, others = 0;
    drawing.SetDataHeadPosition();
    while (drawing.IsDataAvailable()) {
        drawing.SetDataNextPosition();
        unsigned int type = 0;
        drawing.GetEntitiesTypeID(type);
        if (type == kw::kTypeLine)
            ++lines;
        else if (type == kw::kTypeArc)
            ++arcs;
        else
            ++others;
    }
    if (others != 0)
        std::fprintf(stderr, "%ld entities are neither lines nor arcs\n", others);
    std::fprintf(stderr, "%d splines: %ld lines, %ld arcs in %.3f s\n", count, lines, arcs, seconds);
    std::printf("dxf_explode_%d_splines %.4f s\n", count, seconds);
    std::printf("dxf_explode_per_spline %.2f us\n", seconds * 1e6 / count);
    std::printf("dxf_explode_lines_per_spline %.2f count\n", static_cast<double>(lines) / count);
    std::printf("dxf_explode_arcs_per_spline %.2f count\n", static_cast<double>(arcs) / count);
    return 0;
}
