// Reading large drawings: CKwDxf::Open followed by a query walk that takes every entity's values
// through GetDataValue, against a baseline that only splits the same file into group pairs and
// converts every numeric value (fgets, atoi, std::from_chars; nothing kept). The CAM drawing and the
// mixed drawing (a third of kinds without queries, groups outside the templates) are read.
//
// Every reading runs in a child process of its own, so that the peak memory of one never hides in
// that of another; the child resets its peak before it starts and reports time and peak back.
//
// Times are the child's processor time, user and system together (getrusage), the same for the
// baseline and for ours: on a machine shared with other work, wall-clock time also counts the time
// the reading waited for a processor. Each figure is the best of several runs taken in turns with
// the baseline. The page faults of the best run and the wall-clock ratio are printed beside it.
//
// The same Open with a progress function like the editor's (two atomic stores and a percentage per
// block) against Open without one: dxf_read_<size>_progress_vs_plain.
//
// Usage: bench_dxf_read [--quick]   (--quick: the 10 000 and 100 000 entity drawings only)
//        bench_dxf_read --write cam|mixed ENTITIES FILE    (writes the drawing read)
//        bench_dxf_read --profile ours|split FILE          (one reading in this process, for a profiler)
#include "BenchReport.h"
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CamDrawing.h"
#include "KwDxf.h"
#include "kw/EntityValues.h"

using bench::Figure;

namespace {

struct Reading {
    bool ok = false;
    // Processor time, user and system.
    double seconds = 0;
    double wallSeconds = 0;
    double pageFaults = 0;
    // Of the processor time: destroying the drawing at the end (ours only).
    double closeSeconds = 0;
    // Resident memory the reading added above what the process held when it started, in bytes.
    double peakBytes = 0;
    double checksum = 0;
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

struct Usage {
    double seconds = 0;
    double pageFaults = 0;
};

Usage ProcessUsage() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + 1e-6 * static_cast<double>(time.tv_usec);
    };
    return {seconds(usage.ru_utime) + seconds(usage.ru_stime),
            static_cast<double>(usage.ru_minflt + usage.ru_majflt)};
}

// Set by OpenAndQuery in the child: the processor time its drawing took to be destroyed.
double closeSecondsOfChild = 0;

