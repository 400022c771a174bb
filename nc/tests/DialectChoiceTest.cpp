// Which reading a program keeps: Open reads the machine dialect, OpenWithDialect the one asked for,
// and Auto the reading with more entities, the machine one on a tie.
#include "helpers/NcProgram.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using nctest::OpenText;
using nctest::Walk;

TEST(DialectChoice, OpenReadsTheMachineDialect) {
    CKwNC nc;
    OpenText(nc, "G1 X5\nY5\n"); // single-digit codes are not the machine's
    EXPECT_EQ(nc.GetDataCount(), 0);
    EXPECT_EQ(nc.GetDialect(), kKwNcDialectMachine);
}

TEST(DialectChoice, AutoKeepsTheStandardReadingWhenItHasMoreEntities) {
    CKwNC nc;
    EXPECT_EQ(OpenText(nc, "G1 X5\nY5\n", kKwNcDialectAuto), kKwNcDialectStandard);
    EXPECT_EQ(nc.GetDialect(), kKwNcDialectStandard);
    auto entities = Walk(nc);
    ASSERT_EQ(entities.size(), 2u);
    EXPECT_EQ(entities[1].identifier, 1u);
    EXPECT_EQ(entities[1].a[4], 5.0);
    double x0, y0, z0, x1, y1, z1;
    nc.GetDrawFit(x0, y0, z0, x1, y1, z1);
    EXPECT_EQ(x1, 5.0);
    EXPECT_EQ(y1, 5.0);
    nc.SetDataSelected(1);
    EXPECT_TRUE(Walk(nc)[1].selected);
}

TEST(DialectChoice, AutoKeepsTheMachineReadingOnATie) {
    // The machine dialect ends the block at F, the standard one reads Y after it: one line either way.
    CKwNC nc;
    EXPECT_EQ(OpenText(nc, "G01X10.0F200Y5\n", kKwNcDialectAuto), kKwNcDialectMachine);
    auto entities = Walk(nc);
    ASSERT_EQ(entities.size(), 1u);
    EXPECT_EQ(entities[0].a[4], 0.0);
}

TEST(DialectChoice, AutoKeepsTheMachineReadingWhenItHasMoreEntities) {
    // The machine dialect reads X without a number as X0; the standard one cannot follow a parameter.
    CKwNC nc;
    EXPECT_EQ(OpenText(nc, "G01X#5\n", kKwNcDialectAuto), kKwNcDialectMachine);
    EXPECT_EQ(nc.GetDataCount(), 1);
}

TEST(DialectChoice, ANumberThatNamesNoDialectCountsAsAuto) {
    CKwNC nc;
    EXPECT_EQ(OpenText(nc, "G1 X5\nY5\n", static_cast<KwNcDialect>(7)), kKwNcDialectStandard);
    EXPECT_EQ(nc.GetDataCount(), 2);
    EXPECT_EQ(OpenText(nc, "G01X5\n", static_cast<KwNcDialect>(-1)), kKwNcDialectMachine);
}

TEST(DialectChoice, BadArcsAreCountedForTheReadingKept) {
    CKwNC nc;
    std::string path = nctest::WriteProgram("G2 X10 Y0\nG1 X0\n");
    EXPECT_EQ(nc.OpenWithDialect(path.c_str(), kKwNcDialectAuto), kKwNcDialectStandard);
    EXPECT_EQ(nc.GetDataCount(), 2);
    EXPECT_EQ(nc.GetBadArcCount(), 1);
    EXPECT_EQ(nc.OpenWithDialect(path.c_str(), kKwNcDialectMachine), kKwNcDialectMachine);
    EXPECT_EQ(nc.GetBadArcCount(), 0);
    nc.OpenWithDialect(path.c_str(), kKwNcDialectStandard);
    EXPECT_EQ(nc.GetBadArcCount(), 1);
    nc.Open(path.c_str());
    EXPECT_EQ(nc.GetBadArcCount(), 0);
    EXPECT_EQ(nc.GetDialect(), kKwNcDialectMachine);
}

