/*
 * Checks how the bytes of a drawing's texts become UTF-8 for display, given the code page and the
 * version the drawing names. The table takes single texts through the whole conversion, the second
 * test looks at the choice of character set alone, and the last at a long text.
 */
#include "quadrel/DisplayText.h"

#include <gtest/gtest.h>

namespace {

// One text with its expected display. The name becomes part of the test's name, so it must be
// unique and made of letters and digits.
struct DisplayCase {
    const char* name;
    std::string bytes;
    const char* codePage;
    const char* version;
    std::string shown;
};

class DisplayText : public testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayText, BytesOfTheCodePageShowAsUnicode) {
    EXPECT_EQ(quadrel::TextForDisplay(GetParam().bytes, GetParam().codePage, GetParam().version),
              GetParam().shown);
}

// Some literals are split because a \x escape takes in every hex digit that follows: "\xFFb" would
// be one escape, not a byte and a letter. Bytes that cannot be converted show as U+FFFD (EF BF
// BD). An escape that is cut short, has a wrong digit or names a surrogate such as D800 stays as
// it was typed.
INSTANTIATE_TEST_SUITE_P(
    CodePages, DisplayText,
    testing::Values(
        DisplayCase{"Ascii", "0", "ANSI_1252", "AC1015", "0"},
        DisplayCase{"Latin", "Gel\xE4nde", "ANSI_1252", "AC1015", "Gel\xC3\xA4nde"},
        // "도면" (drawing) in the Korean code page.
        DisplayCase{"Korean", "\xB5\xB5\xB8\xE9", "ANSI_949", "AC1018", "\xEB\x8F\x84\xEB\xA9\xB4"},
        DisplayCase{"UnicodeVersionIgnoresTheCodePage", "\xEB\x8F\x84", "ANSI_949", "AC1021", "\xEB\x8F\x84"},
        DisplayCase{"BrokenUtf8IsReplaced",
                    "a\xFF"
                    "b",
                    "ANSI_1252", "AC1024",
                    "a\xEF\xBF\xBD"
                    "b"},
        DisplayCase{"CutKoreanPairIsReplaced", "A\xB5", "ANSI_949", "AC1018", "A\xEF\xBF\xBD"},
        DisplayCase{"UnknownCodePageReadsAsWestern", "\xE9", "DOS_KOREAN_X", "AC1009", "\xC3\xA9"},
        DisplayCase{"ByteWesternLacksIsReplaced", "a\x81", "ANSI_1252", "AC1009", "a\xEF\xBF\xBD"},
        DisplayCase{"DosCodePage", "\x84", "DOS850", "AC1009", "\xC3\xA4"},
        DisplayCase{"MacCodePage", "\x8A", "MAC-ROMAN", "AC1012", "\xC3\xA4"},
        DisplayCase{"EscapedCharacter", "Stra\\U+00DFe \\U+20ac", "ANSI_1252", "AC1015",
                    "Stra\xC3\x9F"
                    "e \xE2\x82\xAC"},
        DisplayCase{"BrokenEscapeStaysText", "\\U+00G1 \\U+D800 \\U+12", "ANSI_1252", "AC1015",
                    "\\U+00G1 \\U+D800 \\U+12"}),
    [](const testing::TestParamInfo<DisplayCase>& info) { return info.param.name; });

TEST(CharacterSet, FromCodePageAndVersion) {
    EXPECT_EQ(quadrel::CharacterSetOf("ANSI_949", "AC1018"), "CP949");
    // The code page is matched without regard to case. From the Unicode versions on it is ignored,
    // and with no code page at all the Western set is used.
    EXPECT_EQ(quadrel::CharacterSetOf("ansi_1252", "AC1009"), "CP1252");
    EXPECT_EQ(quadrel::CharacterSetOf("ANSI_1252", "AC1027"), "UTF-8");
    EXPECT_EQ(quadrel::CharacterSetOf("", ""), "CP1252");
}

TEST(DisplayText, LongTextIsConvertedWhole) {
    std::string bytes(1000, '\xE4');
    std::string shown = quadrel::TextForDisplay(bytes, "ANSI_1252", "AC1015");
    // Each E4 byte turns into two bytes (C3 A4), so 1000 become 2000; a smaller size would mean
    // that the text was cut.
    EXPECT_EQ(shown.size(), 2000u);
}

} // namespace
