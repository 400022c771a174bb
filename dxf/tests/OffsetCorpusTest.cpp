// The offset over the public corpus: every drawing's polylines, lines, arcs, circles, ellipses and
// splines offset at two distances toward a pick point on either side of the first of them. The
// offsets end, the sources stay, every created value is finite, and the fingerprint of what is
// created (pieces, |area|, length, extents) is the one recorded in data/offset_corpus_fingerprints.tsv.
// Each case runs again with the lines and polylines created again (last in the drawing, their values
// rounded by the creation), which must give the fingerprint of the drawing as read, and with them
// reversed, which must give that of the drawing with them created again unreversed, but for the
// drawings data/offset_corpus_reversed_differences.tsv lists. helpers/Fingerprint.h says how to
// record the fingerprints again after a deliberate change of the offset.
#include "EditTestDrawing.h"
#include "helpers/Fingerprint.h"

#include "kwtest/CorpusFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>

namespace {

using edit_test::Values;

constexpr double kDistances[] = {0.5, 2.0};
constexpr double kTolerance = 1e-6;
const std::string kFingerprints = std::string(KW_TEST_DATA_DIR) + "/offset_corpus_fingerprints.tsv";
const std::string kReversedDifferences =
    std::string(KW_TEST_DATA_DIR) + "/offset_corpus_reversed_differences.tsv";

bool Offsettable(unsigned int type) {
    return type == kw::kTypeLine || type == kw::kTypeArc || type == kw::kTypeCircle ||
           type == kw::kTypeEllipse || type == kw::kTypeLWPolyLine || type == kw::kTypeSpline;
}

struct Pick {
    double x = 0.0, y = 0.0;
    bool found = false;
};

// Selects every offsettable entity; the pick lies beside the first value of the first of them.
Pick SelectOffsettable(CKwDxf& drawing, double side) {
    Pick pick;
    for (const Values& values : edit_test::QueryEntities(drawing)) {
        if (!Offsettable(values.type))
            continue;
        EXPECT_EQ(drawing.SetDataSelected(values.id), 0);
        if (!pick.found && values.count > 0)
            // The first position of every offsettable kind is its X and Y in the first two arrays.
            pick = {values.a[0][0] + side * 0.37, values.a[1][0] - side * 0.21, true};
    }
    return pick;
}

// Offsets the selection; the fingerprint of the created entities, each of their values checked finite.
fingerprint::Fingerprint OffsetPrint(CKwDxf& drawing, double distance, const Pick& pick) {
    const std::size_t sources = edit_test::QueryEntities(drawing).size();
    EXPECT_EQ(drawing.ModifyOffset(distance, pick.x, pick.y, 0, 0, 0, nullptr, 0), 0);
    fingerprint::Fingerprint print;
    const auto all = edit_test::QueryEntities(drawing);
    EXPECT_GE(all.size(), sources);
    for (std::size_t i = sources; i < all.size(); ++i) {
        for (unsigned int k = 0; k < std::max(all[i].count, 1u); ++k)
            for (int array = 0; array < 2; ++array)
                EXPECT_TRUE(std::isfinite(all[i].a[array][k])) << all[i].type;
        fingerprint::Add(print, all[i]);
    }
    return print;
}

// The drawings whose reversed input gives another offset, one a line.
std::set<std::string> ListedReversedDifferences() {
    std::set<std::string> listed;
    std::ifstream file(kReversedDifferences);
    for (std::string line; std::getline(file, line);)
        if (!line.empty() && line[0] != '#')
            listed.insert(line.substr(0, line.find('\t')));
    return listed;
}

TEST(OffsetCorpus, EveryDrawingOffsetsToBothSidesAsRecordedAndTheSameReversed) {
    const auto files = kwtest::CorpusDrawings();
    if (files.empty())
        GTEST_SKIP() << "corpus not found";
    fingerprint::Prints found;
    std::set<std::string> reversedDiffer;
    std::map<std::string, std::string> reversedDifferences; // the first case of each that differs
    std::size_t created = 0;
    for (const auto& file : files) {
        const std::string drawingName = std::filesystem::relative(file, kwtest::CorpusDirectory()).string();
        for (double distance : kDistances)
            for (double side : {1.0, -1.0}) {
                SCOPED_TRACE(file.string());
                CKwDxf drawing;
                if (drawing.Open(file.string().c_str()) != 0)
                    continue;
                const Pick pick = SelectOffsettable(drawing, side);
                if (!pick.found)
                    continue;
                const fingerprint::Fingerprint forward = OffsetPrint(drawing, distance, pick);
                created += forward.pieces;

                // The reversed drawing against the same drawing created again unreversed: both have their
                // lines and polylines at the end of the list with created values.
                fingerprint::Fingerprint again[2];
                for (bool reversed : {false, true}) {
                    CKwDxf created;
                    ASSERT_EQ(created.Open(file.string().c_str()), 0);
                    fingerprint::CreateLinesAndPolylinesAgain(created, reversed);
                    SelectOffsettable(created, side);
                    again[reversed] = OffsetPrint(created, distance, pick);
                }
                const fingerprint::Fingerprint& backward = again[1];

                char name[64];
                std::snprintf(name, sizeof name, "distance %g pick %s", distance, side > 0 ? "+" : "-");
                found[drawingName + "\t" + name] = forward;
                found[drawingName + "\treversed " + name] = backward;
                EXPECT_EQ(fingerprint::Difference(again[0], forward, kTolerance), "")
                    << drawingName << " created again, " << name;
                const std::string difference = fingerprint::Difference(backward, again[0], kTolerance);
                if (!difference.empty() && reversedDiffer.insert(drawingName).second)
                    reversedDifferences[drawingName] = std::string(name) + ":" + difference;
            }
    }
    EXPECT_GT(created, 100u);
    if (fingerprint::Recording()) {
        fingerprint::Write(
            kFingerprints,
            "# What the offset creates on each corpus drawing (OffsetCorpusTest.cpp): drawing, case,\n"
            "# pieces, |area| of the closed ones, length, extents (min x, min y, max x, max y).\n",
            found);
        std::ofstream differences(kReversedDifferences);
        differences
            << "# Corpus drawings whose offset differs when their lines and polylines run the other way\n"
               "# against the same lines and polylines created again unreversed (OffsetCorpusTest.cpp): each "
               "is\n"
               "# a fault of the offset to mend, not a tolerance.\n";
        differences << "# drawing, the first case that differs: what differs reversed\n";
        for (const auto& [drawingName, difference] : reversedDifferences)
            differences << drawingName << "\t" << difference << "\n";
        return;
    }
    fingerprint::ExpectAsRecorded(found, kFingerprints, kTolerance);
    EXPECT_EQ(reversedDiffer, ListedReversedDifferences());
}

} // namespace
