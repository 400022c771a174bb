// Reading of typed inputs: classes and coordinates.
#include "quadrel/CommandNtt.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

// One text with the answer expected for it. The numbers count only when read is true; the rows of
// refused texts carry zeros that the test does not look at.
struct CoordinateCase {
    const char* text;
    bool read;
    double x, y, z;
};

// Printed by its text, so that test names stay the same from run to run.
std::ostream& operator<<(std::ostream& stream, const CoordinateCase& c) {
    return stream << '"' << c.text << '"';
}

class Coordinates : public testing::TestWithParam<CoordinateCase> {};

TEST_P(Coordinates, ReadAsTheRulesSay) {
    const CoordinateCase& c = GetParam();
    // No row expects a 7, so a parse that wrote to its outputs and then refused the text would
    // show up in the else branch.
    double x = 7, y = 7, z = 7;
    EXPECT_EQ(quadrel::ParseCoordinates(c.text, x, y, z), c.read) << c.text;
    if (c.read) {
        EXPECT_DOUBLE_EQ(x, c.x) << c.text;
        EXPECT_DOUBLE_EQ(y, c.y) << c.text;
        EXPECT_DOUBLE_EQ(z, c.z) << c.text;
    } else {
        EXPECT_EQ(x, 7);
        EXPECT_EQ(y, 7);
        EXPECT_EQ(z, 7);
    }
}

// The accepted rows fix how missing numbers are filled in: "5" gives x = y = 5 and z = 0, and
// "3,4" leaves z at 0. An @ before a number is read over, so "@2,@-3" gives 2 and -3. A leading
// point passes only after a sign: "-.5" is read, ".5" is not. A blank after the comma, an exponent
// or a fourth number makes the whole text unreadable.
INSTANTIATE_TEST_SUITE_P(
    Inputs, Coordinates,
    testing::Values(CoordinateCase{"5", true, 5, 5, 0}, CoordinateCase{"3,4", true, 3, 4, 0},
                    CoordinateCase{"1,2,3", true, 1, 2, 3}, CoordinateCase{"-.5", true, -0.5, -0.5, 0},
                    CoordinateCase{"12.25,-3", true, 12.25, -3, 0}, CoordinateCase{"@2,@-3", true, 2, -3, 0},
                    CoordinateCase{".5", false, 0, 0, 0}, CoordinateCase{"1,2,3,4", false, 0, 0, 0},
                    CoordinateCase{"1-2", false, 0, 0, 0}, CoordinateCase{"12,abc", false, 0, 0, 0},
                    CoordinateCase{"1@2", false, 0, 0, 0}, CoordinateCase{"1e3", false, 0, 0, 0},
                    CoordinateCase{"1, 2", false, 0, 0, 0}));

struct KindCase {
    const char* input;
    int kind;
};

std::ostream& operator<<(std::ostream& stream, const KindCase& c) {
    return stream << '"' << c.input << '"';
}

class InputKinds : public testing::TestWithParam<KindCase> {};

// A command whose steps are not of interest: only its reading of the input.
struct Reader : quadrel::CCommandNtt {
    int Step(std::string, unsigned int&, int, quadrel::CommandPrompt&) override { return 0; }
};

TEST_P(InputKinds, ClassifiedByTheFirstCharacters) {
    Reader reader;
    std::string input = GetParam().input;
    // Starts away from 0, so that a step kept by a valid input (4) differs from one reset by an
    // invalid input (0).
    unsigned int step = 4;
    bool valid = reader.ParseInput(input, step);
    EXPECT_EQ(reader.InputKind(), GetParam().kind) << GetParam().input;
    EXPECT_EQ(valid, GetParam().kind != quadrel::kInputInvalid);
    EXPECT_EQ(step, valid ? 4u : 0u);
}

// A leading digit alone does not make a value: "10" is one, but "12,abc" falls back to a word. An
// @ needs a number after it, so "@" and "@x" are invalid. The empty input has its own kind and
// counts as valid, which leaves the step at 4.
INSTANTIATE_TEST_SUITE_P(
    Inputs, InputKinds,
    testing::Values(KindCase{"", quadrel::kInputEmpty}, KindCase{"erase", quadrel::kInputWord},
                    KindCase{"10", quadrel::kInputValue}, KindCase{"-.5", quadrel::kInputValue},
                    KindCase{"@3,4", quadrel::kInputRelativeValue},
                    KindCase{"@-1", quadrel::kInputRelativeValue}, KindCase{"12,abc", quadrel::kInputWord},
                    KindCase{".5", quadrel::kInputInvalid}, KindCase{"@x", quadrel::kInputInvalid},
                    KindCase{"@", quadrel::kInputInvalid}, KindCase{"#1", quadrel::kInputInvalid}));

TEST(ParseInput, UpperCasesInPlaceAndClearsTheClickModes) {
    Reader reader;
    std::string input = "offset";
    unsigned int step = 0;
    EXPECT_TRUE(reader.ParseInput(input, step));
    EXPECT_EQ(input, "OFFSET");
    EXPECT_EQ(reader.PointMode(), 0);
    EXPECT_EQ(reader.NoRectangle(), 0);
}

TEST(ParseInput, AnOverlongInputIsInvalid) {
    Reader reader;
    // A short run of digits would be a value, so here it is the length alone that makes the input
    // invalid and resets the step from 2 to 0.
    std::string input(300, '1');
    unsigned int step = 2;
    EXPECT_FALSE(reader.ParseInput(input, step));
    EXPECT_EQ(step, 0u);
}

} // namespace
