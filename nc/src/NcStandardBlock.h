// The words of one block in the standard G-code dialect: comments, blanks, case and line numbers
// removed, every word a letter and a number. Kept apart from the modal state so the rules of a line
// can be tested on their own.
#pragma once

#include <cstddef>
#include <string_view>

namespace kw::nc {

// Numbers beyond this magnitude are read as unreadable words: no machine travels that far, and the
// bound keeps every sum and square of coordinates a finite number.
constexpr double kLargestNumber = 1e9;

// G codes on a line kept per block; a line with more repeats codes or is not a program.
constexpr std::size_t kMaxGCodes = 16;

// A G code in tenths (G1 = 10, G5.2 = 52, G90.1 = 901), so that G5.2 and G17.1 never read as G05
// or G17. A value with a finer fraction gets kUnknownCode.
constexpr int kUnknownCode = -1;

struct StandardBlock {
    // The whole line carries no motion (a program number, a flow-control line, a '%' marker or a
    // parameter assignment).
    bool ignored = false;
    // Per letter A..Z: how often it came with a readable number, the first and the last such number,
    // and whether it came with a value that cannot be read here (a parameter or an expression).
    unsigned char count[26] = {};
    double first[26] = {};
    double last[26] = {};
    bool unreadable[26] = {};
    int gCodes[kMaxGCodes] = {};
    std::size_t gCodeCount = 0;

    bool Has(char letter) const { return count[letter - 'A'] != 0; }
    bool Unreadable(char letter) const { return unreadable[letter - 'A']; }
    // The last number of the letter, 0 when it has none.
    double Get(char letter) const { return last[letter - 'A']; }
    double GetFirst(char letter) const { return first[letter - 'A']; }
    int Count(char letter) const { return count[letter - 'A']; }
    bool HasGCode(int tenths) const;
};

// Reads one line (without its line end) of a program in the standard dialect.
StandardBlock ReadStandardBlock(std::string_view line);

} // namespace kw::nc
