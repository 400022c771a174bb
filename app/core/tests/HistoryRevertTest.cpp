// A stopped EXPLODE or OFFSET taken back by the history: the drawing saves to the same bytes as
// before it, and the steps that could be undone and redone are still there and still replay.
#include "TestDirectory.h"
#include "kwtest/CorpusFiles.h"
#include "kwtest/DxfText.h"
#include "quadrel/HistoryManager.h"

#include "KwDxf.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct StillView : quadrel::IHistoryView {
    bool GetViewPosition(double position[6]) override {
        std::fill(position, position + 6, 0.0);
        return true;
    }
    void SetViewPosition(const double*) override {}
    void SetBusy(bool) override {}
    void RequestRepaint() override {}
};

struct Edit {
    const char* name;
    std::function<void(CKwDxf&)> run;
    // OFFSET stops at a block reference (its answer -1), so its drawings hold none.
    bool references;
};

const std::vector<Edit>& Edits() {
    static const std::vector<Edit> edits = {
        {"explode", [](CKwDxf& drawing) { drawing.ModifyExplode(0.05, 0.01, 50000, 0); }, true},
        {"offset", [](CKwDxf& drawing) { drawing.ModifyOffset(1.5, -1000, -1000, 0, 0, 0, nullptr, 0); },
         false},
    };
    return edits;
}

// A drawing of many entities of every kind explode and offset change (lines, arcs, circles, bulged
// polylines open and closed, splines and, with references, references to a block of three), drawn
// at random from seed.
std::string GeneratedDrawing(unsigned int seed, int count, bool references) {
    using namespace dxf_text;
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> place(-500.0, 500.0), size(0.5, 20.0), bulge(-1.5, 1.5);
    std::string entities;
    for (int i = 0; i < count; ++i) {
        const double x = place(random), y = place(random), r = size(random);
        switch (random() % (references ? 6 : 5)) {
        case 0:
            entities += Line(x, y, x + r, y + size(random));
            break;
        case 1:
            entities += Groups({{0, "CIRCLE"}, {8, "0"}, {10, Number(x)}, {20, Number(y)}, {40, Number(r)}});
            break;
        case 2:
            entities += Groups({{0, "ARC"},
                                {8, "0"},
                                {10, Number(x)},
                                {20, Number(y)},
                                {40, Number(r)},
                                {50, Number(size(random) * 10)},
                                {51, Number(200 + size(random) * 5)}});
            break;
        case 3: {
            std::vector<Vertex> vertices;
            const int corners = 2 + static_cast<int>(random() % 5);
            for (int v = 0; v < corners; ++v)
                vertices.push_back({x + size(random), y + size(random), random() % 2 ? bulge(random) : 0.0});
            entities += LWPolyLine(vertices, static_cast<int>(random() % 2));
            break;
        }
        case 4:
            entities += Spline(3, {0, 0, 0, 0, 1, 2, 3, 3, 3, 3},
                               {{x, y},
                                {x + r, y + size(random)},
                                {x + 2 * r, y - size(random)},
                                {x + 3 * r, y},
                                {x + 4 * r, y + size(random)},
                                {x + 5 * r, y}});
            break;
        default:
            entities += Insert("PART", x, y);
        }
    }
    const std::string block =
        Block("PART", Line(0, 0, 5, 0) + LWPolyLine({{0, 0, 0.5}, {4, 0, 0}, {4, 3, 0}}, 1) +
                          Groups({{0, "CIRCLE"}, {8, "0"}, {10, "1"}, {20, "1"}, {40, "2"}}));
    return BlocksAndEntities(block, entities);
}

std::string Saved(CKwDxf& drawing, const fs::path& directory) {
    const fs::path file = directory / "saved.dxf";
    EXPECT_EQ(drawing.Save(file.c_str()), 0);
    return kwtest::ReadFile(file);
}

