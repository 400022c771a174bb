// Reading a large program in the standard dialect (N numbers, modal coordinate lines, R-form and
// centre-form arcs, comments), in the standard reading alone and in Auto, which reads it both ways;
// against the machine reading of a program of as many blocks in the machine dialect.
//
// Usage: bench_nc_dialect [--quick]   (--quick: the 100 000 block programs only)
#include "BenchReport.h"
#include "KwNC.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

constexpr int kRepetitions = 3;

// Parts of rounded rectangles, nine blocks each, as a CAM program of the standard dialect writes
// them; machine = true writes the same path in the two-digit dialect.
bool WriteProgram(long blocks, const std::string& path, bool machine) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr)
        return false;
    std::fprintf(file, machine ? "%%\nG90\n" : "%%\n(BENCH)\nN1 G21 G90 G17\n");
    long written = 0, line = 10;
    for (long part = 0; written < blocks; ++part) {
        double x = static_cast<double>(part % 100) * 30.0, y = static_cast<double>(part / 100) * 30.0;
        double r = 2.0, w = 20.0, h = 12.0;
        if (machine) {
            std::fprintf(file, "G00X%.4fY%.4f\nG01X%.4fY%.4fF1500\nG03X%.4fY%.4fI0.0J%.4f\n", x + r, y,
                         x + w - r, y, x + w, y + r, r);
            std::fprintf(file, "G01X%.4fY%.4f\nG03X%.4fY%.4fI%.4fJ0.0\nG01X%.4fY%.4f\n", x + w, y + h - r,
                         x + w - r, y + h, -r, x + r, y + h);
            std::fprintf(file, "G03X%.4fY%.4fI0.0J%.4f\nG01X%.4fY%.4f\nG03X%.4fY%.4fI%.4fJ0.0\n", x,
                         y + h - r, -r, x, y + r, x + r, y, r);
        } else {
            std::fprintf(file,
                         "N%ld G0 X%.4f Y%.4f\nN%ld G1 X%.4f F1500 (bottom)\nN%ld G3 X%.4f Y%.4f R%.4f\n",
                         line, x + r, y, line + 10, x + w - r, line + 20, x + w, y + r, r);
            std::fprintf(file, "N%ld G1 Y%.4f\nN%ld G3 X%.4f Y%.4f I%.4f J0\nN%ld G1 X%.4f ; top\n",
                         line + 30, y + h - r, line + 40, x + w - r, y + h, -r, line + 50, x + r);
            std::fprintf(file, "N%ld G3 X%.4f Y%.4f R%.4f\nN%ld G1 Y%.4f\nN%ld G3 X%.4f Y%.4f I%.4f J0\n",
                         line + 60, x, y + h - r, r, line + 70, y + r, line + 80, x + r, y, r);
        }
        written += 9;
        line += 90;
    }
    std::fprintf(file, "M30\n%%\n");
    std::fclose(file);
    return true;
}

double Open(const std::string& path, KwNcDialect dialect) {
    CKwNC program;
    program.OpenWithDialect(path.c_str(), dialect);
    return program.GetDataCount() + program.GetBadArcCount();
}

} // namespace

int main(int argc, char** argv) {
    const bool quick = bench::QuickRun(argc, argv);
    long blocks = quick ? 100000 : 1000000;
    const char* label = quick ? "100k" : "1m";
    const std::string standardPath = "bench_nc_dialect_standard.nc",
                      machinePath = "bench_nc_dialect_machine.nc";
    if (!WriteProgram(blocks, standardPath, false) || !WriteProgram(blocks, machinePath, true)) {
        std::fprintf(stderr, "bench_nc_dialect: cannot write the programs\n");
        return 1;
    }
    double megabytes = static_cast<double>(std::filesystem::file_size(standardPath)) / 1e6;
    double standardCount = 0, autoCount = 0, machineCount = 0;
    double standard = bench::BestSeconds(
        kRepetitions, [&] { return Open(standardPath, kKwNcDialectStandard); }, standardCount);
    double automatic = bench::BestSeconds(
        kRepetitions, [&] { return Open(standardPath, kKwNcDialectAuto); }, autoCount);
    double machine = bench::BestSeconds(
        kRepetitions, [&] { return Open(machinePath, kKwNcDialectMachine); }, machineCount);
    std::fprintf(stderr, "bench_nc_dialect: %ld blocks, %.1f MB, entities %.0f %.0f %.0f\n", blocks,
                 megabytes, standardCount, autoCount, machineCount);
    std::printf("nc_dialect_%s_standard %.4f s\n", label, standard);
    std::printf("nc_dialect_%s_standard_throughput %.1f MB/s\n", label, megabytes / standard);
    std::printf("nc_dialect_%s_auto %.4f s\n", label, automatic);
    std::printf("nc_dialect_%s_standard_vs_machine %.2f x\n", label, standard / machine);
    std::filesystem::remove(standardPath);
    std::filesystem::remove(machinePath);
    return 0;
}
