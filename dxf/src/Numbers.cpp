// Text to number with the meaning of atof and atoi, on texts that are not terminated.
#include "KwDxf.h"
#include "Records.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace kw::dxf {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view SkipBlanks(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    return text.substr(at);
}

} // namespace

double TextToReal(std::string_view text) {
    // Most values start with a digit; only the others need the blank and sign rules.
    if (text.empty() || static_cast<unsigned char>(text[0] - '0') > 9)
        text = SkipBlanks(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
        // from_chars takes no sign of its own; a second sign is no number.
        if (!text.empty() && (text[0] == '+' || text[0] == '-'))
            return 0.0;
    }
    double value = 0.0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        // atof gives the infinity or zero the range error stands for; tell them apart by the exponent.
        bool tiny = false;
        for (const char* c = text.data(); c != end; ++c)
            if (*c == 'e' || *c == 'E') {
                tiny = c + 1 != end && c[1] == '-';
                break;
            }
        value = tiny ? 0.0 : HUGE_VAL;
    } else if (error != std::errc()) {
        value = 0.0;
    }
    return negative ? -value : value;
}

int TextToInteger(std::string_view text) {
    text = SkipBlanks(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // atoi leaves overflow undefined; the value is held at the int range instead.
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<int>::max())
            value = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

} // namespace kw::dxf
