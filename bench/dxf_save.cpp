// Saving large drawings: CKwDxf::Save of a drawing read with CKwDxf::Open, against the time of that
// Open, and the memory the save adds on top of the opened drawing (it should be the bounded write
// buffer only, whatever the drawing's size).
//
// Each measurement runs in a child process of its own: it opens the drawing, resets its peak resident
// size, saves, and reports both times and the peak the save added.
//
// Usage: bench_dxf_save [--quick]   (--quick: the 100 000 entity drawing only)
#include "BenchReport.h"
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CamDrawing.h"
#include "KwDxf.h"

using bench::Figure;

namespace {

struct Measurement {
    bool ok = false;
    double openSeconds = 0;
    double saveSeconds = 0;
    // Resident memory the save added above what the opened drawing held, in bytes.
    double savePeakBytes = 0;
    double savedBytes = 0;
};

long StatusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line)) {
        if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':')
            return std::atol(line.c_str() + length + 1);
    }
    return 0;
}

void ResetPeak() {
    // "5" resets the peak resident size to the current one (Linux 4.0 and later).
    if (std::FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", clear);
        std::fclose(clear);
    }
}

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

Measurement MeasureInChild(const std::string& source, const std::string& target) {
    int channel[2];
    if (pipe(channel) != 0)
        return {};
    const pid_t child = fork();
    if (child < 0)
        return {};
    if (child == 0) {
        close(channel[0]);
        Measurement measurement;
        CKwDxf drawing;
        auto start = std::chrono::steady_clock::now();
        bool opened = drawing.Open(source.c_str()) == 0;
        measurement.openSeconds = Seconds(start);
        ResetPeak();
        const long beforeSave = StatusKilobytes("VmRSS");
        start = std::chrono::steady_clock::now();
        bool saved = drawing.Save(target.c_str()) == 0;
        measurement.saveSeconds = Seconds(start);
        measurement.savePeakBytes = 1024.0 * static_cast<double>(StatusKilobytes("VmHWM") - beforeSave);
        std::error_code error;
        measurement.savedBytes = static_cast<double>(std::filesystem::file_size(target, error));
        measurement.ok = opened && saved && !error;
        const ssize_t written = write(channel[1], &measurement, sizeof measurement);
        _exit(written == static_cast<ssize_t>(sizeof measurement) ? 0 : 1);
    }
    close(channel[1]);
    Measurement measurement;
    const ssize_t got = read(channel[0], &measurement, sizeof measurement);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (got != static_cast<ssize_t>(sizeof measurement) || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return measurement;
}

} // namespace

int main(int argc, char** argv) {
    const bool quick = bench::QuickRun(argc, argv);
    struct Size {
        std::size_t entities;
        const char* label;
        int runs;
        bool mixed; // a third of kinds without queries, groups outside the templates
    };
    std::vector<Size> sizes = {{100000, "100k", 3, false}, {100000, "mixed_100k", 3, true}};
    if (!quick) {
        sizes.push_back({1000000, "1m", 2, false});
        sizes.push_back({1000000, "mixed_1m", 2, true});
    }

    std::string pattern = (std::filesystem::temp_directory_path() / "kw_bench_dxf_save_XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 2;
    }
    const std::filesystem::path directory(pattern);
    int failures = 0;
    for (const Size& size : sizes) {
        const std::string source = (directory / (std::string("cam_") + size.label + ".dxf")).string();
        const std::string target = (directory / (std::string("saved_") + size.label + ".dxf")).string();
        const kwbench::CamDrawing drawing = size.mixed ? kwbench::WriteMixedDrawing(source, size.entities)
                                                       : kwbench::WriteCamDrawing(source, size.entities);
        std::fprintf(stderr, "dxf_save: %s: %zu entities, %llu bytes\n", size.label, drawing.counts.Total(),
                     static_cast<unsigned long long>(drawing.bytes));
        Measurement best;
        for (int run = 0; run < size.runs; ++run) {
            Measurement measurement = MeasureInChild(source, target);
            if (!measurement.ok) {
                best = {};
                break;
            }
            double peak = best.ok ? std::max(best.savePeakBytes, measurement.savePeakBytes) : 0;
            if (!best.ok || measurement.saveSeconds < best.saveSeconds)
                best = measurement;
            best.savePeakBytes = std::max(peak, best.savePeakBytes);
        }
        std::filesystem::remove(source);
        std::filesystem::remove(target);
        if (!best.ok) {
            std::fprintf(stderr, "dxf_save: %s: a save failed\n", size.label);
            ++failures;
            continue;
        }
        const std::string name = std::string("dxf_save_") + size.label;
        Figure(name + "_vs_open", best.saveSeconds / best.openSeconds, "x");
        Figure(name + "_time", best.saveSeconds, "s");
        Figure(name + "_open_time", best.openSeconds, "s");
        Figure(name + "_per_entity", 1e9 * best.saveSeconds / static_cast<double>(size.entities), "ns");
        Figure(name + "_file", best.savedBytes / 1e6, "MB");
        Figure(name + "_extra_peak", best.savePeakBytes / 1e6, "MB");
    }
    std::filesystem::remove_all(directory);
    return failures == 0 ? 0 : 1;
}