// Runs work in a child process and returns its time, added peak memory and checksum.
Reading RunInChild(const std::function<double()>& work) {
    int channel[2];
    if (pipe(channel) != 0)
        return {};
    const pid_t child = fork();
    if (child < 0)
        return {};
    if (child == 0) {
        close(channel[0]);
        // "5" resets the peak resident size to the current one (Linux 4.0 and later).
        if (std::FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
            std::fputs("5", clear);
            std::fclose(clear);
        }
        const long startKilobytes = StatusKilobytes("VmRSS");
        const auto start = std::chrono::steady_clock::now();
        const Usage startUsage = ProcessUsage();
        Reading reading;
        reading.checksum = work();
        const Usage endUsage = ProcessUsage();
        reading.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        reading.seconds = endUsage.seconds - startUsage.seconds;
        reading.pageFaults = endUsage.pageFaults - startUsage.pageFaults;
        reading.closeSeconds = closeSecondsOfChild;
        reading.peakBytes = 1024.0 * static_cast<double>(StatusKilobytes("VmHWM") - startKilobytes);
        reading.ok = true;
        const ssize_t written = write(channel[1], &reading, sizeof reading);
        _exit(written == static_cast<ssize_t>(sizeof reading) ? 0 : 1);
    }
    close(channel[1]);
    Reading reading;
    const ssize_t got = read(channel[0], &reading, sizeof reading);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (got != static_cast<ssize_t>(sizeof reading) || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return reading;
}

// Real-valued and integer-valued group codes of the DXF reference; every other code holds text.
bool IsRealCode(int code) {
    return (code >= 10 && code <= 59) || (code >= 110 && code <= 149) || (code >= 210 && code <= 239) ||
           (code >= 460 && code <= 469) || (code >= 1010 && code <= 1059);
}
bool IsIntegerCode(int code) {
    return (code >= 60 && code <= 79) || (code >= 90 && code <= 99) || (code >= 170 && code <= 179) ||
           (code >= 270 && code <= 289) || (code >= 370 && code <= 389) || (code >= 400 && code <= 409) ||
           (code >= 420 && code <= 429) || (code >= 440 && code <= 459) || (code >= 1060 && code <= 1071);
}

const char* SkipBlanks(const char* text) {
    while (*text == ' ' || *text == '\t')
        ++text;
    return text;
}

// The baseline: pairs split with fgets, codes with atoi, numbers with from_chars.
double SplitAndConvert(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        std::exit(2);
    static char codeLine[4096], valueLine[4096];
    double sum = 0;
    long long integers = 0;
    while (std::fgets(codeLine, sizeof codeLine, file) && std::fgets(valueLine, sizeof valueLine, file)) {
        const int code = std::atoi(codeLine);
        std::size_t length = std::strlen(valueLine);
        while (length > 0 && (valueLine[length - 1] == '\n' || valueLine[length - 1] == '\r'))
            --length;
        const char* begin = SkipBlanks(valueLine);
        const char* end = valueLine + length;
        if (IsRealCode(code)) {
            double value = 0;
            std::from_chars(begin, end, value);
            sum += value;
        } else if (IsIntegerCode(code)) {
            long long value = 0;
            std::from_chars(begin, end, value);
            integers += value;
        }
    }
    std::fclose(file);
    return sum + static_cast<double>(integers);
}

// Ours: Open, then every entity's parameters, colour and values; the drawing is destroyed inside
// the measured time.
double OpenAndQuery(const std::string& path) {
    auto owned = std::make_unique<CKwDxf>();
    CKwDxf& drawing = *owned;
    if (drawing.Open(path.c_str()) != 0)
        std::exit(3);
    kw::ValueBuffers values;
    char text[kw::ValueBuffers::kTextSize] = {};
    char layer[260] = {};
    double sum = 0;
    drawing.SetDataHeadPosition();
    while (drawing.IsDataAvailable()) {
        drawing.SetDataNextPosition();
        unsigned int type = 0, count = 0;
        unsigned long id = 0;
        bool selected = false;
        drawing.GetDataParams(*layer, type, id, count, selected);
        unsigned int first = 0, second = 0;
        unsigned long colour = 0;
        drawing.GetDataLineParams(first, second, colour, text);
        values.Fit(count);
        unsigned int colourNumber = 0;
        kw::QueryValues(drawing, &CKwDxf::GetDataValue, type, &colourNumber, values);
        sum += values.a(0)[0] + static_cast<double>(colour + colourNumber + count);
    }
    const double beforeClose = ProcessUsage().seconds;
    owned.reset();
    closeSecondsOfChild = ProcessUsage().seconds - beforeClose;
    return sum;
}

// Open alone, watched or not; the checksum is the entity count.
double OpenOnly(const std::string& path, bool watched) {
    CKwDxf drawing;
    std::atomic<std::uint64_t> done{0}, total{0};
    std::uint64_t shown = ~std::uint64_t{0};
    if (watched)
        drawing.SetProgress([&](std::uint64_t bytes, std::uint64_t size) {
            done = bytes;
            total = size;
            const std::uint64_t percent = size != 0 ? bytes * 100 / size : bytes >> 20;
            if (percent != shown)
                shown = percent;
            return true;
        });
    if (drawing.Open(path.c_str()) != 0)
        std::exit(3);
    return drawing.GetDataCount() + static_cast<double>(shown != 100);
}

// Keeps the faster of two readings of the same work, and the larger of their peaks.
void KeepBest(Reading& best, const Reading& reading) {
    if (!reading.ok) {
        best.ok = false;
        return;
    }
    const double peak = std::max(best.peakBytes, reading.peakBytes);
    const double wall =
        best.wallSeconds == 0 ? reading.wallSeconds : std::min(best.wallSeconds, reading.wallSeconds);
    if (best.seconds == 0 || reading.seconds < best.seconds)
        best = reading;
    best.peakBytes = peak;
    best.wallSeconds = wall;
}

// The best of several runs of the baseline and of ours, taken in turns: on a shared machine the
// speed drifts over seconds, and alternating lets both readings meet the same conditions.
void BestInTurns(int runs, const std::string& path, Reading& split, Reading& ours) {
    split = ours = Reading{};
    split.ok = ours.ok = true;
    for (int run = 0; run < runs && split.ok && ours.ok; ++run) {
        KeepBest(split, RunInChild([&] { return SplitAndConvert(path); }));
        KeepBest(ours, RunInChild([&] { return OpenAndQuery(path); }));
    }
}

// --profile: one reading in this process.
int Profile(const std::string& side, const std::string& path) {
    const Usage start = ProcessUsage();
    const double checksum = side == "split" ? SplitAndConvert(path) : OpenAndQuery(path);
    const Usage end = ProcessUsage();
    std::fprintf(stderr,
                 "dxf_read --profile %s: %.3f s processor time (%.3f s of it closing), %.0f page faults, "
                 "checksum %.17g\n",
                 side.c_str(), end.seconds - start.seconds, closeSecondsOfChild,
                 end.pageFaults - start.pageFaults, checksum);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--write") == 0) {
        const auto entities = static_cast<std::size_t>(std::atol(argv[3]));
        if (std::strcmp(argv[2], "mixed") == 0)
            kwbench::WriteMixedDrawing(argv[4], entities);
        else
            kwbench::WriteCamDrawing(argv[4], entities);
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "--profile") == 0)
        return Profile(argv[2], argv[3]);
    const bool quick = bench::QuickRun(argc, argv);
    struct Size {
        std::size_t entities;
        const char* label;
        int runs;
        bool mixed; // a third of kinds without queries, groups outside the templates
    };
    std::vector<Size> sizes = {
        {10000, "10k", 9, false}, {100000, "100k", 7, false}, {100000, "mixed_100k", 5, true}};
    if (!quick) {
        sizes.push_back({1000000, "1m", 5, false});
        sizes.push_back({1000000, "mixed_1m", 4, true});
    }

    char directoryTemplate[] = "/tmp/kw_bench_dxf_read_XXXXXX";
    const char* directory = mkdtemp(directoryTemplate);
    if (!directory) {
        std::perror("mkdtemp");
        return 2;
    }
    std::fprintf(stderr, "dxf_read: times are processor time (user + system) per reading, the best of "
                         "several runs taken in turns with the baseline; _wall_vs_split: the same by "
                         "the best wall-clock times\n");
    double nanosecondsPerEntityAt10k = 0;
    int failures = 0;
    for (const Size& size : sizes) {
        const std::string path = std::string(directory) + "/cam_" + size.label + ".dxf";
        const kwbench::CamDrawing drawing = size.mixed ? kwbench::WriteMixedDrawing(path, size.entities)
                                                       : kwbench::WriteCamDrawing(path, size.entities);
        std::fprintf(stderr, "dxf_read: %s: %zu entities, %llu bytes\n", size.label, drawing.counts.Total(),
                     static_cast<unsigned long long>(drawing.bytes));
        Reading split, ours;
        BestInTurns(size.runs, path, split, ours);
        if (!split.ok || !ours.ok) {
            std::filesystem::remove(path);
            std::fprintf(stderr, "dxf_read: %s: a reading failed\n", size.label);
            ++failures;
            continue;
        }
        const std::string name = std::string("dxf_read_") + size.label;
        const double fileBytes = static_cast<double>(drawing.bytes);
        const double entities = static_cast<double>(size.entities);
        const double nanosecondsPerEntity = 1e9 * ours.seconds / entities;
        Figure(name + "_vs_split", ours.seconds / split.seconds, "x");
        Figure(name + "_time", ours.seconds, "s");
        Figure(name + "_split_time", split.seconds, "s");
        Figure(name + "_close_time", ours.closeSeconds, "s");
        Figure(name + "_page_faults", ours.pageFaults, "");
        Figure(name + "_split_page_faults", split.pageFaults, "");
        Figure(name + "_wall_vs_split", ours.wallSeconds / split.wallSeconds, "x");
        Figure(name + "_per_entity", nanosecondsPerEntity, "ns");
        Figure(name + "_file", fileBytes / 1e6, "MB");
        Figure(name + "_peak", ours.peakBytes / 1e6, "MB");
        Figure(name + "_peak_vs_file", ours.peakBytes / fileBytes, "x");
        Figure(name + "_bytes_per_entity", ours.peakBytes / entities, "B");
        Figure(name + "_split_peak", split.peakBytes / 1e6, "MB");
        if (!size.mixed) {
            Reading plain{true}, watched{true};
            // A ratio near 1 drowns in the noise of a shared machine: more turns than the figures above.
            for (int run = 0; run < 3 * size.runs && plain.ok && watched.ok; ++run) {
                KeepBest(plain, RunInChild([&] { return OpenOnly(path, false); }));
                KeepBest(watched, RunInChild([&] { return OpenOnly(path, true); }));
            }
            if (plain.ok && watched.ok)
                Figure(name + "_progress_vs_plain", watched.seconds / plain.seconds, "x");
        }
        if (size.entities == 10000)
            nanosecondsPerEntityAt10k = nanosecondsPerEntity;
        else if (nanosecondsPerEntityAt10k > 0 && !size.mixed)
            Figure(name + "_per_entity_vs_10k", nanosecondsPerEntity / nanosecondsPerEntityAt10k, "x");
        std::filesystem::remove(path);
    }
    std::filesystem::remove_all(directory);
    return failures == 0 ? 0 : 1;
}
