// Reading large NC programs: CKwNC::Open followed by a walk that takes every entity's values, against
// a baseline that only splits the same file into lines and converts every number in them (fgets,
// std::from_chars; nothing kept). The same Open with a progress function like the editor's (two
// atomic stores and a percentage per read) against Open without one: nc_open_<size>_progress_vs_plain.
//
// Usage: bench_nc_open [--quick]   (--quick: the 100 000 block program only)
#include "BenchReport.h"
#include "KwNC.h"
#include "kw/EntityValues.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr int kRepetitions = 3;

// A cutting program of rectangles with rounded corners: per part a rapid move, four G01 sides and
// four G03 corner arcs, with feed words and comments as CAM programs write them.
std::string WriteProgram(long blocks, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr)
        return {};
    std::fprintf(file, "%%\nO1000 (NC BENCH)\nG90\nM03\n");
    long written = 0;
    for (long part = 0; written < blocks; ++part) {
        double x = static_cast<double>(part % 100) * 30.0, y = static_cast<double>(part / 100) * 30.0;
        double r = 2.0, w = 20.0, h = 12.0;
        std::fprintf(file, "G00X%.4fY%.4f\n", x + r, y);
        std::fprintf(file, "G01X%.4fY%.4fF1500\n", x + w - r, y);
        std::fprintf(file, "G03X%.4fY%.4fI0.0J%.4f\n", x + w, y + r, r);
        std::fprintf(file, "G01X%.4fY%.4f\n", x + w, y + h - r);
        std::fprintf(file, "G03X%.4fY%.4fI%.4fJ0.0\n", x + w - r, y + h, -r);
        std::fprintf(file, "G01X%.4fY%.4f ; top\n", x + r, y + h);
        std::fprintf(file, "G03X%.4fY%.4fI0.0J%.4f\n", x, y + h - r, -r);
        std::fprintf(file, "G01X%.4fY%.4f\n", x, y + r);
        std::fprintf(file, "G03X%.4fY%.4fI%.4fJ0.0\n", x + r, y, r);
        written += 9;
    }
    std::fprintf(file, "M05\nM30\n%%\n");
    std::fclose(file);
    return path;
}

double OpenAndWalk(const std::string& path, bool watched = false) {
    CKwNC program;
    std::atomic<std::uint64_t> done{0}, total{0};
    int shown = -1;
    if (watched)
        program.SetProgress([&](std::uint64_t bytes, std::uint64_t size) {
            done = bytes;
            total = size;
            shown = size != 0 ? static_cast<int>(bytes * 100 / size) : shown;
            return true;
        });
    program.Open(path.c_str());
    double sum = 0;
    kw::ValueBuffers values;
    program.SetDataHeadPosition();
    while (program.IsDataAvailable()) {
        program.SetDataNextPosition();
        values.Clear(0);
        unsigned int colour = 0;
        kw::QueryValues(program, &CKwNC::GetDataValue, kw::kTypeOther, &colour, values);
        sum += values.a(kw::LineValues::kStartX)[0] + values.a(kw::ArcValues::kRadius)[0];
    }
    return sum + program.GetDataCount();
}

long ResidentBytes() {
    long pages = 0, resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * ::sysconf(_SC_PAGESIZE);
}

// Memory a read program holds: resident size with the program open, above that without it.
double HeldBytes(const std::string& path) {
    long before = ResidentBytes();
    CKwNC program;
    program.Open(path.c_str());
    return static_cast<double>(ResidentBytes() - before);
}

// The least any reader of the text must do: find the lines and convert the numbers of each.
double Scan(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr)
        return 0;
    char line[2048];
    double sum = 0;
    while (std::fgets(line, sizeof line, file) != nullptr) {
        const char* end = line + std::strlen(line);
        for (const char* c = line; c < end; ++c) {
            if (*c >= 'A' && *c <= 'Z' && c + 1 < end) {
                double value = 0;
                auto result = std::from_chars(c + 1, end, value, std::chars_format::fixed);
                if (result.ec == std::errc()) {
                    sum += value;
                    c = result.ptr - 1;
                }
            }
        }
    }
    std::fclose(file);
    return sum;
}

} // namespace

int main(int argc, char** argv) {
    const bool quick = bench::QuickRun(argc, argv);
    long blocks = quick ? 100000 : 1000000;
    const char* label = quick ? "100k" : "1m";
    std::string path = WriteProgram(blocks, "bench_nc_open.nc");
    if (path.empty()) {
        std::fprintf(stderr, "bench_nc_open: cannot write the program\n");
        return 1;
    }
    double megabytes = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    double checksum = 0, baselineChecksum = 0;
    double held = HeldBytes(path); // first, before freed memory of other runs can be reused
    double open = bench::BestSeconds(
        kRepetitions, [&] { return OpenAndWalk(path); }, checksum);
    double scan = bench::BestSeconds(
        kRepetitions, [&] { return Scan(path); }, baselineChecksum);
    // In turns, so that the machine's load falls on both alike.
    double plain = 0, watched = 0, plainChecksum = 0, watchedChecksum = 0;
    for (int turn = 0; turn < kRepetitions; ++turn) {
        const double plainTurn = bench::BestSeconds(
            1, [&] { return OpenAndWalk(path); }, plainChecksum);
        const double watchedTurn = bench::BestSeconds(
            1, [&] { return OpenAndWalk(path, true); }, watchedChecksum);
        plain = turn == 0 ? plainTurn : std::min(plain, plainTurn);
        watched = turn == 0 ? watchedTurn : std::min(watched, watchedTurn);
    }
    std::fprintf(stderr, "bench_nc_open: %ld blocks, %.1f MB, checksums %.3f %.3f\n", blocks, megabytes,
                 checksum, baselineChecksum);
    std::printf("nc_open_%s_blocks %.4f s\n", label, open);
    std::printf("nc_open_%s_throughput %.1f MB/s\n", label, megabytes / open);
    std::printf("nc_open_%s_vs_scan %.2f x\n", label, open / scan);
    std::printf("nc_open_%s_memory_vs_file %.2f x\n", label, held / (megabytes * 1e6));
    std::printf("nc_open_%s_progress_vs_plain %.3f x\n", label, watched / plain);
    std::filesystem::remove(path);
    return 0;
}
