#include "NcStandardBlock.h"

#include "NcStandardExpression.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace kw::nc {

namespace {

// Characters of a line kept for reading; the reader never passes more.
constexpr std::size_t kTextLength = 2048;

bool IsLetter(char c) {
    return c >= 'A' && c <= 'Z';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

char UpperCase(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The line without blanks, tabs and comments, in upper case: blanks are allowed inside and between
// words, "(...)" is a comment (one that is not closed runs to the line end) and ';' starts a comment
// to the line end.
std::size_t CleanText(std::string_view line, char (&text)[kTextLength]) {
    std::size_t length = 0;
    bool inComment = false;
    for (char c : line) {
        if (inComment) {
            inComment = c != ')';
            continue;
        }
        if (c == '(') {
            inComment = true;
            continue;
        }
        if (c == ';' || c == '\0')
            break;
        if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v')
            continue;
        if (length == kTextLength)
            break;
        text[length++] = UpperCase(c);
    }
    return length;
}

// Skips a bracketed expression starting at text[i] == '[' and returns the index after it.
std::size_t SkipExpression(std::string_view text, std::size_t i) {
    int depth = 0;
    for (; i < text.size(); ++i) {
        if (text[i] == '[')
            ++depth;
        else if (text[i] == ']' && --depth == 0)
            return i + 1;
    }
    return i;
}

// Skips a parameter reference ("#5", "#<name>", "#[expression]", "##2") starting at text[i] == '#'.
std::size_t SkipParameter(std::string_view text, std::size_t i) {
    while (i < text.size() && text[i] == '#')
        ++i;
    if (i >= text.size())
        return i;
    if (text[i] == '<') {
        while (i < text.size() && text[i] != '>')
            ++i;
        return i < text.size() ? i + 1 : i;
    }
    if (text[i] == '[')
        return SkipExpression(text, i);
    while (i < text.size() && (IsDigit(text[i]) || text[i] == '.'))
        ++i;
    return i;
}

// Reads the number at text[i]: an optional sign, digits with at most one decimal point, at least one
// digit. On success value holds it and i is past it. On failure i is past whatever was taken.
bool ReadNumber(std::string_view text, std::size_t& i, double& value) {
    std::size_t begin = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    // from_chars takes a minus but not a plus, and does not depend on the process locale.
    const char* first = text.data() + begin + (text[begin] == '+' ? 1 : 0);
    auto result = std::from_chars(first, text.data() + i, value, std::chars_format::fixed);
    return result.ec == std::errc() && std::isfinite(value) && std::fabs(value) <= kLargestNumber;
}

int CodeInTenths(double value) {
    double tenths = std::round(value * 10.0);
    // No machine has a code beyond the int range; such a number is no code either.
    if (std::fabs(value * 10.0 - tenths) > 1e-6 || tenths < 0.0 ||
        tenths > static_cast<double>(std::numeric_limits<int>::max()))
        return kUnknownCode;
    return static_cast<int>(tenths);
}

} // namespace

bool StandardBlock::HasGCode(int tenths) const {
    for (std::size_t i = 0; i < gCodeCount; ++i)
        if (gCodes[i] == tenths)
            return true;
    return false;
}

StandardBlock ReadStandardBlock(std::string_view line) {
    StandardBlock block;
    char buffer[kTextLength];
    std::string_view text(buffer, CleanText(line, buffer));
    std::size_t i = 0;
    if (i < text.size() && text[i] == '/') // block delete: the block is read all the same
        ++i;
    if (i < text.size() && (text[i] == '%' || text[i] == 'O')) {
        block.ignored = true;
        return block;
    }
    while (i < text.size()) {
        char c = text[i];
        if (c == '#') { // an assignment: the rest of the line sets parameters and moves nothing
            if (i == 0)
                block.ignored = true;
            break;
        }
        if (!IsLetter(c)) {
            ++i;
            continue;
        }
        ++i;
        int letter = c - 'A';
        double value = 0.0;
        if (i < text.size() && text[i] == '#') {
            i = SkipParameter(text, i);
            block.unreadable[letter] = true;
            continue;
        }
        if (i < text.size() && text[i] == '[') {
            std::size_t start = i;
            if (!EvaluateExpression(text, i, value) || std::fabs(value) > kLargestNumber) {
                i = SkipExpression(text, start);
                block.unreadable[letter] = true;
                continue;
            }
        } else if (!ReadNumber(text, i, value)) {
            block.unreadable[letter] = true;
            continue;
        }
        if (c == 'G') {
            if (block.gCodeCount < kMaxGCodes)
                block.gCodes[block.gCodeCount++] = CodeInTenths(value);
            continue;
        }
        if (block.count[letter] == 0)
            block.first[letter] = value;
        block.last[letter] = value;
        if (block.count[letter] < 255)
            ++block.count[letter];
    }
    return block;
}

} // namespace kw::nc
