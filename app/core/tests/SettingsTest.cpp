/*
 * Checks how the option and custom settings managers read a settings file into a record and write
 * a record out as text. The file tests start in a fresh directory, so a Read with no earlier write
 * meets a missing file and has to supply the defaults. The Write tests compare the whole file line
 * by line, which fixes the section name, the key spellings and their order. The last test needs no
 * file and pins the bit layout of a packed colour.
 */
#include "quadrel/Settings.h"
#include "TestDirectory.h"

#include <gtest/gtest.h>

namespace {

using kwtest::FreshTestDirectory;
using kwtest::ReadFile;
using kwtest::WriteFile;
using quadrel::CDataCustomManager;
using quadrel::CDataOptionManager;
using quadrel::CustomData;
using quadrel::OptionData;
using quadrel::testing::Lines;

TEST(OptionSettings, MissingFileGivesTheDefaults) {
    std::string path = (FreshTestDirectory() / "Option.ini").string();
    OptionData data{};
    // 99 is no default of either field, so finding 4 and 1 afterwards proves that Read assigns
    // them even when there is no file.
    data.unitsCode = data.splineShow = 99;
    CDataOptionManager().Read(data, path);
    EXPECT_EQ(data.unitsCode, 4);
    EXPECT_EQ(data.unitless, 0);
    EXPECT_EQ(data.splineTolerance, 50);
    EXPECT_EQ(data.splineLine, 10);
    EXPECT_EQ(data.splineRadius, 500);
    EXPECT_EQ(data.splineMethod, 0);
    EXPECT_EQ(data.splineShow, 1);
}

TEST(OptionSettings, WriteCreatesTheKeysInWriteOrder) {
    std::string path = (FreshTestDirectory() / "Option.ini").string();
    // Fields not set here keep the initial values of OptionData, and these reach the file too,
    // such as 10 for SPLINE_LINE.
    OptionData data;
    data.unitsCode = 1;
    data.splineTolerance = 20;
    CDataOptionManager().Write(data, path);
    std::vector<std::string> expected = {
        "[USER]",         "UNITS_UINTLESS=0",  "UNITS_UINTS=1",   "SPLINE_TOLERANCE=20",
        "SPLINE_LINE=10", "SPLINE_RADIUS=500", "SPLINE_METHOD=0", "SPLINE_SHOW=1",
        "NC_DIALECT=0"};
    EXPECT_EQ(Lines(ReadFile(path)), expected);
    OptionData back{};
    CDataOptionManager().Read(back, path);
    EXPECT_EQ(back.unitsCode, 1);
    EXPECT_EQ(back.splineTolerance, 20);
}

TEST(CustomSettings, MissingFileGivesTheDefaults) {
    std::string path = (FreshTestDirectory() / "Custom.ini").string();
    CustomData data{};
    // Starts at the opposite of the default 1, so a Read that left the field alone would fail
    // below.
    data.kwikToolsShown = 0;
    CDataCustomManager().Read(data, path);
    EXPECT_EQ(data.topColor, CustomData::PackColor(0, 0, 50));
    EXPECT_EQ(data.bottomColor, CustomData::PackColor(0, 75, 25));
    EXPECT_EQ(data.language, 0);
    EXPECT_EQ(data.kwikToolsShown, 1);
    EXPECT_EQ(data.commandBarShown, 1);
    EXPECT_EQ(data.splineBarShown, 1);
    EXPECT_EQ(data.benderBarShown + data.channelBenderBarShown + data.counterBarShown + data.laserBarShown +
                  data.samplerBarShown + data.previewOn,
              0);
}

TEST(CustomSettings, OnlyTopRedGivesRedOnTheTopDefaultsElsewhere) {
    std::filesystem::path path = FreshTestDirectory() / "Custom.ini";
    // One colour key out of six is present. Each missing channel falls back by itself, so the top
    // colour becomes (255, 0, 50): red from the file, green and blue from the default.
    WriteFile(path, "[INTERFACE]\nDISPLAY_TOP_R=255\n");
    CustomData data;
    CDataCustomManager().Read(data, path.string());
    EXPECT_EQ(quadrel::RedOf(data.topColor), 255);
    EXPECT_EQ(quadrel::GreenOf(data.topColor), 0);
    EXPECT_EQ(quadrel::BlueOf(data.topColor), 50);
    EXPECT_EQ(data.bottomColor, CustomData::PackColor(0, 75, 25));
    EXPECT_EQ(data.commandBarShown, 1);
}

TEST(CustomSettings, PureRedTopIsWrittenAsThreeKeysInWriteOrder) {
    std::string path = (FreshTestDirectory() / "Custom.ini").string();
    CustomData data;
    data.topColor = CustomData::PackColor(255, 0, 0);
    data.commandBarShown = 0;
    CDataCustomManager().Write(data, path);
    std::vector<std::string> expected = {"[INTERFACE]",         "DISPLAY_TOP_R=255",  "DISPLAY_TOP_G=0",
                                         "DISPLAY_TOP_B=0",     "DISPLAY_BOTTOM_R=0", "DISPLAY_BOTTOM_G=75",
                                         "DISPLAY_BOTTOM_B=25", "DISPLAY_LANGUAGE=0", "TOOL_PREVIEW=0",
                                         "TOOL_KWIK=1",         "TOOL_COMMAND=0",     "TOOL_SPLINE=1",
                                         "TOOL_BENDER=0",       "TOOL_CBENDER=0",     "TOOL_COUNTER=0",
                                         "TOOL_LASER=0",        "TOOL_SAMPLER=0"};
    EXPECT_EQ(Lines(ReadFile(path)), expected);
}

TEST(CustomSettings, ColourChannelsAreSplitAndJoinedByBits) {
    std::int32_t color = CustomData::PackColor(0x12, 0x34, 0x56);
    // Red takes the low byte, green the next and blue the third: 0x12 + (0x34 << 8) + (0x56 << 16)
    // = 0x563412. Three different values make swapped channels show up.
    EXPECT_EQ(color, 0x563412);
    EXPECT_EQ(quadrel::RedOf(color), 0x12);
    EXPECT_EQ(quadrel::GreenOf(color), 0x34);
    EXPECT_EQ(quadrel::BlueOf(color), 0x56);
}

} // namespace
