// Passes that redraw only the part of the window a hover change touches, over the picture the view
// keeps, and passes that draw a pan from the recording of an earlier whole pass, give the same pixels
// as whole passes: a view keeping its picture and one drawing every pass whole follow the same hover,
// pan, zoom and click-selection steps over every corpus drawing and compare their windows after each
// step.
#include "quadrel/DrawPass.h"
#include "quadrel/QuadrelDoc.h"

#include "KwDraw.h"
#include "KwDxf.h"
#include "KwNC.h"
#include "kw/OffscreenSurface.h"
#include "kw/RendererLeaks.h"
#include "kwtest/CorpusFiles.h"
#include "kwtest/DxfText.h"
#include "kwtest/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

KW_IGNORE_RENDERER_LEAKS()

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr int kPickBox = 5;

std::vector<std::filesystem::path> CorpusFiles() {
    std::vector<std::filesystem::path> files;
    for (const char* folder : {"dxf", "nc"})
        for (const auto& path : kwtest::FilesBelow(kwtest::CorpusDirectory() / folder))
            if (quadrel::DocumentKindOf(path.string()) != quadrel::kDocumentNone)
                files.push_back(path);
    return files;
}

struct ViewOnSurface {
    kw::OffscreenSurface surface{kWidth, kHeight};
    quadrel::DrawingView view;

    // swapExchanges: the surface acts as a window system whose swap leaves nothing of the frame in the
    // back buffer, so the control keeps the picture apart from it.
    bool Create(quadrel::CQuadrelDoc& document, bool keep, bool swapExchanges = false) {
        surface.SetSwapExchanges(swapExchanges);
        if (!view.OnCreate(surface.Handle()))
            return false;
        view.SetDocument(&document);
        view.OnSize(kWidth, kHeight);
        view.FitView();
        view.SetKeepPicture(keep);
        view.SetRecordPansFrom(0);
        view.SetScrollPansFrom(0);
        return true;
    }
};

std::size_t DifferingPixels(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    if (a.size() != b.size())
        return std::max(a.size(), b.size()) / 3;
    std::size_t differing = 0;
    for (std::size_t i = 0; i + 2 < a.size(); i += 3)
        differing += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
    return differing;
}

void SetSelected(quadrel::CQuadrelDoc& document, unsigned long id, bool selected) {
    if (document.Kind() == quadrel::kDocumentDxf)
        selected ? document.Drawing().SetDataSelected(id) : document.Drawing().SetDataUnSelected(id);
    else
        selected ? document.Program().SetDataSelected(id) : document.Program().SetDataUnSelected(id);
}

// Counts of what the kept view's passes were.
struct PassCounts {
    int steps = 0, regionPasses = 0, replayPasses = 0, scrollPasses = 0;
};

// A view keeping its picture and one drawing whole, on one document, taking the same steps and
// comparing their windows after each.
struct ViewPair {
    quadrel::CQuadrelDoc& document;
    std::string name;
    PassCounts& counts;
    ViewOnSurface kept, whole;

    void Step(const std::string& what, const std::function<void(quadrel::DrawingView&)>& change) {
        change(kept.view);
        change(whole.view);
        whole.view.InvalidatePicture();
        ASSERT_TRUE(kept.view.DrawPass());
        ASSERT_TRUE(whole.view.DrawPass());
        counts.regionPasses += kept.view.LastPassWasRegion();
        counts.replayPasses += kept.view.LastPassWasReplay();
        counts.scrollPasses += kept.view.LastPassWasScroll();
        ++counts.steps;
        ASSERT_EQ(DifferingPixels(kept.surface.ReadPixels(), whole.surface.ReadPixels()), 0)
            << name << ": " << what
            << (kept.view.LastPassWasRegion()   ? " (region pass)"
                : kept.view.LastPassWasScroll() ? " (moved picture)"
                : kept.view.LastPassWasReplay() ? " (replayed)"
                                                : "");
        ASSERT_EQ(kept.view.ShownEntity(), whole.view.ShownEntity()) << name << ": " << what;
    }

    void Hover(const std::string& what, unsigned long id) {
        Step(what + " hover " + std::to_string(id),
             [id](quadrel::DrawingView& view) { view.SetHoveredEntity(id); });
    }