// On one drawing: an erase undone (a step to redo), then edit of every third entity stopped at
// report stopAt and taken back. Answers whether the stop came (a short edit may end before it):
// then the drawing saves as before, the step to redo is still there, and redoing it gives the erase.
bool StoppedEditLeavesAllAsItWas(CKwDxf& drawing, const Edit& edit, std::size_t stopAt,
                                 const fs::path& directory) {
    StillView view;
    quadrel::CHistoryManager history;
    drawing.SelectEntitiesWhere([](std::uint32_t id) { return id % 7 == 1; });
    history.PrepareStep(drawing);
    drawing.ModifyDeleteSelected(true);
    history.RecordStep(drawing, view);
    const std::string erased = Saved(drawing, directory);
    history.Undo(drawing, view);
    const std::string before = Saved(drawing, directory);

    drawing.SelectEntitiesWhere([](std::uint32_t id) { return id % 3 == 0; });
    history.PrepareStep(drawing);
    std::size_t reports = 0;
    drawing.SetProgress([&reports, stopAt](std::uint64_t, std::uint64_t) { return ++reports < stopAt; });
    edit.run(drawing);
    drawing.SetProgress({});
    if (!drawing.IsEditCancelled()) {
        history.RecordStep(drawing, view);
        return false;
    }
    EXPECT_EQ(reports, stopAt);
    history.RevertStep(drawing, view);
    drawing.SetDataUnSelectedAll();
    EXPECT_EQ(kwtest::Parting(Saved(drawing, directory), before), "");
    EXPECT_EQ(history.StepCount(), 1u);
    EXPECT_EQ(history.CurrentPosition(), -1);
    EXPECT_FALSE(history.UndoEnabled());
    EXPECT_TRUE(history.RedoEnabled());
    history.Redo(drawing, view);
    EXPECT_EQ(kwtest::Parting(Saved(drawing, directory), erased), "") << "redo of the erase";
    history.Undo(drawing, view);
    EXPECT_EQ(kwtest::Parting(Saved(drawing, directory), before), "") << "undo of the erase";
    return true;
}

TEST(HistoryRevert, AStoppedEditOfAGeneratedDrawingLeavesItsBytesAndTheStepToRedo) {
    const fs::path directory = kwtest::FreshTestDirectory();
    // 40 000 entities: reports at 16 384, 32 768 and the end.
    for (unsigned int seed : {1u, 2u, 3u}) {
        for (const Edit& edit : Edits()) {
            const fs::path file = directory / ("generated-" + std::to_string(seed) + ".dxf");
            kwtest::WriteFile(file, GeneratedDrawing(seed, 40000, edit.references));
            for (std::size_t stopAt : {1, 2, 3}) {
                SCOPED_TRACE("seed " + std::to_string(seed) + " " + edit.name + " stopped at report " +
                             std::to_string(stopAt));
                CKwDxf drawing;
                ASSERT_EQ(drawing.Open(file.c_str()), 0);
                EXPECT_TRUE(StoppedEditLeavesAllAsItWas(drawing, edit, stopAt, directory));
            }
        }
    }
}

TEST(HistoryRevert, AStoppedEditOfEveryCorpusDrawingLeavesItsBytesAndTheStepToRedo) {
    if (kwtest::CorpusDrawings().empty())
        GTEST_SKIP() << "corpus not present";
    const fs::path directory = kwtest::FreshTestDirectory();
    int stopped = 0;
    for (const fs::path& path : kwtest::CorpusDrawings())
        for (const Edit& edit : Edits()) {
            SCOPED_TRACE(path.string() + " " + edit.name);
            CKwDxf drawing;
            if (drawing.Open(path.c_str()) != 0 || drawing.EntityCount() == 0)
                break;
            // Most corpus drawings are one chunk: their one report comes before the last entity.
            if (StoppedEditLeavesAllAsItWas(drawing, edit, 1, directory))
                ++stopped;
        }
    EXPECT_GT(stopped, 150);
}

} // namespace
