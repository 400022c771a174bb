// The outer structure of a saved drawing, checked without any DXF library: only complete lines ending
// in CR LF, grouped in pairs whose first line is a group code; sections opened, named and closed in
// turn; the (0, "EOF") pair last. Header-only so the fuzz target shares it with the tests.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <string>
#include <string_view>

namespace saved_structure {

inline bool NextLine(std::string_view text, std::size_t& position, std::string_view& line) {
    if (position >= text.size())
        return false;
    std::size_t end = text.find("\r\n", position);
    if (end == std::string_view::npos) {
        line = text.substr(position);
        position = text.size();
        return true;
    }
    line = text.substr(position, end - position);
    position = end + 2;
    return true;
}

inline bool IsCodeLine(std::string_view line) {
    std::size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return false;
    if (line[start] == '-')
        ++start;
    if (start >= line.size())
        return false;
    for (std::size_t i = start; i < line.size(); ++i)
        if (line[i] < '0' || line[i] > '9')
            return false;
    return true;
}

// An empty text when the structure holds, else what broke it first.
inline std::string Problem(std::string_view text) {
    if (text.size() < 2 || text.substr(text.size() - 2) != "\r\n")
        return "the last line does not end in CR LF";
    std::size_t position = 0;
    std::string_view code;
    std::string_view value;
    bool inSection = false;
    bool expectName = false;
    bool ended = false;
    std::size_t pair = 0;
    while (NextLine(text, position, code)) {
        ++pair;
        std::string where = " at pair " + std::to_string(pair);
        if (ended)
            return "pairs after EOF" + where;
        if (code.find_first_of("\r\n") != std::string_view::npos || !IsCodeLine(code))
            return "not a code line" + where + ": " + std::string(code);
        if (!NextLine(text, position, value))
            return "a code line without its value" + where;
        if (value.find_first_of("\r\n") != std::string_view::npos)
            return "a line break inside a value" + where;
        int number = std::atoi(std::string(code).c_str());
        if (expectName) {
            if (number != 2)
                return "a section without its name" + where;
            expectName = false;
            continue;
        }
        if (number != 0)
            continue;
        if (value == "SECTION") {
            if (inSection)
                return "a section opened inside a section" + where;
            inSection = expectName = true;
        } else if (value == "ENDSEC") {
            if (!inSection)
                return "ENDSEC outside a section" + where;
            inSection = false;
        } else if (value == "EOF") {
            if (inSection)
                return "EOF inside a section" + where;
            ended = true;
        }
    }
    if (!ended)
        return "no EOF";
    return {};
}

} // namespace saved_structure
