// The words of one NC block: which letters a block kind takes, where a block ends and how the numbers
// are read. Kept apart from CKwNC so the rules can be tested on their own.
#pragma once

#include <cstddef>
#include <string_view>

namespace kw::nc {

// Block codes as the second and third characters of a G line give them.
enum BlockCode : int {
    kRapid = 0,            // G00
    kLinear = 1,           // G01
    kClockwise = 2,        // G02
    kCounterClockwise = 3, // G03
    kThreePoint = 5,       // G05
};

// Word slots; a G05 block fills the second X and Y after the first ones.
enum Word : int { kX = 0, kY, kI, kJ, kSecondX, kSecondY, kWordCount };

struct BlockWords {
    bool present[kWordCount] = {};
    double value[kWordCount] = {};
    bool Has(Word word) const { return present[word]; }
    double Get(Word word) const { return value[word]; }
};

// The characters of a number kept per word; the rest of a longer number is dropped.
constexpr std::size_t kNumberLength = 31;

// The code of a G line from its second and third characters, each counting as its digit value (a
// non-digit or a missing character counts as 0).
int BlockCodeOf(std::string_view line);

// Reads the words of a block of the given code from text (the line from its fourth character on).
BlockWords ReadWords(std::string_view text, int code);

} // namespace kw::nc
