// How the reader turns the blocks of a program into LINE and ARC entities: codes, words, the ending
// rules of a block, coordinate modes and the line rules of the file.
#include "helpers/NcProgram.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

namespace {

using nctest::Entity;
using nctest::ReadEntities;

constexpr double kTolerance = 1e-9;

void ExpectLine(const Entity& entity, double x0, double y0, double x1, double y1) {
    EXPECT_EQ(entity.type, 1u);
    EXPECT_NEAR(entity.a[0], x0, kTolerance);
    EXPECT_NEAR(entity.a[1], y0, kTolerance);
    EXPECT_EQ(entity.a[2], 0.0);
    EXPECT_NEAR(entity.a[3], x1, kTolerance);
    EXPECT_NEAR(entity.a[4], y1, kTolerance);
    EXPECT_EQ(entity.a[5], 0.0);
}

void ExpectArc(const Entity& entity, double centreX, double centreY, double radius, double start,
               double end) {
    EXPECT_EQ(entity.type, 2u);
    EXPECT_NEAR(entity.a[0], centreX, kTolerance);
    EXPECT_NEAR(entity.a[1], centreY, kTolerance);
    EXPECT_EQ(entity.a[2], 0.0);
    EXPECT_NEAR(entity.a[3], start, kTolerance);
    EXPECT_NEAR(entity.a[4], end, kTolerance);
    EXPECT_NEAR(entity.a[6], radius, kTolerance);
}

void ExpectBox(const Entity& entity, double minX, double minY, double maxX, double maxY) {
    EXPECT_NEAR(entity.minX, minX, kTolerance);
    EXPECT_NEAR(entity.minY, minY, kTolerance);
    EXPECT_NEAR(entity.maxX, maxX, kTolerance);
    EXPECT_NEAR(entity.maxY, maxY, kTolerance);
}

TEST(BlockReading, LineThenCounterClockwiseQuarterArc) {
    auto entities = ReadEntities("G90\nG01X10.0Y0.0\nG03X0.0Y10.0I-10.0J0.0\n");
    ASSERT_EQ(entities.size(), 2u);
    ExpectLine(entities[0], 0, 0, 10, 0);
    EXPECT_EQ(entities[0].identifier, 0u);
    ExpectArc(entities[1], 0, 0, 10, 0, 90);
    EXPECT_EQ(entities[1].identifier, 1u);
    EXPECT_FALSE(entities[1].clockwise);
    ExpectBox(entities[1], 0, 0, 10, 10);
}

TEST(BlockReading, IncrementalModeGivesTheSamePath) {
    auto entities = ReadEntities("G91\nG01X10.0\nG03X-10.0Y10.0I-10.0\n");
    ASSERT_EQ(entities.size(), 2u);
    ExpectLine(entities[0], 0, 0, 10, 0);
    ExpectArc(entities[1], 0, 0, 10, 0, 90);
}

TEST(BlockReading, ModeStaysUntilChanged) {
    auto entities = ReadEntities("G91\nG01X1\nG01X1\nG90\nG01X1\nG92\nG01Y4\n");
    ASSERT_EQ(entities.size(), 4u);
    ExpectLine(entities[0], 0, 0, 1, 0);
    ExpectLine(entities[1], 1, 0, 2, 0);
    ExpectLine(entities[2], 2, 0, 1, 0);
    ExpectLine(entities[3], 1, 0, 1, 4); // G9 with anything but 1 is absolute
}

TEST(BlockReading, ClockwiseHalfArcIsStoredCounterClockwise) {
    auto entities = ReadEntities("G02X10.0Y0.0I5.0J0.0\n");
    ASSERT_EQ(entities.size(), 1u);
    ExpectArc(entities[0], 5, 0, 5, 0, 180);
    EXPECT_TRUE(entities[0].clockwise);
    ExpectBox(entities[0], 0, 0, 10, 5);
}

TEST(BlockReading, FullCircleWhenTheEndIsTheStart) {
    for (const char* program : {"G02X0Y0I5J0\n", "G02I5\n", "G03I5\n"}) {
        SCOPED_TRACE(program);
        auto entities = ReadEntities(program);
        ASSERT_EQ(entities.size(), 1u);
        ExpectArc(entities[0], 5, 0, 5, 0, 360);
        ExpectBox(entities[0], 0, -5, 10, 5);
    }
}

TEST(BlockReading, ArcWithoutWordsAddsNothingAndDoesNotMove) {
    auto entities = ReadEntities("G01X3\nG02\nG03 F100\nG01X4\n");
    ASSERT_EQ(entities.size(), 2u);
    ExpectLine(entities[1], 3, 0, 4, 0);
}

TEST(BlockReading, ArcRadiusIsNotCheckedAgainstTheEnd) {
    auto entities = ReadEntities("G02X10Y0I2J0\n");
    ASSERT_EQ(entities.size(), 1u);
    ExpectArc(entities[0], 2, 0, 2, 0, 180);
}

TEST(BlockReading, RapidMovesWithoutEntity) {
    auto entities = ReadEntities("G00X5Y5\nG00\nG01X6\n");
    ASSERT_EQ(entities.size(), 1u);
    ExpectLine(entities[0], 5, 5, 6, 5);
    EXPECT_EQ(entities[0].identifier, 0u); // identifiers count entities, not blocks
}

// Where a block ends: a table of one block after a move to (1, 1), and the line it gives.
struct EndingCase {
    const char* block;
    double endX, endY;
};

class BlockEnding : public ::testing::TestWithParam<EndingCase> {};

TEST_P(BlockEnding, LineEndsWhereTheBlockEnds) {
    auto entities = ReadEntities(std::string("G00X1Y1\n") + GetParam().block + "\nG01X0Y0\n");
    ASSERT_EQ(entities.size(), 2u);
    ExpectLine(entities[0], 1, 1, GetParam().endX, GetParam().endY);
    ExpectLine(entities[1], GetParam().endX, GetParam().endY, 0, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Words, BlockEnding,
    ::testing::Values(EndingCase{"G01X10.0F200Y5", 10, 1},       // F is not a G01 word
                      EndingCase{"G01X10Z-1Y5", 10, 1},          // nor is anything from Z on
                      EndingCase{"G01X10y5", 10, 1},             // lower-case letters end it too
                      EndingCase{"G01X10;Y5", 10, 1},            // a comment
                      EndingCase{"G01X10\rY5", 10, 1},           // a carriage return
                      EndingCase{"G01X10 I5 Y5", 10, 1},         // I is not a G01 word
                      EndingCase{"G01 X 1 0 . 5  Y 2", 10.5, 2}, // blanks are skipped, in numbers too
                      EndingCase{"G01X+4Y-2", 4, -2},            // a plus sign is skipped
                      EndingCase{"G01X5X7", 7, 1},               // a repeated letter replaces the number
                      EndingCase{"G01X3/4Y2", 3, 2},             // the conversion stops at /
                      EndingCase{"G01X1.2.3", 1.2, 1},           // ... and at a second point
                      EndingCase{"G01X-Y2", 0, 2},               // a word without a number reads as 0
                      EndingCase{"G01X(COMMENT)Y2", 0, 1},       // C is not a G01 word
                      EndingCase{"G01X2\xC3\xA9Y2", 2, 1},       // non-ASCII bytes end the block
                      EndingCase{"G017X2", 2, 1},                // digits before a letter belong to no word
                      EndingCase{"G01X12345678901234567890123456789012345", 1234567890123456789012345678901.0,
                                 1})); // 31 characters are kept

TEST(BlockReading, RapidMoveEndsAtFeedAndSkipsOtherLetters) {
    auto entities = ReadEntities("G00X10.0F200Y5\nG01Y1\nG00X10 M3\nG01Y2\n");
    ASSERT_EQ(entities.size(), 2u);
    ExpectLine(entities[0], 10, 0, 10, 1);
    // In G00 the M is skipped and its digits join the X number.
    ExpectLine(entities[1], 103, 1, 103, 2);
}

TEST(BlockReading, OnlyLinesStartingWithCapitalGAreRead) {
    auto entities = ReadEntities("N10G01X5\ng01X5\n G01X5\nX5Y5\n%\nO1000\nM30\nG01X1\n");
    ASSERT_EQ(entities.size(), 1u);
    ExpectLine(entities[0], 0, 0, 1, 0);
}

TEST(BlockReading, CodesAreTheSecondAndThirdCharacters) {
    // "G1 " is code 10 and "G2X" code 20: both are skipped; "G0 X" is code 00.
    auto entities = ReadEntities("G1 X5\nG2X5I1\nG0 X2\nG01X3\nG04X9\nG1\nG\n");
    ASSERT_EQ(entities.size(), 1u);
    ExpectLine(entities[0], 2, 0, 3, 0);
}

TEST(BlockReading, LastLineWithoutNewlineKeepsItsLastCharacter) {
    auto entities = ReadEntities("G01X10\nG01X12.5");
    ASSERT_EQ(entities.size(), 2u);
    ExpectLine(entities[1], 10, 0, 12.5, 0);
}

TEST(BlockReading, CarriageReturnLineEnds) {
    auto entities = ReadEntities("G90\r\nG01X10Y2\r\nG03X0Y12I-10\r\n");
    ASSERT_EQ(entities.size(), 2u);
    ExpectLine(entities[0], 0, 0, 10, 2);
    ExpectArc(entities[1], 0, 2, 10, 0, 90);
}

TEST(BlockReading, LongLineIsCutAndItsRestIsNotReadAsALine) {
    std::string program =
        "G01X1" + std::string(2042, ' ') + "G01X99Y99" + std::string(5000, 'G') + "\nG01X2\n";
    auto entities = ReadEntities(program);
    ASSERT_EQ(entities.size(), 2u);
    ExpectLine(entities[0], 0, 0, 1, 0);
    ExpectLine(entities[1], 1, 0, 2, 0);
}

TEST(BlockReading, WordsWithinTheFirst2047CharactersCount) {
    std::string program = "G01X1" + std::string(2040, ' ') + "Y5\n"; // Y5 ends at character 2047
    auto entities = ReadEntities(program);
    ASSERT_EQ(entities.size(), 1u);
    ExpectLine(entities[0], 0, 0, 1, 5);
}

TEST(BlockReading, ZeroByteEndsTheLine) {
    auto entities = ReadEntities(std::string("G01X1\0Y5\nG01X2\n", 15));
    ASSERT_EQ(entities.size(), 2u);
    ExpectLine(entities[0], 0, 0, 1, 0);
    ExpectLine(entities[1], 1, 0, 2, 0);
}

TEST(ThreePointArc, RightTurnRunsClockwise) {
    auto entities = ReadEntities("G05X5Y5X10Y0\n");
    ASSERT_EQ(entities.size(), 1u);
    ExpectArc(entities[0], 5, 0, 5, 0, 180);
    EXPECT_TRUE(entities[0].clockwise);
    ExpectBox(entities[0], 0, 0, 10, 5);
}

TEST(ThreePointArc, LeftTurnRunsCounterClockwise) {
    auto entities = ReadEntities("G05X5Y-5X10Y0\nG01X11\n");
    ASSERT_EQ(entities.size(), 2u);
    ExpectArc(entities[0], 5, 0, 5, 180, 0);
    EXPECT_FALSE(entities[0].clockwise);
    ExpectBox(entities[0], 0, -5, 10, 0);
    ExpectLine(entities[1], 10, 0, 11, 0);
}

// Chords at 90 and 45 degrees: the path turns right. Comparing chord directions reduced modulo 350
// (with a vertical chord counted as 0) calls this a left turn; the sign of the turn does not.
TEST(ThreePointArc, DirectionFollowsTheTurnAtThePassPoint) {
    auto entities = ReadEntities("G05X0Y10X10Y20\n");
    ASSERT_EQ(entities.size(), 1u);
    EXPECT_TRUE(entities[0].clockwise);
    EXPECT_NEAR(entities[0].a[0], 15, kTolerance);
    EXPECT_NEAR(entities[0].a[1], 5, kTolerance);
    EXPECT_NEAR(entities[0].a[6], std::sqrt(250.0), kTolerance);
    // Stored counter-clockwise from the end to the start, the arc passes the pass point (0, 10).
    double passAngle = std::atan2(5.0, -15.0) * 180.0 / std::numbers::pi;
    double start = entities[0].a[3], end = entities[0].a[4];
    double sweep = std::fmod(end - start + 720.0, 360.0);
    EXPECT_LT(std::fmod(passAngle - start + 720.0, 360.0), sweep);
}

TEST(ThreePointArc, LeftTurnNearTheZeroDirection) {
    // Chords at -15 and -5 degrees turn left by 10 degrees.
    double qx = 10 * std::cos(-15 * std::numbers::pi / 180), qy = 10 * std::sin(-15 * std::numbers::pi / 180);
    double ex = qx + 10 * std::cos(-5 * std::numbers::pi / 180),
           ey = qy + 10 * std::sin(-5 * std::numbers::pi / 180);
    char block[200];
    std::snprintf(block, sizeof block, "G05X%.12fY%.12fX%.12fY%.12f\n", qx, qy, ex, ey);
    auto entities = ReadEntities(block);
    ASSERT_EQ(entities.size(), 1u);
    EXPECT_FALSE(entities[0].clockwise);
}

TEST(ThreePointArc, IncrementalPointsAreRelativeToTheStart) {
    auto entities = ReadEntities("G00X100Y50\nG91\nG05X5Y5X10Y0\nG01X1\n");
    ASSERT_EQ(entities.size(), 2u);
    ExpectArc(entities[0], 105, 50, 5, 0, 180);
    ExpectLine(entities[1], 110, 50, 111, 50);
}

TEST(ThreePointArc, PointsOnALineOrMissingWordsAddNothing) {
    for (const char* block : {"G05X5Y0X10Y0", "G05X5Y5X10", "G05X5Y5Y0", "G05X5Y5", "G05X0Y0X0Y0"}) {
        SCOPED_TRACE(block);
        auto entities = ReadEntities(std::string(block) + "\nG01X1\n");
        ASSERT_EQ(entities.size(), 1u);
        ExpectLine(entities[0], 0, 0, 1, 0); // nothing moved
    }
}

TEST(ThreePointArc, ThirdLetterReplacesTheSecondWord) {
    auto entities = ReadEntities("G05X5Y5X99Y0X10\n");
    ASSERT_EQ(entities.size(), 1u);
    ExpectArc(entities[0], 5, 0, 5, 0, 180);
}

TEST(ThreePointArc, NearlyStraightPointsGiveNoEndlessArc) {
    auto entities = ReadEntities("G05X1000000000000000Y0.000000000000000000001X2000000000000000Y0\nG01X1\n");
    for (const auto& entity : entities)
        for (double value : entity.a)
            EXPECT_TRUE(std::isfinite(value));
}

TEST(Extents, ArcCrossingEveryAxis) {
    // Clockwise from 45 degrees round to 135 degrees the long way: stored from 135 to 45 through 270.
    double s = std::sqrt(0.5) * 10;
    char block[200];
    std::snprintf(block, sizeof block, "G00X%.15fY%.15f\nG02X%.15fY%.15fI%.15fJ%.15f\n", s, s, -s, s, -s, -s);
    auto entities = ReadEntities(block);
    ASSERT_EQ(entities.size(), 1u);
    ExpectBox(entities[0], -10, -10, 10, s);
}

TEST(Extents, ProgramFitCoversEveryEntity) {
    CKwNC nc;
    nctest::OpenText(nc, "G00X-3Y1\nG01X4Y2\nG02X10Y2I3\n");
    double x0, y0, z0, x1, y1, z1;
    nc.GetDrawFit(x0, y0, z0, x1, y1, z1);
    EXPECT_DOUBLE_EQ(x0, -3);
    EXPECT_DOUBLE_EQ(y0, 1);
    EXPECT_EQ(z0, 0.0);
    EXPECT_DOUBLE_EQ(x1, 10);
    EXPECT_DOUBLE_EQ(y1, 5);
    EXPECT_EQ(z1, 1.0);
}

TEST(Extents, ProgramWithoutMotionHasTheResetFit) {
    CKwNC nc;
    nctest::OpenText(nc, "%\nO0001\nG90\nG00\nM30\n");
    EXPECT_EQ(nc.GetDataCount(), 0);
    double x0, y0, z0, x1, y1, z1;
    nc.GetDrawFit(x0, y0, z0, x1, y1, z1);
    EXPECT_EQ(x0, DBL_MAX);
    EXPECT_EQ(y0, DBL_MAX);
    EXPECT_EQ(x1, -DBL_MAX);
    EXPECT_EQ(y1, -DBL_MAX);
}

} // namespace

namespace {

TEST(Fixture, IncrementalProgramWithCrLfAndNoFinalNewline) {
    CKwNC nc;
    nc.Open(KW_TEST_DATA_DIR "/incremental-crlf.txt");
    auto entities = nctest::Walk(nc);
    ASSERT_EQ(entities.size(), 6u);
    ExpectLine(entities[0], 0, 0, 10, 0);
    ExpectArc(entities[1], 0, 0, 10, 0, 90);
    ExpectArc(entities[2], 5, 10, 5, 0, 360); // G02I5: I and J are offsets in either mode
    ExpectLine(entities[3], 0, 10, 1, 10);
    ExpectLine(entities[4], 1, 10, 3, 10); // the block ends at F
    ExpectLine(entities[5], 3, 10, 15.5, 10);
}

} // namespace
