/*
 * Cuts text to a byte limit and converts numbers to and from text with to_chars and from_chars,
 * which ignore the locale. The parsers skip leading blanks, stop at the first character that does
 * not fit and report no errors.
 */
#include "IniText.h"

#include <charconv>
#include <climits>
#include <cstring>

namespace kw::ini {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

std::string BoundedText(std::string_view text, std::size_t limit) {
    if (text.size() <= limit)
        return std::string(text);
    std::size_t length = limit;
    // text[length] is the first byte dropped; if it continues a character, the cut would split
    // that character. With limit 3, "ab\xC3\xA9" backs off from 3 to 2 and gives "ab".
    while (length > 0 && IsContinuationByte(text[length]))
        --length;
    return std::string(text.substr(0, length));
}

std::string FormatInteger(int value) {
    char buffer[16];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string FormatDouble(double value) {
    char buffer[400]; // the longest double in fixed notation with ten decimals has 321 characters
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 10);
    if (result.ec != std::errc())
        return "0.0000000000";
    return std::string(buffer, result.ptr);
}

int ParseInteger(const char* text) {
    if (text == nullptr)
        return 0;
    while (IsBlank(*text))
        ++text;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    long long value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        // Clamping at each digit keeps long digit strings from overflowing. The cap is one above
        // INT_MAX so that INT_MIN is still reached after negation.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    return static_cast<int>(value < INT_MIN ? INT_MIN : value);
}

double ParseDouble(const char* text) {
    if (text == nullptr)
        return 0.0;
    while (IsBlank(*text))
        ++text;
    // from_chars accepts no leading plus, so one is skipped here. "+-1" keeps its plus and
    // therefore reads as 0.
    if (*text == '+' && text[1] != '-' && text[1] != '+')
        ++text;
    double value = 0.0;
    auto result = std::from_chars(text, text + std::strlen(text), value);
    return result.ec == std::errc() ? value : 0.0;
}

} // namespace kw::ini
