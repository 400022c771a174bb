// libFuzzer target: arbitrary bytes as a DXF drawing. Opening must never crash, and whatever was read
// must save as a well-formed file (every line pair has a numeric code, sections are closed, EOF last).
#include "KwDxf.h"
#include "Records.h"

#include "../tests/helpers/SavedStructure.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The input reaches Open as a path; an anonymous memory file avoids touching the disk per run.
std::string InputPath(const std::uint8_t* data, std::size_t size) {
    static int descriptor = ::memfd_create("dxf-fuzz-input", MFD_CLOEXEC);
    if (descriptor < 0 || ::ftruncate(descriptor, 0) != 0)
        std::abort();
    std::size_t written = 0;
    while (written < size) {
        ssize_t result = ::pwrite(descriptor, data + written, size - written, static_cast<off_t>(written));
        if (result <= 0)
            std::abort();
        written += static_cast<std::size_t>(result);
    }
    return "/proc/self/fd/" + std::to_string(descriptor);
}

const std::filesystem::path& SaveDirectory() {
    static const std::filesystem::path directory = [] {
        // Memory-backed when the system has it: every run saves, and a save syncs its file.
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        std::string pattern = (base / "dxf-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        return std::filesystem::path(pattern);
    }();
    // Each fuzzing process has its own directory; it goes when the process ends normally. Registered
    // after the path exists, so that it runs before the path is destroyed.
    static const bool removedAtExit = std::atexit([] {
                                          std::error_code error;
                                          std::filesystem::remove_all(directory, error);
                                      }) == 0;
    (void)removedAtExit;
    return directory;
}

std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string input = InputPath(data, size);
    CKwDxf drawing;
    drawing.Open(input.c_str());

    std::filesystem::path saved = SaveDirectory() / "saved.dxf";
    if (drawing.Save(saved.string().c_str()) != 0)
        std::abort();
    if (!saved_structure::Problem(ReadWhole(saved)).empty())
        std::abort();

    CKwDxf reopened;
    if (reopened.Open(saved.string().c_str()) != 0)
        std::abort();
    return 0;
}
