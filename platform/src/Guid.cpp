// Textual form of class and interface identifiers.
#include "kw/Com.h"

#include <cctype>
#include <cstdio>

namespace kw {

// Writes the upper-case braced form. It takes 38 characters and a terminating null, so the 40-byte
// buffer holds it whole.
std::string GuidToString(const GUID& guid) {
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", guid.Data1,
                  guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3],
                  guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return text;
}

namespace {

// Gives 0 to 15 for a digit in either case, for example 11 for 'b', and -1 for another character,
// which GuidFromString tests for.
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF, which a signed char may hold.
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<GUID> GuidFromString(const std::string& text) {
    // Positions of the hexadecimal digits in "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
    constexpr std::size_t kLength = 38;
    // Checking the length first keeps the fixed dash positions below within the text.
    if (text.size() != kLength || text.front() != '{' || text.back() != '}')
        return std::nullopt;
    for (std::size_t dash : {9u, 14u, 19u, 24u})
        if (text[dash] != '-')
            return std::nullopt;
    std::uint8_t bytes[16];
    std::size_t byte = 0;
    for (std::size_t i = 1; i + 1 < kLength;) {
        if (text[i] == '-') {
            ++i;
            continue;
        }
        const int high = HexValue(text[i]);
        const int low = HexValue(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes[byte++] = static_cast<std::uint8_t>(high * 16 + low);
        i += 2;
    }
    GUID guid{};
    // The digits are read most significant first whatever the machine's byte order: "12345678"
    // gives the bytes 12 34 56 78 and so 0x12345678.
    guid.Data1 = (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
                 (std::uint32_t{bytes[2]} << 8) | bytes[3];
    guid.Data2 = static_cast<std::uint16_t>((bytes[4] << 8) | bytes[5]);
    guid.Data3 = static_cast<std::uint16_t>((bytes[6] << 8) | bytes[7]);
    for (int i = 0; i < 8; ++i)
        guid.Data4[i] = bytes[8 + i];
    return guid;
}

} // namespace kw
