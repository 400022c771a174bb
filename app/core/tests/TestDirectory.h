// A fresh directory per test below the system's temporary directory, in a directory of the test
// process's own, so that two test runs at the same time (two builds, say) keep out of each other's files.
#pragma once

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace quadrel::testing {

// This process's directory of test directories, removed with everything in it when the process ends.
inline const std::filesystem::path& ProcessDirectory() {
    struct Owned {
        std::filesystem::path path;
        ~Owned() {
            std::error_code error;
            std::filesystem::remove_all(path, error);
        }
    };
    static const Owned owned{std::filesystem::temp_directory_path() /
                             ("quadrel-core-tests-" + std::to_string(::getpid()))};
    return owned.path;
}

inline std::filesystem::path FreshDirectory() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path directory =
        ProcessDirectory() / (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    return directory;
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The lines of a file, without their line ends.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The texts of the log's lines, without their time stamps.
inline std::vector<std::string> LogTexts(const std::filesystem::path& log) {
    std::vector<std::string> texts;
    for (const std::string& line : Lines(ReadFile(log))) {
        auto separator = line.find("] : ");
        texts.push_back(separator == std::string::npos ? line : line.substr(separator + 4));
    }
    return texts;
}

} // namespace quadrel::testing
