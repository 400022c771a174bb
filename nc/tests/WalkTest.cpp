// The walk, the queries and the selection that NC programs share with drawings.
#include "helpers/NcProgram.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <stdexcept>

namespace {

// A line from (0, 0) to (10, 0) with identifier 0, then a counter-clockwise quarter circle about
// the origin with identifier 1.
constexpr const char* kTwoEntities = "G01X10Y0\nG03X0Y10I-10J0\n";

TEST(Walk, VisitsEntitiesInFileOrderAndThrowsPastTheEnd) {
    CKwNC nc;
    nctest::OpenText(nc, kTwoEntities);
    EXPECT_EQ(nc.GetDataCount(), 2);
    EXPECT_FALSE(nc.IsDataAvailable()); // the walk starts only at SetDataHeadPosition
    nc.SetDataHeadPosition();
    ASSERT_TRUE(nc.IsDataAvailable());
    // The head position stands before the first entity, and each step makes the next one current.
    // IsDataAvailable therefore tells whether another step is possible, not whether an entity is
    // current: after two steps the arc is current and it is already false.
    nc.SetDataNextPosition();
    nc.SetDataNextPosition();
    EXPECT_FALSE(nc.IsDataAvailable());
    EXPECT_THROW(nc.SetDataNextPosition(), std::invalid_argument);
}

TEST(Walk, EmptyProgramHasNoCurrentEntity) {
    CKwNC nc;
    nc.SetDataHeadPosition();
    EXPECT_FALSE(nc.IsDataAvailable());
    // With no entities at all the step does nothing, unlike the step past the end of a filled
    // program, which throws.
    EXPECT_NO_THROW(nc.SetDataNextPosition());
    char name[64] = "untouched";
    unsigned int type = 7, count = 7;
    unsigned long identifier = 7;
    bool selected = true;
    // Without a current entity the result is 0 and the outputs keep the caller's values, so a
    // caller has to set them beforehand.
    EXPECT_EQ(nc.GetDataParams(*name, type, identifier, count, selected), 0);
    EXPECT_STREQ(name, "untouched");
    EXPECT_EQ(type, 7u);
}

TEST(Walk, ParametersOfAnEntity) {
    CKwNC nc;
    nctest::OpenText(nc, kTwoEntities);
    nc.SetDataHeadPosition();
    nc.SetDataNextPosition();
    nc.SetDataNextPosition();
    char name[64] = {};
    unsigned int type = 0, count = 0;
    unsigned long identifier = 0;
    bool selected = true;
    // The name goes in as a reference to its first character, and the whole text is written
    // through it into the buffer.
    nc.GetDataParams(*name, type, identifier, count, selected);
    EXPECT_STREQ(name, "ByLayer");
    EXPECT_EQ(type, 2u);
    EXPECT_EQ(identifier, 1ul);
    EXPECT_EQ(count, 1u);
    EXPECT_FALSE(selected);

    unsigned int first = 9, second = 9;
    unsigned long colour = 0;
    char text[16] = "kept";
    nc.GetDataLineParams(first, second, colour, text);
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(second, 1u);
    EXPECT_EQ(colour, 0xFFFFFFul);
    EXPECT_STREQ(text, "kept");
}

// Compares the form of GetDataValue that takes arrays with the one taking single doubles, which
// Walk uses. The second pass must start again from the head, because Walk leaves the reader at the
// end.
TEST(Walk, BothValueFormsAgree) {
    CKwNC nc;
    nctest::OpenText(nc, kTwoEntities);
    auto reference = nctest::Walk(nc);
    nc.SetDataHeadPosition();
    for (const auto& entity : reference) {
        nc.SetDataNextPosition();
        // One element per array is enough for a line or an arc. The fill value marks the arrays
        // that the call leaves alone.
        double a[13][1];
        for (auto& array : a)
            array[0] = -12345;
        unsigned int colourNumber = 99;
        nc.GetDataValue(entity.type, &colourNumber, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8],
                        a[9], a[10], a[11], a[12], nullptr);
        EXPECT_EQ(colourNumber, 0u);
        for (int i = 0; i < 7; ++i) {
            // A line writes a0 to a5; an arc writes a0 to a4 and a6, skipping a5.
            bool written = entity.type == 1 ? i < 6 : i != 5;
            if (written) {
                EXPECT_EQ(a[i][0], entity.a[i]) << "a" << i;
            }
        }
        for (int i = 7; i < 13; ++i) {
            EXPECT_EQ(a[i][0], -12345) << "a" << i << " is not an ARC or LINE value";
        }
        if (entity.type == 2) {
            EXPECT_EQ(a[5][0], -12345);
        } else {
            EXPECT_EQ(a[6][0], -12345);
        }
    }
}

