#include "quadrel/DisplayText.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <iconv.h>

namespace quadrel {

namespace {

constexpr const char* kUtf8 = "UTF-8";
constexpr const char* kFallback = "CP1252";
constexpr const char* kReplacement = "\xEF\xBF\xBD";

std::string Upper(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

bool IsUnicodeVersion(std::string_view version) {
    // AC1021 (2007) and later keep their texts in UTF-8.
    std::string upper = Upper(version);
    return upper.size() == 6 && upper.rfind("AC", 0) == 0 && upper.substr(2) >= "1021";
}

// Invalid UTF-8 sequences become U+FFFD; valid ones are kept.
std::string ValidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        std::size_t length = byte < 0x80           ? 1
                             : (byte >> 5) == 0x6  ? 2
                             : (byte >> 4) == 0xE  ? 3
                             : (byte >> 3) == 0x1E ? 4
                                                   : 0;
        bool valid = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k)
            valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (valid && length == 2)
            valid = byte >= 0xC2;
        if (valid) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            out += kReplacement;
            ++i;
        }
    }
    return out;
}

} // namespace

std::string CharacterSetOf(std::string_view codePage, std::string_view version) {
    if (IsUnicodeVersion(version))
        return kUtf8;
    std::string upper = Upper(codePage);
    if (upper.rfind("ANSI_", 0) == 0 && upper.size() > 5 &&
        std::all_of(upper.begin() + 5, upper.end(), [](unsigned char c) { return std::isdigit(c); }))
        return "CP" + upper.substr(5);
    if (upper == "UTF-8" || upper == "UTF8")
        return kUtf8;
    return kFallback;
}

std::string TextForDisplay(std::string_view text, std::string_view codePage, std::string_view version) {
    std::string set = CharacterSetOf(codePage, version);
    if (set == kUtf8)
        return ValidUtf8(text);
    iconv_t converter = iconv_open(kUtf8, set.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1))
        converter = iconv_open(kUtf8, kFallback);
    if (converter == reinterpret_cast<iconv_t>(-1))
        return ValidUtf8(text);
    std::string out;
    char buffer[256];
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    while (inLeft > 0) {
        char* outPointer = buffer;
        std::size_t outLeft = sizeof buffer;
        std::size_t result = iconv(converter, &in, &inLeft, &outPointer, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPointer - buffer));
        if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // A byte the character set does not have, or a sequence cut off at the end.
            out += kReplacement;
            ++in;
            --inLeft;
            iconv(converter, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(converter);
    return out;
}

} // namespace quadrel