    void HoverSweep(const std::string& state) {
        for (int y = kHeight / 6; y < kHeight; y += kHeight / 3)
            for (int x = kWidth / 8; x < kWidth; x += kWidth / 4) {
                // Both pick: a pick pass leaves the control as it found it, in either view.
                const auto hits = kept.view.PickEntities(x, y, kPickBox);
                ASSERT_EQ(hits, whole.view.PickEntities(x, y, kPickBox));
                Hover(state + " at " + std::to_string(x) + "," + std::to_string(y),
                      hits.empty() ? 0 : hits.front());
                if (::testing::Test::HasFatalFailure())
                    return;
            }
        // A repaint with nothing changed, as after the window was uncovered.
        Step(state + " repaint", [](quadrel::DrawingView&) {});
    }

    // Every entity the window shows, hovered in turn.
    void HoverEach(const std::string& state) {
        const auto hits = kept.view.PickEntities(kWidth / 2, kHeight / 2, kWidth);
        ASSERT_EQ(hits, whole.view.PickEntities(kWidth / 2, kHeight / 2, kWidth));
        for (unsigned long id : hits) {
            Hover(state, id);
            if (::testing::Test::HasFatalFailure())
                return;
        }
        Hover(state, 0);
    }

    void Pan(const std::string& state, int dx, int dy) {
        Step(state + " pan by " + std::to_string(dx) + "," + std::to_string(dy),
             [dx, dy](quadrel::DrawingView& view) {
                 view.Control()->SetZoomPan(view.DeviceContext(), dx, dy);
                 view.ViewPanned();
             });
    }

    void Zoom() {
        Step("zoom", [](quadrel::DrawingView& view) {
            view.Control()->SetMouseWheel(view.DeviceContext(), 120, kWidth / 3, kHeight / 2, 0.5);
            view.InvalidatePicture();
        });
    }
};

TEST(DrawPassRegion, HoverOverAKeptPictureGivesTheWholePassPixels) {
    ::setenv("QUADREL_REGISTRY", KW_REGISTRY_FILE, 1);
    const auto files = CorpusFiles();
    if (files.empty())
        GTEST_SKIP() << "corpus missing";
    PassCounts counts;
    int opened = 0;
    for (const auto& path : files) {
        quadrel::CQuadrelDoc document;
        std::string message;
        if (!document.OnOpenDocument(path.string(), &message) || document.EntityCount() < 1)
            continue;
        // Every other drawing's picture is kept apart from the back buffer.
        const bool swapExchanges = opened++ % 2 == 1;
        ViewPair pair{document, path.string() + (swapExchanges ? " (exchanging swap)" : ""), counts, {}, {}};
        ASSERT_TRUE(pair.kept.Create(document, true, swapExchanges) && pair.whole.Create(document, false));
        pair.Step("first pass", [](quadrel::DrawingView&) {});
        pair.HoverSweep("fit");
        ASSERT_FALSE(HasFatalFailure());
        // Pans by a tenth of the window each way, and one beyond what a recording covers.
        auto panSteps = [&](const std::string& state) {
            const int pans[][2] = {
                {kWidth / 10, 0}, {0, kHeight / 10}, {-kWidth / 10, -kHeight / 10}, {kWidth, 0}, {7, -3}};
            for (const auto& pan : pans)
                pair.Pan(state, pan[0], pan[1]);
        };
        panSteps("fit");
        pair.HoverSweep("panned");
        ASSERT_FALSE(HasFatalFailure());
        pair.Zoom();
        pair.HoverSweep("zoomed");
        ASSERT_FALSE(HasFatalFailure());
        // Clicks that select (and one that deselects) entities, which then draw grips and guides at
        // their centres and control points.
        const auto hits = pair.kept.view.PickEntities(kWidth / 2, kHeight / 2, kWidth);
        pair.whole.view.PickEntities(kWidth / 2, kHeight / 2, kWidth);
        for (std::size_t i = 0; i < hits.size() && i < 12; i += 3) {
            const unsigned long id = hits[i];
            SetSelected(document, id, true);
            pair.Step("select " + std::to_string(id),
                      [id](quadrel::DrawingView& view) { view.EntityRestyled(id); });
        }
        pair.HoverSweep("with a selection");
        ASSERT_FALSE(HasFatalFailure());
        panSteps("with a selection");
        if (!hits.empty()) {
            const unsigned long id = hits.front();
            SetSelected(document, id, false);
            pair.Step("deselect " + std::to_string(id),
                      [id](quadrel::DrawingView& view) { view.EntityRestyled(id); });
        }
        ASSERT_FALSE(HasFatalFailure());
    }
    std::printf("%d steps, %d region passes, %d moved pictures, %d replayed pans\n", counts.steps,
                counts.regionPasses, counts.scrollPasses, counts.replayPasses);
    EXPECT_GT(counts.steps, 1000);
    EXPECT_GT(counts.regionPasses, counts.steps / 4) << "of " << counts.steps;
    EXPECT_GT(counts.replayPasses, counts.steps / 20) << "of " << counts.steps;
    // Pans of drawings at one elevation whose picture is in the back buffer move it.
    EXPECT_GT(counts.scrollPasses, counts.steps / 20) << "of " << counts.steps;
}

