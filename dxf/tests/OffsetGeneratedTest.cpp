// The polyline offset on outlines and paths nobody designed for it: fixed seeds of the generators in
// offset_check/, every outline at three distances on both sides, checked against Clipper and against
// the geometry of the true offset (the checks are listed in offset_check/OffsetCheck.h).
#include <gtest/gtest.h>

#if __has_include(<polyclipping/clipper.hpp>)
#include "OffsetCheck.h"

#include <ostream>
#include <string>
#include <utility>

namespace {

using namespace offset_check;

struct FamilyRun {
    Family family;
    int outlines;
    // Offsets that still fail (of six per outline); lowered as the offset is mended.
    std::size_t allowedFailures;
};

class OffsetGenerated : public testing::TestWithParam<FamilyRun> {};

TEST_P(OffsetGenerated, AgreesWithTheIndependentChecks) {
    const FamilyRun& run = GetParam();
    const FamilyResult result = RunFamily(run.family, run.outlines);
    std::string report;
    for (std::size_t i = 0; i < result.failures.size() && i < 3; ++i) {
        const Failure& failure = result.failures[i];
        report += "\nseed " + std::to_string(failure.offset.seed) + ", distance " +
                  std::to_string(failure.offset.distance) + (failure.offset.left ? ", left: " : ", right: ") +
                  failure.what + "\n  " + Describe(CaseOutline(run.family, failure.offset.seed));
    }
    EXPECT_LE(result.failures.size(), run.allowedFailures)
        << result.failures.size() << " of " << result.offsets << " offsets fail" << report;
}

void PrintTo(const FamilyRun& run, std::ostream* out) {
    *out << FamilyName(run.family);
}

const FamilyRun kRuns[] = {
    {Family::Stars, 500, 0},
    {Family::Rectilinear, 500, 0},
    {Family::Combs, 500, 0},
    {Family::Gears, 500, 0},
    {Family::FilletedGears, 60, 0},
    {Family::RoundEndedSlots, 100, 0},
    {Family::FilletedOutlines, 100, 0},
    {Family::BulgedOutlines, 300, 0},
    {Family::OpenPaths, 500, 0},
};

INSTANTIATE_TEST_SUITE_P(Families, OffsetGenerated, testing::ValuesIn(kRuns),
                         [](const testing::TestParamInfo<FamilyRun>& info) {
                             return std::string(FamilyName(info.param.family));
                         });

// Outlines of the longer run (seeds from 1 000 001) that failed, all six offsets each:
// - bulged outlines with nearly straight arcs (radius 1e5 to 1e7): their circles' crossings lost
//   1e-6 to 1e-3 to the rounding of the squared radii, which put joins off the distance, left
//   slivers, and lost every outward piece of 1000341 at 8.3 and 13.9;
// - filleted gears whose fillet radius lies within 1e-5 of the distance: a fillet shrunk to 7.8e-6
//   was left out, and the sides beside one shrunk through its centre by 1.4e-6 were left unjoined,
//   both 1e-6 to 3e-6 too near the fillet;
// - a bulged outline whose arc (bulge -0.95) meets a line at a convex corner: run the other way, the
//   arc's offset was run on to the crossing of its circle with the line's offset, 0.2 beyond the
//   distance, where it had a rounding arc about the corner before.
TEST(OffsetGeneratedSeeds, OutlinesThatOnceFailedPass) {
    const std::pair<Family, std::uint64_t> seeds[] = {
        {Family::BulgedOutlines, 1000341}, {Family::BulgedOutlines, 1001645},
        {Family::BulgedOutlines, 1001661}, {Family::BulgedOutlines, 1000159},
        {Family::FilletedGears, 1000249},  {Family::FilletedGears, 1000418},
    };
    for (const auto& [family, seed] : seeds) {
        const FamilyResult result = RunFamily(family, 1, seed);
        for (const Failure& failure : result.failures)
            ADD_FAILURE() << FamilyName(family) << " seed " << seed << ", distance "
                          << failure.offset.distance << (failure.offset.left ? ", left: " : ", right: ")
                          << failure.what;
    }
}

// The offset does not depend on the unit of the drawing: every family's outlines scaled by 1e-3 and
// by 1e3 give their offsets scaled. Its tolerances (when two ends are joined, when two circles touch)
// were once absolute: 1e-5 on an outline 0.1 across joined ends that lay apart.
TEST(OffsetGeneratedScale, OffsetsScaleWithTheOutline) {
    for (Family family : kFamilies)
        for (double scale : {1e-3, 1e3}) {
            const FamilyResult result = RunScaled(family, KindOf(family) == Kind::Rounded ? 10 : 40, scale);
            for (std::size_t i = 0; i < result.failures.size() && i < 3; ++i)
                ADD_FAILURE() << FamilyName(family) << " seed " << result.failures[i].offset.seed
                              << ", distance " << result.failures[i].offset.distance
                              << (result.failures[i].offset.left ? ", left: " : ", right: ")
                              << result.failures[i].what;
            EXPECT_EQ(result.failures.size(), 0u) << FamilyName(family) << " scaled by " << scale;
        }
}

// Outlines of tens of thousands of vertices whose offsets once came out empty: the merging of cut
// points scaled with the coordinates (at 1e-9 of 70 000 a piece ran 7e-5 past a cut into the
// distance and every piece failed its clearance).
TEST(OffsetGeneratedLarge, OutlinesOfManyVerticesKeepTheirOffsets) {
    struct LargeCase {
        const char* name;
        Vertices outline;
        double distance;
    };
    const LargeCase cases[] = {
        {"star of 100 000", LargeStar(1, 100000), 0.5}, {"star of 2 800", LargeStar(3, 2800), 5.0},
        {"comb of 40 000", LargeComb(1, 40000), 5.0},   {"comb of 100 000", LargeComb(1, 100000), 2.0},
        {"comb of 100 000", LargeComb(1, 100000), 5.0},
    };
    for (const LargeCase& c : cases)
        for (bool outward : {true, false})
            EXPECT_EQ(CheckLarge(c.outline, c.distance, outward, 200, false), "")
                << c.name << (outward ? " outward by " : " inward by ") << c.distance;
}

} // namespace

#else

TEST(OffsetGenerated, AgreesWithTheIndependentChecks) {
    GTEST_SKIP() << "Clipper is not installed";
}

#endif
