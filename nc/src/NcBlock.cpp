#include "NcBlock.h"

#include <charconv>

namespace kw::nc {

namespace {

int DigitValue(char c) {
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

bool IsNumberCharacter(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '/';
}

// The standard decimal conversion of the kept text: the longest leading number, 0 when there is none.
// from_chars does not depend on the process locale, which a toolkit may change.
double ConvertNumber(std::string_view text) {
    double value = 0.0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    return result.ec == std::errc() ? value : 0.0;
}

// The slot a letter selects in a block of this code, or -1 when the block does not use the letter.
int SlotOf(char letter, int code, const bool (&seen)[kWordCount]) {
    switch (letter) {
    case 'X':
        return code == kThreePoint && seen[kX] ? kSecondX : kX;
    case 'Y':
        return code == kThreePoint && seen[kY] ? kSecondY : kY;
    case 'I':
        return code == kClockwise || code == kCounterClockwise ? kI : -1;
    case 'J':
        return code == kClockwise || code == kCounterClockwise ? kJ : -1;
    default:
        return -1;
    }
}

} // namespace

int BlockCodeOf(std::string_view line) {
    char second = line.size() > 1 ? line[1] : '\0';
    char third = line.size() > 2 ? line[2] : '\0';
    return DigitValue(second) * 10 + DigitValue(third);
}

BlockWords ReadWords(std::string_view text, int code) {
    BlockWords words;
    char numbers[kWordCount][kNumberLength];
    std::size_t lengths[kWordCount] = {};
    int slot = -1;
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (c == '\0' || c == '\n' || c == '\r' || c == ';')
            break;
        if (byte >= 'Z') // lower-case letters, the rest of ASCII and every non-ASCII byte
            break;
        if (byte >= 'A') {
            int selected = SlotOf(c, code, words.present);
            if (selected >= 0) {
                slot = selected;
                words.present[slot] = true;
                lengths[slot] = 0; // a repeated letter replaces the earlier number
            } else if (code != kRapid || c == 'F') {
                break;
            }
            continue;
        }
        if (IsNumberCharacter(c) && slot >= 0 && lengths[slot] < kNumberLength)
            numbers[slot][lengths[slot]++] = c;
    }
    for (int i = 0; i < kWordCount; ++i)
        if (words.present[i])
            words.value[i] = ConvertNumber(std::string_view(numbers[i], lengths[i]));
    return words;
}

} // namespace kw::nc
