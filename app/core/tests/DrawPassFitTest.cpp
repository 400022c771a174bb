// The first view shows the whole drawing: a stored drawing size is the view's range only when it holds
// the drawing's extents (within 1 % of their size); over the corpus and the examples, every entity's
// box lies inside the window the first fit gives.
#include "quadrel/DocumentKind.h"
#include "quadrel/DrawPass.h"
#include "quadrel/QuadrelDoc.h"
#include "quadrel/Strings.h"

#include "KwDraw.h"
#include "KwDxf.h"
#include "KwNC.h"
#include "kw/OffscreenSurface.h"
#include "kw/RendererLeaks.h"
#include "kwtest/CorpusFiles.h"
#include "kwtest/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

KW_IGNORE_RENDERER_LEAKS()

namespace {

// An entity's box is widened while its points are added: when its width or height is still zero it
// is made 0.01, and later points only move the other side. So a box may reach 0.01 beyond its
// geometry (and the drawing's extents) on its maximum sides; the geometry is what must be in view.
constexpr double kBoxWidening = 0.01;

struct Window {
    double x0, y0, x1, y1;
};

class DrawPassFitTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ::setenv("QUADREL_REGISTRY", KW_REGISTRY_FILE, 1); }

    // Opens the file in a new document and view of the editor's default size, fits it and answers the
    // control's window.
    Window FirstWindow(const std::string& path) {
        view_.reset(); // a view fits itself once: each file gets a new one
        document_ = std::make_unique<quadrel::CQuadrelDoc>();
        view_ = std::make_unique<quadrel::DrawingView>();
        std::string message;
        // A file without sections is refused (the library's corpus test holds that to the manifest).
        const bool opened = document_->OnOpenDocument(path, &message);
        EXPECT_TRUE(opened || message.rfind(quadrel::LoadString(quadrel::strings::kNoDxfSection), 0) == 0)
            << path << ": " << message;
        EXPECT_TRUE(view_->OnCreate(surface_.Handle()));
        view_->SetDocument(document_.get());
        view_->OnSize(quadrel::kFirstViewWidth, quadrel::kFirstViewHeight);
        view_->FitView();
        double v[6] = {};
        view_->Control()->GetDrawSize(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
        return {v[0], v[1], v[3], v[4]};
    }

    // Identifiers of the top-level entities whose box does not lie inside the window.
    template <class Source>
    static std::vector<unsigned long> Outside(Source& source, const Window& window) {
        const double slack = 1e-9 * std::max(window.x1 - window.x0, window.y1 - window.y0);
        std::vector<unsigned long> outside;
        source.SetDataHeadPosition();
        while (source.IsDataAvailable()) {
            source.SetDataNextPosition();
            double b[6] = {};
            if (source.GetCurrentDataMinMax(b[0], b[1], b[2], b[3], b[4], b[5]) != 0)
                continue;
            char name[512] = {};
            unsigned int type = 0, count = 0;
            unsigned long id = 0;
            bool selected = false;
            source.GetDataParams(*name, type, id, count, selected);
            if (b[0] < window.x0 - slack || b[1] < window.y0 - slack ||
                b[3] - kBoxWidening > window.x1 + slack || b[4] - kBoxWidening > window.y1 + slack)
                outside.push_back(id);
        }
        return outside;
    }

    std::string Write(const std::string& text) { return kwtest::WriteScratchFile(text, "fit.dxf").string(); }

    void TearDown() override { view_.reset(); }

    kw::OffscreenSurface surface_{quadrel::kFirstViewWidth, quadrel::kFirstViewHeight};
    std::unique_ptr<quadrel::CQuadrelDoc> document_;
    std::unique_ptr<quadrel::DrawingView> view_;
};

// A LINE from (0, 0) to (100, 0) and one from (0, 20) to (100, 20) under a HEADER storing the given
// drawing size.
std::string TwoLines(const std::string& x0, const std::string& y0, const std::string& x1,
                     const std::string& y1) {
    std::string text = "0\nSECTION\n2\nHEADER\n9\n$EXTMIN\n10\n" + x0 + "\n20\n" + y0 +
                       "\n30\n0\n9\n$EXTMAX\n10\n" + x1 + "\n20\n" + y1 +
                       "\n30\n0\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    for (const char* y : {"0", "20"})
        text += std::string("0\nLINE\n8\n0\n10\n0\n20\n") + y + "\n30\n0\n11\n100\n21\n" + y + "\n31\n0\n";
    return text + "0\nENDSEC\n0\nEOF\n";
}

struct StoredSizeCase {
    const char* name;
    const char *x0, *y0, *x1, *y1;
    bool used; // the view's range is the stored size (grown to the extents), not the extents alone
};

TEST_F(DrawPassFitTest, StoredSizeIsTheRangeOnlyWhenItHoldsTheExtents) {
    const StoredSizeCase cases[] = {
        {"larger on every side", "-300", "-300", "200", "200", true},
        {"short of the extents by less than 1 %", "-300", "0.15", "99.5", "19.9", true},
        {"crops the right end by 2 %", "-300", "0", "98", "20", false},
        {"crops the top by 5 %", "-300", "0", "100", "19", false},
        {"lies beside the drawing", "-300", "-300", "-200", "-200", false},
        {"one point", "5", "5", "5", "5", false},
        {"the placeholders 1e+20", "1e+20", "1e+20", "-1e+20", "-1e+20", false},
    };
    for (const StoredSizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Window window = FirstWindow(Write(TwoLines(c.x0, c.y0, c.x1, c.y1)));
        EXPECT_TRUE(Outside(document_->Drawing(), window).empty());
        // The stored sizes that are used reach 300 units to the left of the drawing.
        if (c.used)
            EXPECT_LE(window.x0, -300.0);
        else
            EXPECT_GT(window.x0, -100.0);
        const quadrel::FirstViewRange range = quadrel::FirstViewOf(document_->Drawing());
        EXPECT_TRUE(range.fitValid);
        EXPECT_EQ(range.x1, c.used ? std::max(100.0, std::atof(c.x1)) : 100.0);
    }
}

// Every DXF drawing and NC program of the corpus and the examples: after the first fit, no entity's box
// reaches outside the window.
TEST_F(DrawPassFitTest, EveryEntityOfEveryFileLiesInsideTheFirstWindow) {
    std::vector<std::filesystem::path> files;
    for (const std::filesystem::path& folder :
         {kwtest::CorpusDirectory(), std::filesystem::path(KW_EXAMPLES_DIR)})
        for (const auto& path : kwtest::FilesBelow(folder))
            if (quadrel::DocumentKindOf(path.string()) != quadrel::kDocumentNone)
                files.push_back(path);
    std::sort(files.begin(), files.end());
    int drawings = 0, programs = 0;
    for (const auto& path : files) {
        const Window window = FirstWindow(path.string());
        if (document_->EntityCount() < 1)
            continue;
        const bool drawing = document_->Kind() == quadrel::kDocumentDxf;
        const auto outside =
            drawing ? Outside(document_->Drawing(), window) : Outside(document_->Program(), window);
        EXPECT_TRUE(outside.empty()) << path << ": " << outside.size() << " entities outside, the first "
                                     << outside.front();
        ++(drawing ? drawings : programs);
    }
    EXPECT_GE(drawings, 6);
    EXPECT_GE(programs, 2);
    if (!std::filesystem::is_directory(KW_CORPUS_DIR))
        GTEST_SKIP() << "corpus missing: the examples alone were checked";
    std::printf("%d drawings, %d programs\n", drawings, programs);
}

} // namespace
