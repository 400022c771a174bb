/*
 * Pins the program's built-in string table: chosen numbers must give exactly these texts, spaces
 * and line breaks included. No language library is loaded here, since its entries would take the
 * place of the texts compared.
 */
#include "quadrel/Strings.h"

#include <gtest/gtest.h>

namespace {

struct NumberedText {
    unsigned int number;
    const char* text;
};

class StringTableTexts : public testing::TestWithParam<NumberedText> {};

TEST_P(StringTableTexts, NumberGivesItsText) {
    EXPECT_STREQ(quadrel::StringText(GetParam().number), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    TheProgramsOwnTexts, StringTableTexts,
    testing::Values(
        NumberedText{100,
                     "OLE initialization failed.  Make sure that the OLE libraries are the correct version."},
        NumberedText{129,
                     "\nQuadrel\nQuadrel\nQuadrel Files (*.dxf)\n.dxf\nQuadrel.Document\nQuadrel.Document"},
        NumberedText{57345, "Ready"}, NumberedText{59137, "CAP"}, NumberedText{59138, "NUM"},
        NumberedText{59139, "SCRL"}, NumberedText{64000, "Menu Bar"}, NumberedText{64001, "Standard Bar"},
        NumberedText{64002, "Command"}, NumberedText{64003, "Kwik Tools"}, NumberedText{64031, "   Line"},
        NumberedText{64035, "3Points"}, NumberedText{64040, "Command"}, NumberedText{64417, "ERASE"},
        NumberedText{64419, "EXPLODE"}, NumberedText{64452, "OFFSET"}, NumberedText{65020, "Unitless"},
        NumberedText{65024, "MilliMeters"}, NumberedText{65040, "Parsecs"},
        NumberedText{57664, "&About Quadrel..."}, NumberedText{63100, "About Quadrel"},
        NumberedText{63101, "Quadrel Version 0.1(beta)"}),
    [](const testing::TestParamInfo<NumberedText>& info) {
        // GoogleTest wants unique names of letters and digits, so 57345 becomes String57345;
        // listing a number twice would produce a duplicate name.
        return "String" + std::to_string(info.param.number);
    });

TEST(StringTable, UnknownNumberGivesEmptyText) {
    // An unknown number must give an empty string and not a null pointer, which EXPECT_STREQ tells
    // apart.
    EXPECT_STREQ(quadrel::StringText(1), "");
    EXPECT_FALSE(quadrel::HasString(1));
    EXPECT_EQ(quadrel::LoadString(65535), "");
}

TEST(StringTable, UnitNamesAreTwentyOneInHeaderOrder) {
    // Codes 0 to 20 inclusive make the twenty-one names. The loop proves only that each exists;
    // the check of code 18 below notices names that have shifted.
    for (unsigned int code = 0; code <= 20; ++code)
        EXPECT_TRUE(quadrel::HasString(quadrel::strings::kFirstUnitName + code)) << code;
    EXPECT_STREQ(quadrel::StringText(quadrel::strings::kFirstUnitName + 18), "Astronomical Units");
}

} // namespace
