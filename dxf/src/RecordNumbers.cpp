// Numbers kept in a record as their value or digits: which texts qualify, and their texts back.
#include "RecordNumbers.h"

#include "KwDxf.h"
#include "Records.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

namespace kw::dxf::record {

namespace {

constexpr int kMostFixedDecimals = 0xff - kNumberFixed;
constexpr std::size_t kShortestNumberText = sizeof(double) + 1;
// Every formatted text fits one scratch entry; longer texts are never kept as numbers.
constexpr std::size_t kLongestNumberText = 31;

bool IsDigit(char c) {
    return static_cast<unsigned char>(c - '0') <= 9;
}

// The eight characters at text as one word, the first in the lowest byte.
std::uint64_t LoadWord(const char* text) {
    std::uint64_t word;
    std::memcpy(&word, text, sizeof word);
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    return word;
}

// Per byte of word: nonzero where the character is no digit.
std::uint64_t NonDigitBytes(std::uint64_t word) {
    // A digit is 0x30..0x39: its high nibble is 3, and adding 6 to its low nibble keeps that below 16.
    const std::uint64_t offset = word ^ 0x3030303030303030;
    return (offset & 0xf0f0f0f0f0f0f0f0) |
           (((offset & 0x0f0f0f0f0f0f0f0f) + 0x0606060606060606) & 0xf0f0f0f0f0f0f0f0);
}

// The number of a word of eight digit characters (the first character is the highest digit).
std::uint64_t DigitsValue(std::uint64_t word) {
    word -= 0x3030303030303030;
    // Pairs of digits, then groups of four, then all eight.
    word = word * 10 + (word >> 8);
    return (((word & 0x000000ff000000ff) * (100 + (1000000ull << 32))) +
            (((word >> 16) & 0x000000ff000000ff) * (1 + (10000ull << 32)))) >>
           32;
}

// The number of the eight characters at text when all are digits: the decimals of a coordinate
// are read eight at a time, with the digits checked and combined as one 64-bit word.
bool EightDigits(const char* text, std::uint64_t& value) {
    const std::uint64_t word = LoadWord(text);
    if (NonDigitBytes(word) != 0)
        return false;
    value = DigitsValue(word);
    return true;
}

// The count of leading digits of the eight characters at text (8 when all are), and their number.
int LeadingDigits(const char* text, std::uint64_t& value) {
    const std::uint64_t word = LoadWord(text);
    const std::uint64_t others = NonDigitBytes(word);
    if (others == 0) {
        value = DigitsValue(word);
        return 8;
    }
    const int count = std::countr_zero(others) / 8;
    if (count == 0)
        return 0;
    // The digits moved to the last places, with zeros before them.
    const int shift = 8 * (8 - count);
    value = DigitsValue((word << shift) | (0x3030303030303030 >> (64 - shift)));
    return count;
}

// The number of the last count (1 to 7) characters before end when all are digits; at least eight
// characters lie before end.
bool TrailingDigits(const char* end, int count, std::uint64_t& value) {
    const std::uint64_t word = LoadWord(end - 8);
    const std::uint64_t before = (std::uint64_t{1} << (8 * (8 - count))) - 1;
    if ((NonDigitBytes(word) & ~before) != 0)
        return false;
    value = DigitsValue((word & ~before) | (0x3030303030303030 & before));
    return true;
}

constexpr std::size_t kMostScaledDecimals = 27; // 5^27 fits 64 bits, so the products below fit 128

// |value| times ten to the decimals, rounded half to even as the formatter rounds, exactly: false
// when it does not fit 64 bits (or value is no finite number).
bool ScaledValue(double value, std::size_t decimals, std::uint64_t& scaled) {
    if (!std::isfinite(value) || decimals > kMostScaledDecimals)
        return false;
    // value = mantissa * 2^exponent exactly.
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    int exponent = -1074;
    if (biased != 0) {
        mantissa |= std::uint64_t{1} << 52;
        exponent = biased - 1075;
    }
    static constexpr auto kPowersOfFive = [] {
        std::array<std::uint64_t, kMostScaledDecimals + 1> powers{};
        powers[0] = 1;
        for (std::size_t i = 1; i < powers.size(); ++i)
            powers[i] = powers[i - 1] * 5;
        return powers;
    }();
    // value * 10^decimals = mantissa * 5^decimals * 2^(exponent + decimals).
    const unsigned __int128 product = static_cast<unsigned __int128>(mantissa) * kPowersOfFive[decimals];
    const int shift = exponent + static_cast<int>(decimals);
    unsigned __int128 result;
    if (shift >= 0) {
        if (shift >= 64 || (product >> (64 - shift)) != 0)
            return false;
        result = product << shift;
    } else {
        const int right = -shift;
        if (right >= 127)
            return false;
        result = product >> right;
        const unsigned __int128 rest = product & ((static_cast<unsigned __int128>(1) << right) - 1);
        const unsigned __int128 half = static_cast<unsigned __int128>(1) << (right - 1);
        if (rest > half || (rest == half && (result & 1) != 0))
            ++result;
    }
    if (result > std::numeric_limits<std::uint64_t>::max())
        return false;
    scaled = static_cast<std::uint64_t>(result);
    return true;
}

// The fixed-notation text of digits with that many decimals, as std::to_chars writes it: no
// leading zeros but one before the point. out holds at least 64 bytes; the length.
std::size_t WriteDecimal(bool negative, std::uint64_t digits, std::size_t decimals, char* out) {
    char written[24];
    char* end = std::to_chars(written, written + sizeof written, digits).ptr;
    const std::size_t writtenCount = static_cast<std::size_t>(end - written);
    std::size_t length = 0;
    if (negative)
        out[length++] = '-';
    const std::size_t count = std::max(writtenCount, decimals + 1);
    for (std::size_t i = 0; i < count; ++i) {
        if (decimals > 0 && i == count - decimals)
            out[length++] = '.';
        out[length++] = i < count - writtenCount ? '0' : written[i - (count - writtenCount)];
    }
    return length;
}

// The text of value by its tag, into out (at least 64 bytes); its length.
std::size_t FormatNumber(double value, unsigned char tag, char* out) {
    constexpr std::size_t kRoom = 64;
    char* end;
    if (tag >= kNumberFixed) {
        const std::size_t decimals = tag - kNumberFixed;
        // The same digits as the formatter's, without its general machinery.
        std::uint64_t scaled;
        if (ScaledValue(value, decimals, scaled))
            return WriteDecimal(std::signbit(value), scaled, decimals, out);
        end = std::to_chars(out, out + kRoom, value, std::chars_format::fixed, decimals).ptr;
    } else
        end = std::to_chars(out, out + kRoom, value).ptr;
    std::size_t length = static_cast<std::size_t>(end - out);
    if (tag == kNumberShortestPoint) {
        out[length++] = '.';
        out[length++] = '0';
    }
    return length;
}

// Text in the form std::to_chars writes in fixed notation: an optional "-", digits without
// leading zeros (one "0" before the point of a fraction), and a point with at least one decimal
// unless there are none; at most 19 digits and kMostScaledDecimals decimals. Its digits as one
// integer, its decimals and its sign.
struct FixedText {
    std::uint64_t digits = 0;
    std::size_t decimals = 0;
    bool negative = false;
};

bool ReadFixedText(std::string_view text, FixedText& fixed) {
    constexpr std::size_t kMostDigits = 19; // what a 64-bit integer holds
    const char* at = text.data();
    const char* end = at + text.size();
    fixed.negative = *at == '-';
    if (fixed.negative)
        ++at;
    // Digits past the nineteenth overflow the integer; such texts are refused below.
    std::uint64_t digits = 0;
    const char* integerStart = at;
    // The whole part of a coordinate has fewer than eight digits: they are found and read in one
    // word, and the loop only meets the character after them.
    if (end - at >= 8)
        at += LeadingDigits(at, digits);
    for (; at < end && IsDigit(*at); ++at)
        digits = digits * 10 + static_cast<std::uint64_t>(*at - '0');
    const std::size_t integerLength = static_cast<std::size_t>(at - integerStart);
    if (integerLength == 0 || (integerLength > 1 && *integerStart == '0'))
        return false;
    std::size_t decimals = 0;
    if (at < end) {
        if (*at != '.')
            return false;
        const char* fractionStart = ++at;
        std::uint64_t eight;
        while (end - at >= 8 && EightDigits(at, eight)) {
            digits = digits * 100000000 + eight;
            at += 8;
        }
        // The last decimals, fewer than eight, from the word that ends with them.
        static constexpr std::uint64_t kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
        const auto rest = static_cast<int>(end - at);
        if (rest > 0 && rest < 8 && end - text.data() >= 8 && TrailingDigits(end, rest, eight)) {
            digits = digits * kPowersOfTen[rest] + eight;
            at = end;
        }
        for (; at < end && IsDigit(*at); ++at)
            digits = digits * 10 + static_cast<std::uint64_t>(*at - '0');
        decimals = static_cast<std::size_t>(at - fractionStart);
        if (at != end || decimals == 0 || decimals > kMostScaledDecimals)
            return false;
    }
    if (integerLength + decimals > kMostDigits)
        return false;
    fixed.digits = digits;
    fixed.decimals = decimals;
    return true;
}

// A divisor shifted up to its highest bit and its reciprocal below 2^128, for the division of a
// 128-bit number by multiplication (Moeller and Granlund's division by an invariant integer): a
// hardware division takes tens of cycles here, and every long coordinate needs one.
struct Reciprocal {
    std::uint64_t divisor = 0; // shifted so that its highest bit is set
    int shift = 0;
    std::uint64_t inverse = 0; // (2^128 - 1) / divisor - 2^64
};

constexpr Reciprocal MakeReciprocal(std::uint64_t divisor) {
    Reciprocal reciprocal;
    reciprocal.shift = std::countl_zero(divisor);
    reciprocal.divisor = divisor << reciprocal.shift;
    const unsigned __int128 all = ~static_cast<unsigned __int128>(0);
    reciprocal.inverse =
        static_cast<std::uint64_t>(all / reciprocal.divisor - (static_cast<unsigned __int128>(1) << 64));
    return reciprocal;
}

// (high * 2^64 + low) / divisor and its remainder, for high below the divisor.
void DivideByReciprocal(std::uint64_t high, std::uint64_t low, const Reciprocal& reciprocal,
                        std::uint64_t& quotient, std::uint64_t& remainder) {
    const int shift = reciprocal.shift;
    const std::uint64_t upper = shift == 0 ? high : (high << shift) | (low >> (64 - shift));
    const std::uint64_t lower = low << shift;
    // The estimate is the true quotient or one below or above it; the remainder tells which.
    const unsigned __int128 estimate = static_cast<unsigned __int128>(reciprocal.inverse) * upper +
                                       ((static_cast<unsigned __int128>(upper) << 64) | lower);
    std::uint64_t guess = static_cast<std::uint64_t>(estimate >> 64) + 1;
    const auto fraction = static_cast<std::uint64_t>(estimate);
    std::uint64_t rest = lower - guess * reciprocal.divisor;
    if (rest > fraction) {
        --guess;
        rest += reciprocal.divisor;
    }
    if (rest >= reciprocal.divisor) {
        ++guess;
        rest -= reciprocal.divisor;
    }
    quotient = guess;
    remainder = rest >> shift;
}

// digits / 10^decimals rounded once to the nearest double (ties to even), as reading the text
// gives: the quotient is taken in integers with at least 63 significant bits, and the remainder
// and the bits below the double's 53 decide the rounding. digits is above 2^53 and decimals from 1
// to 19, so the quotient is a normal double well inside the range.
// givesDigitsBack: whether the value times ten to the decimals, rounded half to even as the
// formatter rounds, is digits again, so that the text is the formatter's.
double RoundedQuotient(std::uint64_t digits, std::size_t decimals, bool& givesDigitsBack) {
    static constexpr auto kPowersOfTen = [] {
        std::array<std::uint64_t, 20> powers{};
        powers[0] = 1;
        for (std::size_t i = 1; i < powers.size(); ++i)
            powers[i] = powers[i - 1] * 10;
        return powers;
    }();
    // The dividend is shifted to one bit less than the divisor's length above 64 bits, so the
    // quotient has 63 or 64 bits: one 128-by-64-bit division, and 10 or 11 bits below the double's.
    const std::uint64_t divisor = kPowersOfTen[decimals];
    const int shift = (64 - std::countl_zero(divisor)) + std::countl_zero(digits) - 1;
    const unsigned __int128 dividend = static_cast<unsigned __int128>(digits) << shift;
    unsigned __int128 quotient;
    unsigned __int128 remainder;
    const auto dividendHigh = static_cast<std::uint64_t>(dividend >> 64);
    if (dividendHigh < divisor) {
        static constexpr auto kReciprocals = [] {
            std::array<Reciprocal, 20> reciprocals{};
            for (std::size_t i = 1; i < reciprocals.size(); ++i)
                reciprocals[i] = MakeReciprocal(kPowersOfTen[i]);
            return reciprocals;
        }();
        std::uint64_t quotientWord;
        std::uint64_t remainderWord;
        DivideByReciprocal(dividendHigh, static_cast<std::uint64_t>(dividend), kReciprocals[decimals],
                           quotientWord, remainderWord);
        quotient = quotientWord;
        remainder = remainderWord;
    } else {
        quotient = dividend / divisor;
        remainder = dividend % divisor;
    }
    const bool inexact = remainder != 0;
    const auto high = static_cast<std::uint64_t>(quotient >> 64);
    const int bits = high != 0 ? 128 - std::countl_zero(high)
                               : 64 - std::countl_zero(static_cast<std::uint64_t>(quotient));
    int dropped = bits - 53;
    auto mantissa = static_cast<std::uint64_t>(quotient >> dropped);
    const unsigned __int128 rest = quotient & ((static_cast<unsigned __int128>(1) << dropped) - 1);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (dropped - 1);
    if (rest > half || (rest == half && (inexact || (mantissa & 1) != 0)))
        ++mantissa;
    if (mantissa == (std::uint64_t{1} << 53)) {
        mantissa >>= 1;
        ++dropped;
    }
    // value * 10^decimals - digits is error / 2^shift, where error is (mantissa * 2^dropped -
    // quotient) * divisor - remainder, below 2^76 in magnitude.
    const __int128 difference = static_cast<__int128>(static_cast<unsigned __int128>(mantissa) << dropped) -
                                static_cast<__int128>(quotient);
    const __int128 error = difference * static_cast<__int128>(divisor) - static_cast<__int128>(remainder);
    const auto magnitude = static_cast<unsigned __int128>(error < 0 ? -error : error);
    const unsigned __int128 halfUnit = static_cast<unsigned __int128>(1) << (shift - 1);
    givesDigitsBack = magnitude < halfUnit || (magnitude == halfUnit && (digits & 1) == 0);
    // mantissa * 2^(dropped - shift) with 53 significant bits is a normal double: its bits are
    // put together directly.
    const std::uint64_t exponent = static_cast<std::uint64_t>(dropped - shift + 52 + 1023);
    const std::uint64_t bitsOfValue = (exponent << 52) | (mantissa & ((std::uint64_t{1} << 52) - 1));
    double value;
    std::memcpy(&value, &bitsOfValue, sizeof value);
    return value;
}

// The number of a fixed text as reading it gives: by one division where digits and ten to the
// decimals are both exact doubles, else by integer division.
// givesDigitsBack is set when that division tells the text is the formatter's (else it is unknown).
bool ExactFixedValue(const FixedText& fixed, double& value, bool& givesDigitsBack) {
    static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (fixed.digits <= (std::uint64_t{1} << 53) && fixed.decimals < std::size(kPowersOfTen)) {
        value = static_cast<double>(fixed.digits) / kPowersOfTen[fixed.decimals];
        // The division errs by at most 2^-53 of the value; times ten to the decimals that is below
        // one half while the digits are below 2^52, so the value rounds back to the digits.
        givesDigitsBack = fixed.digits < (std::uint64_t{1} << 52);
    } else if (fixed.decimals >= 1 && fixed.decimals <= 19)
        value = RoundedQuotient(fixed.digits, fixed.decimals, givesDigitsBack);
    else
        return false;
    if (fixed.negative)
        value = -value;
    return true;
}

} // namespace

int NumberTag(std::string_view text, double& value) {
    if (text.size() < kShortestNumberText || text.size() > kLongestNumberText)
        return -1;
    if (static_cast<unsigned char>(text[0] - '0') > 9 && text[0] != '-')
        return -1;
    // Most coordinates are written in fixed notation: such a text is what the formatter gives
    // back when the value times ten to its decimals, rounded as the formatter rounds, is its
    // digits, which integer arithmetic tells without formatting.
    FixedText fixed;
    const bool isFixed = ReadFixedText(text, fixed);
    bool givesDigitsBack = false;
    if (!isFixed || !ExactFixedValue(fixed, value, givesDigitsBack))
        value = TextToReal(text);
    std::uint64_t scaled;
    if (isFixed && fixed.decimals <= kMostFixedDecimals &&
        (givesDigitsBack || (ScaledValue(value, fixed.decimals, scaled) && scaled == fixed.digits)))
        return kNumberFixed + static_cast<int>(fixed.decimals);
    char formatted[64];
    std::size_t length = FormatNumber(value, kNumberShortest, formatted);
    std::string_view shortest(formatted, length);
    if (shortest == text)
        return kNumberShortest;
    if (length + 2 == text.size() && text.substr(length) == ".0" && text.substr(0, length) == shortest &&
        shortest.find_first_not_of("-0123456789") == std::string_view::npos)
        return kNumberShortestPoint;
    std::size_t point = text.find('.');
    if (point == std::string_view::npos || text.size() - point - 1 > kMostFixedDecimals)
        return -1;
    unsigned char tag = static_cast<unsigned char>(kNumberFixed + (text.size() - point - 1));
    length = FormatNumber(value, tag, formatted);
    return std::string_view(formatted, length) == text ? tag : -1;
}

namespace {

// The ring of scratch texts kept numbers are formatted into.
char* NextScratchText() {
    constexpr std::size_t kScratchTexts = 512;
    thread_local char scratch[kScratchTexts][64];
    thread_local std::size_t next = 0;
    char* out = scratch[next];
    next = (next + 1) % kScratchTexts;
    return out;
}

} // namespace

std::string_view NumberText(const unsigned char* bytes, unsigned char tag) {
    double value;
    std::memcpy(&value, bytes, sizeof value);
    char* out = NextScratchText();
    return std::string_view(out, FormatNumber(value, tag, out));
}

constexpr std::size_t kMostDecimalDigits = 9;
constexpr int kMostDecimalDecimals = 15;

std::string_view DecimalText(unsigned char tag, const unsigned char* bytes) {
    char* out = NextScratchText();
    return std::string_view(
        out, WriteDecimal((tag & kDecimalNegative) != 0, DecimalDigits(tag, bytes), tag & 0x0f, out));
}

int DecimalTag(std::string_view text, std::uint32_t& digits) {
    // A sign, the digits and a point at most.
    if (text.size() > kMostDecimalDigits + 2)
        return -1;
    std::size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        ++at;
    std::uint64_t value = 0;
    std::size_t digitCount = 0;
    const std::size_t integerStart = at;
    for (; at < text.size() && IsDigit(text[at]) && digitCount <= kMostDecimalDigits; ++at, ++digitCount)
        value = value * 10 + static_cast<std::uint64_t>(text[at] - '0');
    const std::size_t integerLength = at - integerStart;
    if (integerLength == 0 || (integerLength > 1 && text[integerStart] == '0'))
        return -1;
    std::size_t decimals = 0;
    if (at < text.size()) {
        if (text[at] != '.')
            return -1;
        const std::size_t fractionStart = ++at;
        for (; at < text.size() && IsDigit(text[at]) && digitCount <= kMostDecimalDigits; ++at, ++digitCount)
            value = value * 10 + static_cast<std::uint64_t>(text[at] - '0');
        decimals = at - fractionStart;
        if (decimals == 0)
            return -1;
    }
    if (at != text.size() || digitCount > kMostDecimalDigits || decimals > kMostDecimalDecimals)
        return -1;
    digits = static_cast<std::uint32_t>(value);
    int tag = kDecimal + static_cast<int>(decimals) + (negative ? kDecimalNegative : 0);
    if (digits > 0xffff)
        tag += kDecimalWide;
    // Never more bytes than the text.
    return DecimalBytes(static_cast<unsigned char>(tag)) <= text.size() ? tag : -1;
}

} // namespace kw::dxf::record
