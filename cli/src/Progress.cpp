/*
 * Builds the functions that long jobs call to report how far they came, and prints their lines on
 * standard error. The command's name is the shared state: ShowProgress must store it before a job
 * asks for its function, because ProgressReport returns an empty one while the name is empty.
 */
#include "Progress.h"

#include <cstdio>
#include <memory>

namespace cli {

namespace {

// The command whose jobs report; empty when --progress was not given.
std::string& ReportingCommand() {
    static std::string command;
    return command;
}

constexpr double kMegabyte = 1024.0 * 1024.0;
// A file of unknown size (a pipe) reports every this many bytes.
constexpr std::uint64_t kUnsizedStep = std::uint64_t{16} << 20;

} // namespace

void ShowProgress(const std::string& command) {
    ReportingCommand() = command;
}

kw::Progress ProgressReport(const char* job, const char* unit) {
    if (ReportingCommand().empty())
        return {};
    const bool bytes = std::string(unit) == "bytes";
    // The largest value matches no real step, so the first call prints even at step 0. The pointer
    // lets copies of the function share one last step.
    auto shown = std::make_shared<std::uint64_t>(~std::uint64_t{0});
    return [job, unit, bytes, shown](std::uint64_t done, std::uint64_t total) {
        // Integer division gives the tenth reached: with a total of 50, 7 and 9 both give 1 and
        // print once, 10 gives 2 and prints again. Without a total, 40 MiB is step 2.
        const std::uint64_t step = total != 0 ? done * 10 / total : done / kUnsizedStep;
        if (step == *shown)
            return true;
        *shown = step;
        const char* command = ReportingCommand().c_str();
        if (total == 0 && bytes)
            std::fprintf(stderr, "quadrel-cli %s: %s %.1f MB\n", command, job,
                         static_cast<double>(done) / kMegabyte);
        else if (bytes)
            std::fprintf(stderr, "quadrel-cli %s: %s %d%% (%.1f of %.1f MB)\n", command, job,
                         static_cast<int>(done * 100 / total), static_cast<double>(done) / kMegabyte,
                         static_cast<double>(total) / kMegabyte);
        else
            std::fprintf(stderr, "quadrel-cli %s: %s %d%% (%llu of %llu %s)\n", command, job,
                         total != 0 ? static_cast<int>(done * 100 / total) : 100,
                         static_cast<unsigned long long>(done), static_cast<unsigned long long>(total), unit);
        return true;
    };
}

} // namespace cli
