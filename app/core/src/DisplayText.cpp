/*
 * Turns text stored in a drawing into UTF-8 for display. The drawing's version and code page
 * select a character set; text in another set is converted by iconv, while UTF-8 text is only
 * checked, and "\U+XXXX" escapes are decoded last in either case. Bytes that cannot be converted
 * become U+FFFD instead of failing the whole text. A decoder keeps one iconv handle and its
 * conversion state for all its texts, so it must not be used by two threads at once.
 */
#include "quadrel/DisplayText.h"

#include <KwDxf.h>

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
    // The unsigned char parameter matters: toupper is undefined for the negative values a plain
    // char can have.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

bool IsUnicodeVersion(std::string_view version) {
    // AC1021 (2007) and later keep their texts in UTF-8.
    std::string upper = Upper(version);
    // The fixed length of six leaves four characters, so comparing them as text orders digits like
    // numbers: "AC1015" gives "1015" and false, "AC1032" gives "1032" and true.
    return upper.size() == 6 && upper.rfind("AC", 0) == 0 && upper.substr(2) >= "1021";
}

bool AllDigits(std::string_view text) {
    // Empty text is refused, so a bare "ANSI_" does not turn into the set name "CP".
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Invalid UTF-8 sequences become U+FFFD; valid ones are kept.
std::string ValidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        // The lead byte states the length: 0xE3 shifted by 4 is 0xE, so three bytes. A
        // continuation byte such as 0x80 matches no case and gets 0, which marks it invalid.
        std::size_t length = byte < 0x80           ? 1
                             : (byte >> 5) == 0x6  ? 2
                             : (byte >> 4) == 0xE  ? 3
                             : (byte >> 3) == 0x1E ? 4
                                                   : 0;
        // The length test also guards the loop below, which would otherwise read past the end of a
        // sequence that is cut off.
        bool valid = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k)
            valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        // The lead bytes 0xC0 and 0xC1 could only encode ASCII in two bytes, which UTF-8 forbids.
        if (valid && length == 2)
            valid = byte >= 0xC2;
        if (valid) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            out += kReplacement;
            // Only one byte is skipped, so a good character right after a broken lead survives: E3
            // 41 gives U+FFFD and "A".
            ++i;
        }
    }
    return out;
}

// Covers points up to 0xFFFF, all that four hex digits can name. U+00E9 becomes C3 A9: 0xC0 | 3,
// then 0x80 | 0x29.
void AppendUtf8(std::string& out, unsigned long point) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | point >> 6);
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | point >> 12);
        out += static_cast<char>(0x80 | (point >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

// "\U+XXXX" (four hex digits) as the character it names; a surrogate or a broken escape stays text.
std::string DecodeUnicodeEscapes(std::string text) {
    std::size_t at = text.find("\\U+");
    if (at == std::string::npos)
        return text;
    std::string out(text, 0, at);
    while (at < text.size()) {
        // The bounds test stands before the digit test, so the iterators never pass the end of the
        // text.
        bool escape = text.compare(at, 3, "\\U+") == 0 && at + 7 <= text.size() &&
                      std::all_of(text.begin() + static_cast<std::ptrdiff_t>(at + 3),
                                  text.begin() + static_cast<std::ptrdiff_t>(at + 7),
                                  [](unsigned char c) { return std::isxdigit(c); });
        unsigned long point = escape ? std::stoul(text.substr(at + 3, 4), nullptr, 16) : 0;
        if (escape && (point < 0xD800 || point > 0xDFFF)) {
            AppendUtf8(out, point);
            // Seven characters are the three of "\U+" and the four digits.
            at += 7;
        } else {
            out += text[at++];
        }
    }
    return out;
}

} // namespace

std::string CharacterSetOf(std::string_view codePage, std::string_view version) {
    // The version is asked first, so a recent drawing is read as UTF-8 whatever code page it
    // names.
    if (IsUnicodeVersion(version))
        return kUtf8;
    std::string upper = Upper(codePage);
    std::string_view name = upper;
    // "ANSI_1252" becomes "CP1252", and below "DOS850" becomes "CP850", the spelling passed to
    // iconv_open.
    if (name.rfind("ANSI_", 0) == 0 && AllDigits(name.substr(5)))
        return "CP" + upper.substr(5);
    if (name.rfind("DOS", 0) == 0 && AllDigits(name.substr(3)))
        return "CP" + upper.substr(3);
    if (name == "MAC-ROMAN")
        return "MACINTOSH";
    if (name == "UTF-8" || name == "UTF8")
        return kUtf8;
    return kFallback;
}

struct DrawingTextDecoder::Converter {
    // This is the value iconv_open returns on failure; here it also stands for "no conversion",
    // and the destructor must not close it.
    iconv_t handle = reinterpret_cast<iconv_t>(-1);
    ~Converter() {
        if (handle != reinterpret_cast<iconv_t>(-1))
            iconv_close(handle);
    }
};

DrawingTextDecoder::DrawingTextDecoder(std::string_view codePage, std::string_view version)
    : converter_(std::make_unique<Converter>()) {
    std::string set = CharacterSetOf(codePage, version);
    // Leaving the handle unset makes operator() check the text as UTF-8 instead of converting it.
    if (set == kUtf8)
        return;
    converter_->handle = iconv_open(kUtf8, set.c_str());
    // Tried when iconv does not know the set. If this fails too, texts take the UTF-8 path.
    if (converter_->handle == reinterpret_cast<iconv_t>(-1))
        converter_->handle = iconv_open(kUtf8, kFallback);
}

DrawingTextDecoder::DrawingTextDecoder(const CKwDxf& drawing)
    : DrawingTextDecoder(drawing.HeaderValue("$DWGCODEPAGE"), drawing.HeaderValue("$ACADVER")) {}

DrawingTextDecoder::~DrawingTextDecoder() = default;

std::string DrawingTextDecoder::operator()(std::string_view text) const {
    if (IsAscii(text))
        return DecodeUnicodeEscapes(std::string(text));
    iconv_t converter = converter_->handle;
    if (converter == reinterpret_cast<iconv_t>(-1))
        return DecodeUnicodeEscapes(ValidUtf8(text));
    std::string out;
    char buffer[256];
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    // Each round converts what fits into the buffer. E2BIG only means that it is full, and the
    // next round goes on from where iconv moved in and inLeft.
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
            // Puts the converter back into its initial state, so the skipped byte has no effect on
            // what follows.
            iconv(converter, nullptr, nullptr, nullptr, nullptr);
        }
    }
    // The handle is shared by all calls, so the next text must not start in the state this one
    // left.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    // Escapes are sought only after conversion, because in sets such as CP932 the byte value of a
    // backslash can be the second half of a character.
    return DecodeUnicodeEscapes(std::move(out));
}

// Sets up a converter for this one text; for many texts of one drawing, a DrawingTextDecoder kept
// by the caller avoids that.
std::string TextForDisplay(std::string_view text, std::string_view codePage, std::string_view version) {
    return DrawingTextDecoder(codePage, version)(text);
}

} // namespace quadrel
