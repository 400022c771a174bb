/*
 * Turns a line of command input into a kind (empty, word, value or relative value) and, for
 * values, up to three coordinates. ParseInput sorts by the leading characters and hands
 * number-like text to ParseCoordinates, which may still refuse it. The commands then go by the
 * stored kind and coordinates.
 */
#include "quadrel/CommandNtt.h"

#include <cctype>
#include <cstdlib>

namespace quadrel {

namespace {

constexpr int kMaximumComponents = 3;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

double ReadComponent(const std::string& characters) {
    // Exactly the collected characters are read; an empty component or a lone sign reads as 0.
    return std::strtod(characters.c_str(), nullptr);
}

} // namespace

// A single number fills both x and y: "5" gives 5, 5, 0, while "1,2" gives 1, 2, 0. On failure x,
// y and z keep their earlier values, because they are assigned after the whole text has passed.
bool ParseCoordinates(const std::string& text, double& x, double& y, double& z) {
    if (text.size() > CCommandNtt::kMaximumInputLength + 1)
        return false;
    std::string components[kMaximumComponents];
    int current = 0;
    bool atComponentStart = true;
    for (char c : text) {
        std::string& component = components[current];
        if (IsDigit(c)) {
            component += c;
        } else if (c == '-') {
            if (!component.empty())
                return false;
            component += c;
        } else if (c == '@') {
            // Marks a relative value; it is only allowed before the component begins.
            if (!atComponentStart || !component.empty())
                return false;
            atComponentStart = false;
            // The mark is not stored, so "@3,4" yields the same numbers as "3,4"; the difference
            // survives only in the kind ParseInput sets.
            continue;
        } else if (c == '.') {
            // A leading point is refused: "0.5" passes, ".5" does not.
            if (component.empty())
                return false;
            component += c;
        } else if (c == ',') {
            if (++current >= kMaximumComponents)
                return false;
            atComponentStart = true;
            continue;
        } else {
            return false;
        }
        atComponentStart = false;
    }
    double first = ReadComponent(components[0]);
    if (current == 0) {
        x = first;
        y = first;
        z = 0;
    } else {
        x = first;
        y = ReadComponent(components[1]);
        z = current == 2 ? ReadComponent(components[2]) : 0;
    }
    return true;
}

bool CCommandNtt::ParseInput(std::string& input, unsigned int& step) {
    pointMode_ = 0;
    noRectangle_ = 0;
    if (input.size() > kMaximumInputLength) {
        inputKind_ = kInputInvalid;
        step = 0;
        stepCopy_ = step;
        return false;
    }
    // Works on the caller's string, which is upper case afterwards. The cast to unsigned char is
    // needed because toupper is undefined for negative values.
    for (char& c : input)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (input.empty()) {
        inputKind_ = kInputEmpty;
    } else if (input[0] >= 'A' && input[0] <= 'Z') {
        inputKind_ = kInputWord;
    } else if (IsDigit(input[0]) || input[0] == '-') {
        inputKind_ = kInputValue;
    } else if (input[0] == '@' && input.size() > 1 && (IsDigit(input[1]) || input[1] == '-')) {
        inputKind_ = kInputRelativeValue;
    } else {
        inputKind_ = kInputInvalid;
        step = 0;
        stepCopy_ = step;
        return false;
    }
    // Text that starts like a number but does not parse, such as "5MM", is passed on as a word and
    // still succeeds, leaving step alone; invalid input instead sets step to 0.
    if ((inputKind_ == kInputValue || inputKind_ == kInputRelativeValue) &&
        !ParseCoordinates(input, x_, y_, z_))
        inputKind_ = kInputWord;
    return true;
}

} // namespace quadrel