TEST(Walk, EntityExtentsKeepTheResetZ) {
    CKwNC nc;
    nctest::OpenText(nc, kTwoEntities);
    nc.SetDataHeadPosition();
    nc.SetDataNextPosition();
    double minX, minY, minZ, maxX, maxY, maxZ = 42;
    EXPECT_EQ(nc.GetCurrentDataMinMax(minX, minY, minZ, maxX, maxY, maxZ), 0);
    EXPECT_EQ(minX, 0);
    EXPECT_EQ(maxX, 10);
    // The z range is never narrowed by the entity, so the minimum still has its reset value and
    // must not be used as a coordinate.
    EXPECT_EQ(minZ, DBL_MAX);
    EXPECT_EQ(maxZ, 42); // the sixth output is not written
}

TEST(Selection, ByIdentifier) {
    CKwNC nc;
    nctest::OpenText(nc, kTwoEntities);
    nc.SetDataSelected(1);
    nc.SetDataSelected(77); // no such entity: nothing changes
    auto entities = nctest::Walk(nc);
    EXPECT_FALSE(entities[0].selected);
    EXPECT_TRUE(entities[1].selected);
    nc.SetDataSelected(0);
    nc.SetDataUnSelected(1);
    entities = nctest::Walk(nc);
    EXPECT_TRUE(entities[0].selected);
    EXPECT_FALSE(entities[1].selected);
    // Entity 0 is still selected from above, so both are selected when everything is unselected.
    nc.SetDataSelected(1);
    nc.SetDataUnSelectedAll();
    for (const auto& entity : nctest::Walk(nc))
        EXPECT_FALSE(entity.selected);
}

// A failed Open returns 0 and leaves the earlier program in place, whether the path is missing,
// null or a directory.
TEST(Content, OpenOfAMissingFileKeepsTheContent) {
    CKwNC nc;
    nctest::OpenText(nc, kTwoEntities);
    EXPECT_EQ(nc.Open("/nonexistent/directory/program.nc"), 0);
    EXPECT_EQ(nc.GetDataCount(), 2);
    EXPECT_EQ(nc.Open(nullptr), 0);
    EXPECT_EQ(nc.GetDataCount(), 2);
    EXPECT_EQ(nc.Open(KW_TEST_DATA_DIR), 0); // a directory
    EXPECT_EQ(nc.GetDataCount(), 2);
}

TEST(Content, OpenReplacesAndRestartsIdentifiers) {
    CKwNC nc;
    nctest::OpenText(nc, kTwoEntities);
    nctest::OpenText(nc, "G01X1\n");
    auto entities = nctest::Walk(nc);
    ASSERT_EQ(entities.size(), 1u);
    EXPECT_EQ(entities[0].identifier, 0ul);
    double x0, y0, z0, x1, y1, z1;
    nc.GetDrawFit(x0, y0, z0, x1, y1, z1);
    EXPECT_EQ(x1, 1); // the fit of the earlier program is gone
    EXPECT_EQ(y1, 0);
}

// Cleared in the middle of a walk, with one entity current and another to come, so a position left
// over would show as available data.
TEST(Content, ClearResetsTheWalk) {
    CKwNC nc;
    nctest::OpenText(nc, kTwoEntities);
    nc.SetDataHeadPosition();
    nc.SetDataNextPosition();
    nc.Clear();
    EXPECT_EQ(nc.GetDataCount(), 0);
    EXPECT_FALSE(nc.IsDataAvailable());
    EXPECT_FALSE(nc.IsCurrentDataClockwise());
}

// The size calls answer -1 and the explode and block calls 0 or false; the count at the end shows
// that the entities are untouched.
TEST(Content, DrawingOnlyMembersDoNothing) {
    CKwNC nc;
    nctest::OpenText(nc, kTwoEntities);
    double v[6] = {};
    EXPECT_EQ(nc.GetDrawingSize(v[0], v[1], v[2], v[3], v[4], v[5]), -1);
    EXPECT_EQ(nc.SetDrawingSize(0, 0, 0, 1, 1, 1), -1);
    EXPECT_EQ(nc.ModifyExplode(0.05, 0.01, 50000, 0), 0);
    char name[8] = "A";
    EXPECT_EQ(nc.SetBlocksName(name), 0);
    EXPECT_EQ(nc.SetBlocksDataHeadPosition(), 0);
    EXPECT_FALSE(nc.IsBlocksDataAvailable());
    EXPECT_EQ(nc.ReleaseBlocksName(name), 0);
    EXPECT_EQ(nc.GetDataCount(), 2);
}

} // namespace
