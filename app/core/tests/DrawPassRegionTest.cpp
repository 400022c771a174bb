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

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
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

    bool Create(quadrel::CQuadrelDoc& document, bool keep) {
        if (!view.OnCreate(surface.Handle()))
            return false;
        view.SetDocument(&document);
        view.OnSize(kWidth, kHeight);
        view.FitView();
        view.SetKeepPicture(keep);
        view.SetRecordPansFrom(0);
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

TEST(DrawPassRegion, HoverOverAKeptPictureGivesTheWholePassPixels) {
    ::setenv("QUADREL_REGISTRY", KW_REGISTRY_FILE, 1);
    const auto files = CorpusFiles();
    if (files.empty())
        GTEST_SKIP() << "corpus missing";
    int regionPasses = 0, replayPasses = 0, steps = 0;
    for (const auto& path : files) {
        quadrel::CQuadrelDoc document;
        std::string message;
        if (!document.OnOpenDocument(path.string(), &message) || document.EntityCount() < 1)
            continue;
        ViewOnSurface kept, whole;
        ASSERT_TRUE(kept.Create(document, true) && whole.Create(document, false));
        // Both views take each step; the kept view's pass may redraw a region only.
        auto step = [&](const std::string& what, const std::function<void(quadrel::DrawingView&)>& change) {
            change(kept.view);
            change(whole.view);
            whole.view.InvalidatePicture();
            ASSERT_TRUE(kept.view.DrawPass());
            ASSERT_TRUE(whole.view.DrawPass());
            regionPasses += kept.view.LastPassWasRegion();
            replayPasses += kept.view.LastPassWasReplay();
            ++steps;
            ASSERT_EQ(DifferingPixels(kept.surface.ReadPixels(), whole.surface.ReadPixels()), 0)
                << path << ": " << what
                << (kept.view.LastPassWasRegion()   ? " (region pass)"
                    : kept.view.LastPassWasReplay() ? " (replayed)"
                                                    : "");
            ASSERT_EQ(kept.view.ShownEntity(), whole.view.ShownEntity()) << path << ": " << what;
        };
        auto hoverSweep = [&](const std::string& state) {
            for (int y = kHeight / 6; y < kHeight; y += kHeight / 3)
                for (int x = kWidth / 8; x < kWidth; x += kWidth / 4) {
                    // Both pick: a pick pass leaves the control as it found it, in either view.
                    const auto hits = kept.view.PickEntities(x, y, kPickBox);
                    ASSERT_EQ(hits, whole.view.PickEntities(x, y, kPickBox));
                    const unsigned long id = hits.empty() ? 0 : hits.front();
                    step(state + " hover at " + std::to_string(x) + "," + std::to_string(y),
                         [id](quadrel::DrawingView& view) { view.SetHoveredEntity(id); });
                }
            // A repaint with nothing changed, as after the window was uncovered.
            step(state + " repaint", [](quadrel::DrawingView&) {});
        };
        step("first pass", [](quadrel::DrawingView&) {});
        hoverSweep("fit");
        // Pans by a tenth of the window each way, and one beyond what a recording covers.
        auto panSteps = [&](const std::string& state) {
            const int pans[][2] = {
                {kWidth / 10, 0}, {0, kHeight / 10}, {-kWidth / 10, -kHeight / 10}, {kWidth, 0}, {7, -3}};
            for (const auto& pan : pans)
                step(state + " pan by " + std::to_string(pan[0]) + "," + std::to_string(pan[1]),
                     [&pan](quadrel::DrawingView& view) {
                         view.Control()->SetZoomPan(view.DeviceContext(), pan[0], pan[1]);
                         view.ViewPanned();
                     });
        };
        panSteps("fit");
        hoverSweep("panned");
        step("zoom", [](quadrel::DrawingView& view) {
            view.Control()->SetMouseWheel(view.DeviceContext(), 120, kWidth / 3, kHeight / 2, 0.5);
            view.InvalidatePicture();
        });
        hoverSweep("zoomed");
        // Clicks that select (and one that deselects) entities, which then draw grips and guides at
        // their centres and control points.
        const auto hits = kept.view.PickEntities(kWidth / 2, kHeight / 2, kWidth);
        whole.view.PickEntities(kWidth / 2, kHeight / 2, kWidth);
        for (std::size_t i = 0; i < hits.size() && i < 12; i += 3) {
            const unsigned long id = hits[i];
            SetSelected(document, id, true);
            step("select " + std::to_string(id),
                 [id](quadrel::DrawingView& view) { view.EntityRestyled(id); });
        }
        hoverSweep("with a selection");
        panSteps("with a selection");
        if (!hits.empty()) {
            const unsigned long id = hits.front();
            SetSelected(document, id, false);
            step("deselect " + std::to_string(id),
                 [id](quadrel::DrawingView& view) { view.EntityRestyled(id); });
        }
    }
    std::printf("%d steps, %d region passes, %d replayed pans\n", steps, regionPasses, replayPasses);
    EXPECT_GT(steps, 1000);
    EXPECT_GT(regionPasses, steps / 4) << "of " << steps;
    EXPECT_GT(replayPasses, steps / 20) << "of " << steps;
}

} // namespace
