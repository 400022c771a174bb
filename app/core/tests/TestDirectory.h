// Files of the application tests: a fresh directory per test and whole files (the shared test
// support's), the lines of a file and the texts of a log.
#pragma once

#include "kwtest/ScratchDirectory.h"

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace quadrel::testing {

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
    for (const std::string& line : Lines(kwtest::ReadFile(log))) {
        auto separator = line.find("] : ");
        texts.push_back(separator == std::string::npos ? line : line.substr(separator + 4));
    }
    return texts;
}

} // namespace quadrel::testing
