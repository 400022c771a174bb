/*
 * Gives tests files of their own on disk. One directory per process is made on first use, and both
 * the per-test directories and the numbered ones for single files lie inside it, so removing it at
 * exit clears them all. Reading and writing are binary, which keeps bytes unchanged for
 * comparison.
 */
#include "kwtest/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace kwtest {

ScratchDirectory::ScratchDirectory(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so pattern holds the real path afterwards.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a scratch directory " + pattern);
    path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
    // A test may have taken its own rights to the directory away.
    std::error_code ignored;
    // Without owner rights remove_all could not empty the directory; errors are dropped because a
    // destructor should not throw.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
    std::filesystem::remove_all(path_, ignored);
}

const ScratchDirectory& ProcessScratch() {
    static const ScratchDirectory directory("kw-tests");
    return directory;
}

std::filesystem::path FreshTestDirectory() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name =
        info ? std::string(info->test_suite_name()) + "." + info->name() : "outside-a-test";
    std::filesystem::path directory = ProcessScratch() / name;
    // A test repeated in the same process gets the same name, so its earlier files are cleared
    // first.
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    return directory;
}

std::filesystem::path WriteScratchFile(const std::string& text, const std::string& name) {
    static unsigned long serial = 0;
    std::filesystem::path directory = ProcessScratch() / ("file-" + std::to_string(++serial));
    std::filesystem::create_directories(directory);
    std::filesystem::path path = directory / name;
    WriteFile(path, text);
    return path;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string Parting(const std::string& got, const std::string& wanted) {
    if (got == wanted)
        return {};
    std::size_t at = 0;
    while (at < got.size() && at < wanted.size() && got[at] == wanted[at])
        ++at;
    // Start up to 40 bytes before the difference: at 100 gives bytes 60 to 139. As from never
    // exceeds either length, substr cannot throw, even when one text is a prefix of the other.
    const std::size_t from = at < 40 ? 0 : at - 40;
    return "byte " + std::to_string(at) + ": ..." + got.substr(from, 80) + "... instead of ..." +
           wanted.substr(from, 80) + "...";
}

} // namespace kwtest
