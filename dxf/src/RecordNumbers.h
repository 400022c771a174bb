// Numbers kept in a record as their value or digits instead of their text (Records.cpp): the tags
// that stand in a compact slot's length byte, how many bytes each takes among the texts, and how a
// kept number gives back its value and its exact text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kw::dxf::record {

// Numbers whose text is exactly what a formatter gives back from their value are kept as the
// value (eight bytes) and the formatter's tag instead of the text: most coordinates in a drawing
// are written with the shortest text that reads back exactly, or with a fixed number of decimals.
// Shorter texts stay texts or decimals, as they take no more room than that.
constexpr unsigned char kNumberShortest = 0xe0;      // std::to_chars' shortest round trip
constexpr unsigned char kNumberShortestPoint = 0xe1; // the same with ".0" after a whole number
constexpr unsigned char kNumberFixed = 0xe2;         // fixed, with (tag - kNumberFixed) decimals

// Short numbers in plain decimal notation ("12.5", "-0.25", "1024") are kept as their digits, an
// integer of two or four bytes, and the tag says how many of them are decimals and the sign: the
// text comes back by writing the digits, the value by one division, which rounds exactly as
// reading the text does (both operands are exact, the digits below 2^53 and ten to the decimals
// below 10^22).
constexpr unsigned char kDecimal = 0x80; // + decimals (0..15)
constexpr unsigned char kDecimalNegative = 0x10;
constexpr unsigned char kDecimalWide = 0x20; // four bytes of digits instead of two

constexpr bool IsNumberTag(unsigned char tag) {
    return tag >= kNumberShortest;
}

constexpr bool IsDecimalTag(unsigned char tag) {
    return tag >= kDecimal && tag < kDecimal + 0x40;
}

constexpr std::size_t DecimalBytes(unsigned char tag) {
    return (tag & kDecimalWide) ? sizeof(std::uint32_t) : sizeof(std::uint16_t);
}

inline std::uint32_t DecimalDigits(unsigned char tag, const unsigned char* bytes) {
    if (tag & kDecimalWide) {
        std::uint32_t digits;
        std::memcpy(&digits, bytes, sizeof digits);
        return digits;
    }
    std::uint16_t digits;
    std::memcpy(&digits, bytes, sizeof digits);
    return digits;
}

inline double DecimalValue(unsigned char tag, const unsigned char* bytes) {
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    double value = static_cast<double>(DecimalDigits(tag, bytes)) / kPowersOfTen[tag & 0x0f];
    return (tag & kDecimalNegative) ? -value : value;
}

// The number tag under which text is kept as the double value (set), or -1 when it is not.
int NumberTag(std::string_view text, double& value);
// The decimal tag under which text is kept as its digits (set), or -1.
int DecimalTag(std::string_view text, std::uint32_t& digits);

// The texts of kept numbers, in a per-thread ring of scratch texts: a view stays valid while the
// next 511 numbers are formatted, more than any record holds.
std::string_view NumberText(const unsigned char* bytes, unsigned char tag);
std::string_view DecimalText(unsigned char tag, const unsigned char* bytes);

} // namespace kw::dxf::record
