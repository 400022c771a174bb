// Scratch files for tests: a directory of its own below the system's temporary directory, so that two
// test runs at the same time (two builds, say) keep out of each other's files, removed with everything
// in it when its owner goes.
#pragma once

#include <filesystem>
#include <string>

namespace kwtest {

class ScratchDirectory {
public:
    // prefix begins the directory's name; the rest is made unique.
    explicit ScratchDirectory(const std::string& prefix = "kw-test");
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// The test process's own scratch directory, made on first use and removed when the process ends.
const ScratchDirectory& ProcessScratch();

// A fresh, empty directory named after the running test, inside the process's scratch directory.
std::filesystem::path FreshTestDirectory();

// Writes text to a file of the given name in a directory of its own inside the process's scratch
// directory, and returns the file's path.
std::filesystem::path WriteScratchFile(const std::string& text, const std::string& name = "file");

// Whole files, as bytes.
std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& text);

// Where two files' bytes part, with some bytes of each around it ("" when they are the same): a whole
// file in a failure message would be megabytes.
std::string Parting(const std::string& got, const std::string& wanted);

} // namespace kwtest