// A sheet of the kind a cutting job holds, from a fixed seed: a large outline with rounded corners
// round the drawing, a long diagonal line and polyline, a polyline with an arc past a half circle, and
// many small parts inside.
std::string SheetDrawing(unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> place(20.0, 980.0), size(2.0, 25.0), bulge(-1.5, 1.5);
    std::string entities = dxf_text::LWPolyLine({{10, 0, 0},
                                                 {990, 0, 0.41421356},
                                                 {1000, 10, 0},
                                                 {1000, 590, 0.41421356},
                                                 {990, 600, 0},
                                                 {10, 600, 0.41421356},
                                                 {0, 590, 0},
                                                 {0, 10, 0.41421356}},
                                                1) +
                           dxf_text::Line(5, 5, 995, 595) +
                           dxf_text::LWPolyLine({{30, 570, 0}, {500, 40, 0}, {970, 570, 0}}, 0) +
                           dxf_text::LWPolyLine({{600, 300, 2.0}, {700, 300, 0}}, 0);
    for (int i = 0; i < 100; ++i) {
        const double x = place(random), y = place(random) * 0.6, w = size(random), h = size(random);
        if (i % 3 == 0)
            entities += dxf_text::Line(x, y, x + w, y + h);
        else
            entities += dxf_text::LWPolyLine(
                {{x, y, bulge(random)}, {x + w, y, 0}, {x + w, y + h, bulge(random)}}, i % 2);
    }
    return dxf_text::EntitiesSection(entities);
}

// Hovering large outlines and diagonals redraws the pixels near their strokes only, in many rectangles
// over the kept picture: the windows still match whole passes, at fit, zoomed in past the outlines and
// with the outline selected.
TEST(DrawPassRegion, HoverOverLargeOutlinesGivesTheWholePassPixels) {
    ::setenv("QUADREL_REGISTRY", KW_REGISTRY_FILE, 1);
    PassCounts counts;
    for (unsigned run = 0; run < 6; ++run) {
        // Each sheet with the picture kept in the back buffer and apart from it.
        const unsigned seed = 1 + run / 2;
        const bool swapExchanges = run % 2 == 1;
        quadrel::CQuadrelDoc document;
        std::string message;
        const auto path =
            kwtest::WriteScratchFile(SheetDrawing(seed), "sheet" + std::to_string(seed) + ".dxf");
        ASSERT_TRUE(document.OnOpenDocument(path.string(), &message)) << message;
        ViewPair pair{document,
                      "sheet " + std::to_string(seed) + (swapExchanges ? " (exchanging swap)" : ""),
                      counts,
                      {},
                      {}};
        ASSERT_TRUE(pair.kept.Create(document, true, swapExchanges) && pair.whole.Create(document, false));
        pair.Step("first pass", [](quadrel::DrawingView&) {});
        pair.HoverEach("fit");
        ASSERT_FALSE(HasFatalFailure());
        // Pans that move the kept picture each way, with hovers between them, and pans far enough to
        // place the view's projection anew.
        const int pans[][2] = {{37, 0},  {0, -23},    {-60, 40}, {1, 1},
                               {900, 0}, {900, -400}, {900, 0},  {-6, 5}};
        for (const auto& pan : pans) {
            pair.Pan("fit", pan[0], pan[1]);
            pair.Hover("panned", pair.kept.view.PickFirstEntity(kWidth / 2, kHeight / 2, kPickBox));
            ASSERT_FALSE(HasFatalFailure());
        }
        pair.Step("back to fit", [](quadrel::DrawingView& view) {
            view.ApplyFitRange();
            view.InvalidatePicture();
        });
        pair.Zoom();
        pair.HoverEach("zoomed");
        ASSERT_FALSE(HasFatalFailure());
        const auto outline = pair.kept.view.PickEntities(kWidth / 2, kHeight / 2, kWidth);
        ASSERT_FALSE(outline.empty());
        SetSelected(document, outline.front(), true);
        pair.Step("select", [&outline](quadrel::DrawingView& view) { view.EntityRestyled(outline.front()); });
        pair.HoverEach("with a selection");
        ASSERT_FALSE(HasFatalFailure());
    }
    std::printf("%d steps, %d region passes, %d moved pictures\n", counts.steps, counts.regionPasses,
                counts.scrollPasses);
    // Every hover but those of a selected entity's box can be a region pass.
    EXPECT_GT(counts.regionPasses, counts.steps * 9 / 10) << "of " << counts.steps;
    EXPECT_GE(counts.scrollPasses, 3 * 5) << "of " << counts.steps;
}