TEST(DialectChoice, ClearForgetsTheDialectAndTheBadArcs) {
    CKwNC nc;
    OpenText(nc, "G2 X10 Y0\n", kKwNcDialectStandard);
    nc.Clear();
    EXPECT_EQ(nc.GetDialect(), kKwNcDialectMachine);
    EXPECT_EQ(nc.GetBadArcCount(), 0);
}

TEST(DialectChoice, AFileThatCannotBeOpenedKeepsTheContentAndItsDialect) {
    CKwNC nc;
    OpenText(nc, "G2 X10 Y0\nG1 X0\n", kKwNcDialectStandard);
    std::string missing = nctest::WriteProgram("") + ".missing";
    for (KwNcDialect dialect : {kKwNcDialectAuto, kKwNcDialectMachine, kKwNcDialectStandard}) {
        EXPECT_EQ(nc.OpenWithDialect(missing.c_str(), dialect), kKwNcDialectStandard);
        EXPECT_EQ(nc.OpenWithDialect(nullptr, dialect), kKwNcDialectStandard);
        EXPECT_EQ(nc.GetDataCount(), 2);
        EXPECT_EQ(nc.GetBadArcCount(), 1);
    }
}

TEST(DialectChoice, ADirectoryCountsAsAFileThatCannotBeOpened) {
    CKwNC nc;
    std::string path = nctest::WriteProgram("G1 X5\n");
    OpenText(nc, "G1 X5\n", kKwNcDialectStandard);
    std::string directory = path.substr(0, path.find_last_of('/'));
    EXPECT_EQ(nc.OpenWithDialect(directory.c_str(), kKwNcDialectAuto), kKwNcDialectStandard);
    EXPECT_EQ(nc.GetDataCount(), 1);
}

TEST(DialectChoice, TheWalkStartsAfreshAfterAnotherReading) {
    CKwNC nc;
    OpenText(nc, "G1 X5\nY5\nX0\n", kKwNcDialectAuto);
    nc.SetDataHeadPosition();
    nc.SetDataNextPosition();
    OpenText(nc, "G1 X1\n", kKwNcDialectAuto);
    EXPECT_FALSE(nc.IsDataAvailable());
    auto entities = Walk(nc);
    ASSERT_EQ(entities.size(), 1u);
    EXPECT_EQ(entities[0].a[3], 1.0);
}

} // namespace

namespace {

// The machine dialect's fixture: its G02 ends 11.2 from a centre 5 from its start, which the machine
// reading draws as an arc of radius 5 and the standard reading as a counted line. Auto keeps the
// machine reading, since both have four entities (its G05 ends where it starts and adds none).
TEST(DialectChoice, MachineFixtureOffCircleArcInEachReading) {
    const char* path = KW_TEST_DATA_DIR "/all-blocks.nc";
    CKwNC nc;
    EXPECT_EQ(nc.OpenWithDialect(path, kKwNcDialectAuto), kKwNcDialectMachine);
    auto machine = Walk(nc);
    EXPECT_EQ(nc.OpenWithDialect(path, kKwNcDialectStandard), kKwNcDialectStandard);
    auto standard = Walk(nc);
    ASSERT_EQ(machine.size(), 4u);
    ASSERT_EQ(standard.size(), 4u);
    EXPECT_EQ(nc.GetBadArcCount(), 1);
    EXPECT_EQ(machine[2].type, 2u);
    EXPECT_EQ(standard[2].type, 1u); // G02X10.0Y0.0I5.0J0.0 from (0, 10)
    EXPECT_EQ(standard[2].a[0], 0.0);
    EXPECT_EQ(standard[2].a[1], 10.0);
    EXPECT_EQ(standard[2].a[3], 10.0);
    EXPECT_EQ(standard[2].a[4], 0.0);
    for (std::size_t i : {0u, 1u, 3u}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(standard[i].type, machine[i].type);
        for (int k = 0; k < 7; ++k)
            EXPECT_EQ(standard[i].a[k], machine[i].a[k]);
    }
}

} // namespace
