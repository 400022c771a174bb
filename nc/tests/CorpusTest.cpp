// Real programs: every corpus file reads without harm, and programs of the reader's own dialect give
// the entities a hand check of their blocks gives.
#include "helpers/NcProgram.h"

#include "kwtest/CorpusFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>

namespace {

const std::filesystem::path kCorpus = kwtest::CorpusDirectory() / "nc";

std::string CorpusFile(const char* relative) {
    return (kCorpus / relative).string();
}

std::vector<nctest::Entity> ReadCorpusFile(const char* relative) {
    CKwNC nc;
    nc.Open(CorpusFile(relative).c_str());
    return nctest::Walk(nc);
}

TEST(Corpus, EveryProgramReadsWithFiniteValuesInsideTheFit) {
    if (!std::filesystem::is_directory(kCorpus))
        GTEST_SKIP() << "no corpus at " << kCorpus;
    int programs = 0;
    for (const std::filesystem::path& program : kwtest::CorpusPrograms()) {
        SCOPED_TRACE(program.string());
        ++programs;
        CKwNC nc;
        nc.Open(program.c_str());
        nctest::ExpectSoundReading(nc, nctest::Walk(nc));
    }
    EXPECT_GT(programs, 40);
}

// G0 with a blank is code 00, "G2 " is code 20 and is skipped, so the first G02 runs from (-5, 0);
// the radius is taken from I and J as written.
TEST(Corpus, CircleProgramArcsByHand) {
    if (!std::filesystem::is_directory(kCorpus))
        GTEST_SKIP() << "no corpus at " << kCorpus;
    auto entities = ReadCorpusFile("cncjs/circle.nc");
    ASSERT_EQ(entities.size(), 3u);
    struct Expected {
        double centreX, centreY, radius, start, end;
    } expected[3] = {
        {-5, -5, 5, std::atan2(5.0, 10.0) * 180 / std::numbers::pi, 90}, // G02 X5 Y0 I0 J-5 from (-5, 0)
        {0, 0, 5, -90, 0},                                               // G02 X0 Y-5 I-5 J0 from (5, 0)
        {0, 0, 5, 180, -90},                                             // G02 X-5 Y0 I0 J5 from (0, -5)
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entities[i].type, 2u);
        EXPECT_TRUE(entities[i].clockwise);
        EXPECT_NEAR(entities[i].a[0], expected[i].centreX, 1e-12);
        EXPECT_NEAR(entities[i].a[1], expected[i].centreY, 1e-12);
        EXPECT_NEAR(entities[i].a[6], expected[i].radius, 1e-12);
        EXPECT_NEAR(entities[i].a[3], expected[i].start, 1e-12);
        EXPECT_NEAR(entities[i].a[4], expected[i].end, 1e-12);
    }
    // The third arc runs counter-clockwise from 180 to 270 degrees: the lower left quadrant.
    EXPECT_NEAR(entities[2].minX, -5, 1e-12);
    EXPECT_NEAR(entities[2].minY, -5, 1e-12);
    EXPECT_NEAR(entities[2].maxX, 0, 1e-12);
    EXPECT_NEAR(entities[2].maxY, 0, 1e-12);
}

TEST(Corpus, RouterProfileLinesByHand) {
    if (!std::filesystem::is_directory(kCorpus))
        GTEST_SKIP() << "no corpus at " << kCorpus;
    auto entities = ReadCorpusFile("bcnc/sample.gcode");
    // G01 Z lines end at Z and add nothing; every G01 with X or Y adds a line.
    ASSERT_EQ(entities.size(), 393u);
    EXPECT_EQ(entities[0].type, 1u);
    EXPECT_NEAR(entities[0].a[0], 0.3201, 1e-12); // from G00 X0.3201Y3.4246
    EXPECT_NEAR(entities[0].a[1], 3.4246, 1e-12);
    EXPECT_NEAR(entities[0].a[3], 0.3215, 1e-12); // to G01 X0.3215Y3.3980
    EXPECT_NEAR(entities[0].a[4], 3.3980, 1e-12);
    for (std::size_t i = 1; i < entities.size(); ++i)
        EXPECT_EQ(entities[i].type, 1u);
}

TEST(Corpus, CrLfProgramInTxtFile) {
    if (!std::filesystem::is_directory(kCorpus))
        GTEST_SKIP() << "no corpus at " << kCorpus;
    // CamBam writes G0/G1/G2/G3 followed by a blank: G0 moves are read, the others are codes 10, 20, 30.
    auto entities = ReadCorpusFile("ugs/shapeoko.txt");
    EXPECT_EQ(entities.size(), 0u);
}

} // namespace