// Neighbours just outside a hovered entity's damaged part, at gaps from 7 to 14 pixels on every side:
// points (five pixels across), plain lines, and selected lines and arcs with their seven-pixel grips.
// What of them reaches into the part is drawn again, so that hovering each entity in turn still gives
// the whole pass's pixels.
std::string NeighbourDrawing() {
    // The extents fill the 320 x 200 window: about 3.125 units a pixel.
    constexpr double kUnit = 1000.0 / kWidth;
    const auto number = [](double value) { return dxf_text::Number(value); };
    std::string entities = dxf_text::Point(0, 0) + dxf_text::Point(1000, 625);
    const auto selectedLine = [&](double x0, double y0, double x1, double y1) {
        return dxf_text::Groups({{0, "LINE"},
                                 {8, "SEL"},
                                 {10, number(x0)},
                                 {20, number(y0)},
                                 {30, "0.0"},
                                 {11, number(x1)},
                                 {21, number(y1)},
                                 {31, "0.0"}});
    };
    for (int row = 0; row < 6; ++row) {
        const double y = 40 + 95 * row;
        for (int i = 0; i < 16; ++i) {
            const double x = 40 + 60 * i;
            const double gap = (7.0 + 0.45 * i + 0.11 * row) * kUnit;
            // The target: a short vertical line.
            entities += dxf_text::Line(x, y, x, y + 15);
            switch (row) {
            case 0:
                entities += dxf_text::Point(x - gap, y + 7);
                break;
            case 1:
                entities += selectedLine(x - gap, y, x - gap, y + 15);
                break;
            case 2:
                entities += dxf_text::Groups({{0, "ARC"},
                                              {8, "SEL"},
                                              {10, number(x - gap - 6)},
                                              {20, number(y + 7)},
                                              {30, "0.0"},
                                              {40, "6.0"},
                                              {50, "300.0"},
                                              {51, "60.0"}});
                break;
            case 3:
                entities += dxf_text::Line(x + gap, y, x + gap, y + 15);
                break;
            case 4:
                entities += dxf_text::Point(x + gap, y + 15 + gap);
                break;
            default:
                entities += selectedLine(x - 5, y - gap, x + 5, y - gap);
                break;
            }
        }
    }
    return dxf_text::EntitiesSection(entities);
}

TEST(DrawPassRegion, HoverBesideNearNeighboursGivesTheWholePassPixels) {
    ::setenv("QUADREL_REGISTRY", KW_REGISTRY_FILE, 1);
    PassCounts counts;
    for (const bool swapExchanges : {false, true}) {
        quadrel::CQuadrelDoc document;
        std::string message;
        const auto path = kwtest::WriteScratchFile(NeighbourDrawing(), "neighbours.dxf");
        ASSERT_TRUE(document.OnOpenDocument(path.string(), &message)) << message;
        CKwDxf& drawing = document.Drawing();
        drawing.SetDataHeadPosition();
        while (drawing.IsDataAvailable()) {
            drawing.SetDataNextPosition();
            char layer[260] = {};
            unsigned type = 0, count = 0;
            unsigned long id = 0;
            bool selected = false;
            drawing.GetDataParams(layer[0], type, id, count, selected);
            if (std::string(layer) == "SEL")
                SetSelected(document, id, true);
        }
        ViewPair pair{
            document, swapExchanges ? "neighbours (exchanging swap)" : "neighbours", counts, {}, {}};
        ASSERT_TRUE(pair.kept.Create(document, true, swapExchanges) && pair.whole.Create(document, false));
        pair.Step("first pass", [](quadrel::DrawingView&) {});
        pair.HoverEach("fit");
        ASSERT_FALSE(HasFatalFailure());
    }
    std::printf("%d steps, %d region passes\n", counts.steps, counts.regionPasses);
    EXPECT_GT(counts.regionPasses, counts.steps * 9 / 10) << "of " << counts.steps;
}

} // namespace
