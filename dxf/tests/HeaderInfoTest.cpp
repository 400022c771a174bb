// Header facts as words and the colour table.
#include "helpers/DxfText.h"

#include <gtest/gtest.h>

using namespace dxf_text;

namespace {

struct Facts {
    std::string version, units, measurement, angleDirection;
};

// Uses EXPECT because the ASSERT macros need a function that returns void; after a failed open the
// queries still run. The words are copied into Facts, as the drawing ends with this call.
Facts Read(const Pairs& header) {
    CKwDxf drawing;
    EXPECT_EQ(Open(drawing, Text(Join({Section("HEADER", header), End()}))), 0);
    Facts facts;
    drawing.GetVersion(facts.version);
    drawing.GetUnits(facts.units);
    drawing.GetMeasuerment(facts.measurement);
    drawing.GetAngleDirection(facts.angleDirection);
    return facts;
}

// The file holds an empty ENTITIES section because Open refuses a file with no section at all. A
// missing header is then no error: each query answers "Unknown".
TEST(HeaderInfo, DrawingWithoutHeaderIsUnknownThroughout) {
    CKwDxf drawing;
    ASSERT_EQ(Open(drawing, Text(Join({Section("ENTITIES", {}), End()}))), 0);
    std::string text;
    drawing.GetVersion(text);
    EXPECT_EQ(text, "Unknown");
    drawing.GetUnits(text);
    EXPECT_EQ(text, "Unknown");
    drawing.GetMeasuerment(text);
    EXPECT_EQ(text, "Unknown");
    drawing.GetAngleDirection(text);
    EXPECT_EQ(text, "Unknown");
}

// Three headers: ordinary values, then zeros and the units number 20, then numbers just outside
// those with a word. Units 20 is "Parsecs" and 21 is "Unknown", so a table that is one entry short
// or long shows up here.
TEST(HeaderInfo, WordsForTheHeaderValues) {
    Facts facts = Read({{9, "$ACADVER"},
                        {1, "AC1015"},
                        {9, "$ANGDIR"},
                        {70, "1"},
                        {9, "$INSUNITS"},
                        {70, "4"},
                        {9, "$MEASUREMENT"},
                        {70, "1"}});
    // GetVersion gives the release name, "2000" for AC1015, where DxfVersion gives a number.
    EXPECT_EQ(facts.version, "2000");
    EXPECT_EQ(facts.units, "Milimeters");
    EXPECT_EQ(facts.measurement, "Metric");
    EXPECT_EQ(facts.angleDirection, "Clockwise angles");
    facts = Read({{9, "$ACADVER"},
                  {1, "AC1009"},
                  {9, "$ANGDIR"},
                  {70, "0"},
                  {9, "$INSUNITS"},
                  {70, "20"},
                  {9, "$MEASUREMENT"},
                  {70, "0"}});
    EXPECT_EQ(facts.version, "R12");
    EXPECT_EQ(facts.units, "Parsecs");
    EXPECT_EQ(facts.measurement, "English");
    EXPECT_EQ(facts.angleDirection, "Counterclockwise");
    // The version stays known while the three other values are out of range, so one unknown value
    // does not spoil the answers of the rest.
    facts = Read({{9, "$ACADVER"},
                  {1, "AC1021"},
                  {9, "$ANGDIR"},
                  {70, "2"},
                  {9, "$INSUNITS"},
                  {70, "21"},
                  {9, "$MEASUREMENT"},
                  {70, "-1"}});
    EXPECT_EQ(facts.version, "2007");
    EXPECT_EQ(facts.units, "Unknown");
    EXPECT_EQ(facts.measurement, "Unknown");
    EXPECT_EQ(facts.angleDirection, "Unknown");
}

struct ColorCase {
    int number, red, green, blue;
};

class HeaderInfoColor : public testing::TestWithParam<ColorCase> {};

// No file is opened, since the palette does not depend on a drawing. The outputs start at -1,
// which no expected colour contains, so a component left unwritten fails. Success is 1 here, not 0
// as with Open.
TEST_P(HeaderInfoColor, MatchesThePalette) {
    CKwDxf drawing;
    int red = -1, green = -1, blue = -1;
    EXPECT_EQ(drawing.GetRGBColor(GetParam().number, red, green, blue), 1);
    EXPECT_EQ(red, GetParam().red);
    EXPECT_EQ(green, GetParam().green);
    EXPECT_EQ(blue, GetParam().blue);
}

// Besides samples from the whole table the list holds its edges: 0, 256 and -1 answer white like
// colour 7, and still return 1. Neighbours such as 10 (255, 0, 0) and 11 (255, 127, 127) would
// reveal a table shifted by one.
INSTANTIATE_TEST_SUITE_P(Palette, HeaderInfoColor,
                         testing::Values(ColorCase{0, 255, 255, 255}, ColorCase{1, 255, 0, 0},
                                         ColorCase{5, 0, 0, 255}, ColorCase{7, 255, 255, 255},
                                         ColorCase{8, 128, 128, 128}, ColorCase{9, 192, 192, 192},
                                         ColorCase{10, 255, 0, 0}, ColorCase{11, 255, 127, 127},
                                         ColorCase{17, 127, 63, 63}, ColorCase{21, 255, 159, 127},
                                         ColorCase{35, 153, 114, 76}, ColorCase{69, 66, 76, 38},
                                         ColorCase{164, 0, 38, 153}, ColorCase{210, 255, 0, 255},
                                         ColorCase{250, 51, 51, 51}, ColorCase{255, 255, 255, 255},
                                         ColorCase{256, 255, 255, 255}, ColorCase{-1, 255, 255, 255}));

} // namespace
