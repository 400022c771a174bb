// Every drawing of the corpus exploded whole: it saves, reopens, and holds only kinds explode leaves
// (or entities that give no pieces and stay),
// and the fingerprint of what it holds then (pieces, |area|, length, extents) is the one recorded in
// data/explode_corpus_fingerprints.tsv. Each drawing is exploded again with its lines and polylines
// reversed, which must give the same fingerprint. helpers/Fingerprint.h says how to record the
// fingerprints again after a deliberate change of the explode.
#include "EditTestDrawing.h"
#include "helpers/Fingerprint.h"

#include "kwtest/CorpusFiles.h"
#include "kwtest/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

constexpr double kSpline = 0.05, kLine = 0.01, kRadius = 50000;
constexpr double kTolerance = 1e-6;
const std::string kFingerprints = std::string(KW_TEST_DATA_DIR) + "/explode_corpus_fingerprints.tsv";
const std::set<unsigned int> kExploded = {kw::kTypeSpline, kw::kTypeLWPolyLine, kw::kTypePolyLine,
                                          kw::kTypeInsert};

// No entity of the drawing is of a kind explode takes apart, but those that give no pieces and so
// stay: exploding the drawing again changes nothing.
void ExpectNoneExploded(CKwDxf& drawing, const std::filesystem::path& path) {
    bool left = false;
    for (const edit_test::Values& values : edit_test::QueryEntities(drawing))
        left = left || kExploded.count(values.type) != 0;
    if (!left)
        return;
    const std::size_t count = edit_test::QueryEntities(drawing).size();
    EXPECT_EQ(drawing.SetDataSelectedAll(), 0);
    EXPECT_EQ(drawing.ModifyExplode(kSpline, kLine, kRadius, 0), 0) << path;
    EXPECT_EQ(drawing.SetHistoryOldHeadPosition(), -1) << path << " explodes again";
    EXPECT_EQ(edit_test::QueryEntities(drawing).size(), count) << path;
}

// Explodes the whole drawing; the fingerprint of every entity it holds then.
fingerprint::Fingerprint ExplodePrint(CKwDxf& drawing, const std::filesystem::path& path) {
    EXPECT_EQ(drawing.SetDataSelectedAll(), 0);
    EXPECT_EQ(drawing.ModifyExplode(kSpline, kLine, kRadius, 0), 0) << path;
    ExpectNoneExploded(drawing, path);
    fingerprint::Fingerprint print;
    for (const edit_test::Values& values : edit_test::QueryEntities(drawing))
        fingerprint::Add(print, values);
    return print;
}

TEST(ModifyExplode, EveryCorpusDrawingExplodesToKindsACutterTakesAsRecordedAndTheSameReversed) {
    const auto corpus = kwtest::CorpusDrawings();
    if (corpus.empty())
        GTEST_SKIP() << "no corpus";
    const std::filesystem::path out = kwtest::FreshTestDirectory() / "exploded.dxf";
    fingerprint::Prints found;
    int drawings = 0;
    for (const auto& path : corpus) {
        CKwDxf drawing;
        if (drawing.Open(path.string().c_str()) != 0)
            continue;
        const fingerprint::Fingerprint forward = ExplodePrint(drawing, path);
        ASSERT_EQ(drawing.Save(out.string().c_str()), 0) << path;
        CKwDxf reopened;
        ASSERT_EQ(reopened.Open(out.string().c_str()), 0) << path;
        EXPECT_EQ(edit_test::QueryEntities(reopened).size(), edit_test::QueryEntities(drawing).size())
            << path;
        ExpectNoneExploded(reopened, path);

        CKwDxf reversed;
        ASSERT_EQ(reversed.Open(path.string().c_str()), 0);
        fingerprint::CreateLinesAndPolylinesAgain(reversed, true);
        const fingerprint::Fingerprint backward = ExplodePrint(reversed, path);
        EXPECT_EQ(fingerprint::Difference(backward, forward, kTolerance), "") << path << " reversed";

        const std::string name = std::filesystem::relative(path, kwtest::CorpusDirectory()).string();
        found[name + "\texploded"] = forward;
        ++drawings;
    }
    EXPECT_GT(drawings, 50);
    if (fingerprint::Recording()) {
        fingerprint::Write(
            kFingerprints,
            "# Each corpus drawing exploded whole (ExplodeCorpusTest.cpp): drawing, case, pieces,\n"
            "# |area| of the closed ones, length, extents (min x, min y, max x, max y).\n",
            found);
        return;
    }
    fingerprint::ExpectAsRecorded(found, kFingerprints, kTolerance);
}

} // namespace
