// One table of awkward bulged segments through every place that turns a bulge into an arc: explode,
// the drawing's extents, offset and the view's drawing. Where no arc can be represented (coincident
// ends, a bulge of 0, below about 2.5e-9 or above 4e8, infinite or not a number, a chord beyond the
// range of a double) each of them treats the segment as straight; where there is an arc, everything
// they make is finite and stays near the segment.
#include "quadrel/DrawPass.h"
#include "quadrel/QuadrelDoc.h"

#include "KwDraw.h"
#include "KwDxf.h"
#include "kw/EntityValues.h"
#include "kw/OffscreenSurface.h"
#include "kw/RendererLeaks.h"
#include "kwtest/DxfText.h"
#include "kwtest/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

KW_IGNORE_RENDERER_LEAKS()

namespace {

struct Segment {
    const char* name;
    double px, py, qx, qy;
    const char* bulge; // as the file states it
    bool arc;          // whether the segment stands for an arc
    bool writtenArc;   // whether explode writes it as an ARC: a radius below the written decimals is not
};

const Segment kSegments[] = {
    {"coincident ends", 3, 4, 3, 4, "1", false, false},
    {"bulge 0", 0, 0, 10, 0, "0", false, false},
    {"tiny bulge", 0, 0, 10, 0, "1e-12", false, false},
    {"tiny negative bulge", 0, 0, 10, 0, "-1e-12", false, false},
    {"huge bulge", 0, 0, 10, 0, "1e12", false, false},
    {"infinite bulge", 0, 0, 10, 0, "inf", false, false},
    {"negative infinite bulge", 0, 0, 10, 0, "-inf", false, false},
    {"bulge not a number", 0, 0, 10, 0, "nan", false, false},
    {"chord beyond the range of a double", -1e200, 0, 1e200, 0, "1", false, false},
    {"huge coordinates, short chord", 1e15, 1e15, 1e15 + 8, 1e15, "1", true, true},
    {"near-coincident ends", 1, 1, 1 + 1e-12, 1, "1", true, false},
    {"half circle clockwise", 0, 0, 10, 0, "-1", true, true},
    {"near a whole circle", 0, 0, 10, 0, "1000", true, true},
};

double BulgeOf(const Segment& s) {
    return std::strtod(s.bulge, nullptr);
}

double Chord(const Segment& s) {
    return std::hypot(s.qx - s.px, s.qy - s.py);
}

// The box a sane result stays in: the chord's box, grown by the arc's reach (the radius for a sweep
// above a half turn, else the sagitta) and by slack for the extents' margin and rounding.
struct Neighbourhood {
    double x0, y0, x1, y1;

    bool Holds(double x, double y) const {
        return std::isfinite(x) && std::isfinite(y) && x >= x0 && x <= x1 && y >= y0 && y <= y1;
    }
};

Neighbourhood Near(const Segment& s, double slack) {
    double reach = 0.0;
    if (s.arc) {
        const double b = std::fabs(BulgeOf(s));
        reach = Chord(s) * (b <= 1.0 ? b / 2.0 : (1.0 / b + b) / 2.0);
    }
    const double rounding =
        1e-9 * std::max({std::fabs(s.px), std::fabs(s.py), std::fabs(s.qx), std::fabs(s.qy)});
    const double grow = reach + slack + rounding;
    return {std::min(s.px, s.qx) - grow, std::min(s.py, s.qy) - grow, std::max(s.px, s.qx) + grow,
            std::max(s.py, s.qy) + grow};
}

double DistanceToSegment(const Segment& s, double x, double y) {
    const double dx = s.qx - s.px, dy = s.qy - s.py;
    const double along = std::clamp(((x - s.px) * dx + (y - s.py) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(x - (s.px + along * dx), y - (s.py + along * dy));
}

// The bulge goes in as written: "inf", "nan" and 1e-12 have no six-decimal form.
std::string DrawingOf(const Segment& s, const char* bulge) {
    using dxf_text::ExactNumber;
    return dxf_text::EntitiesSection(dxf_text::Groups({{0, "LWPOLYLINE"},
                                                       {8, "0"},
                                                       {90, "2"},
                                                       {70, "0"},
                                                       {10, ExactNumber(s.px)},
                                                       {20, ExactNumber(s.py)},
                                                       {42, bulge},
                                                       {10, ExactNumber(s.qx)},
                                                       {20, ExactNumber(s.qy)}}));
}

// One entity's values as the query interface packs them.
struct Values {
    unsigned type = 0;
    unsigned count = 0;
    std::vector<double> a[kw::kValueArrays];
};

using ParamsQuery = int (CKwDxf::*)(char& layer, unsigned int& type, unsigned long& id, unsigned int& count,
                                    bool& selected);

Values Read(CKwDxf& drawing, ParamsQuery params, kw::ValueQuery<CKwDxf> query) {
    Values v;
    char layer[kw::ValueBuffers::kTextSize] = {};
    unsigned long id = 0;
    bool selected = false;
    (drawing.*params)(layer[0], v.type, id, v.count, selected);
    kw::ValueBuffers buffers;
    buffers.Clear(v.count);
    unsigned color = 0;
    kw::QueryValues(drawing, query, v.type, &color, buffers);
    for (int k = 0; k < kw::kValueArrays; ++k)
        v.a[k].assign(buffers.a(k), buffers.a(k) + v.count + 1);
    return v;
}

std::vector<Values> Entities(CKwDxf& drawing) {
    std::vector<Values> all;
    drawing.SetDataHeadPosition();
    while (drawing.IsDataAvailable()) {
        drawing.SetDataNextPosition();
        all.push_back(Read(drawing, &CKwDxf::GetDataParams, &CKwDxf::GetDataValue));
    }
    return all;
}

std::vector<Values> HistoryNew(CKwDxf& drawing) {
    std::vector<Values> all;
    if (drawing.SetHistoryNewHeadPosition() != 0)
        return all;
    while (drawing.SetHistoryNewNextPosition() == 0)
        all.push_back(Read(drawing, &CKwDxf::GetHistoryNewParams, &CKwDxf::GetHistoryNewValue));
    return all;
}

class BulgeSegmentTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("QUADREL_REGISTRY", KW_REGISTRY_FILE, 1);
        directory_ = kwtest::FreshTestDirectory();
    }

    std::string Write(const std::string& text) {
        const auto path = (directory_ / "segment.dxf").string();
        std::ofstream(path) << text;
        return path;
    }

    void OpenDrawing(CKwDxf& drawing, const Segment& s) {
        ASSERT_EQ(drawing.Open(Write(DrawingOf(s, s.bulge)).c_str()), 0);
    }

    // Explode gives the straight segment's LINE, or one ARC from one end to the other.
    void CheckExplode(const Segment& s) {
        CKwDxf drawing;
        OpenDrawing(drawing, s);
        drawing.SetDataSelectedAll();
        ASSERT_EQ(drawing.ModifyExplode(0.05, 0.01, 50000, 0), 0);
        const std::vector<Values> made = Entities(drawing);
        ASSERT_EQ(made.size(), 1u);
        const Values& v = made[0];
        // The saved text holds seven decimals; the ends lie on the segment's ends within that.
        const double tolerance = 1e-7 + 1e-15 * std::max(std::fabs(s.px), std::fabs(s.py));
        if (!s.writtenArc) {
            using L = kw::LineValues;
            ASSERT_EQ(v.type, kw::kTypeLine);
            EXPECT_NEAR(v.a[L::kStartX][0], s.px, tolerance);
            EXPECT_NEAR(v.a[L::kStartY][0], s.py, tolerance);
            EXPECT_NEAR(v.a[L::kEndX][0], s.qx, tolerance);
            EXPECT_NEAR(v.a[L::kEndY][0], s.qy, tolerance);
            return;
        }
        using A = kw::ArcValues;
        ASSERT_EQ(v.type, kw::kTypeArc);
        const double cx = v.a[A::kCentreX][0], cy = v.a[A::kCentreY][0], radius = v.a[A::kRadius][0];
        const double start = v.a[A::kStartAngle][0], end = v.a[A::kEndAngle][0];
        ASSERT_TRUE(std::isfinite(start) && std::isfinite(end) && radius > 0 && std::isfinite(radius));
        const Neighbourhood near = Near(s, 1e-6);
        const double sweep = (end > start ? end - start : end - start + 360) * std::acos(-1.0) / 180;
        for (int k = 0; k <= 64; ++k) {
            const double t = start * std::acos(-1.0) / 180 + sweep * k / 64;
            EXPECT_TRUE(near.Holds(cx + radius * std::cos(t), cy + radius * std::sin(t))) << "step " << k;
        }
        const double a0 = start * std::acos(-1.0) / 180, a1 = a0 + sweep;
        const bool clockwise = BulgeOf(s) < 0;
        const double fromX = cx + radius * std::cos(clockwise ? a1 : a0),
                     fromY = cy + radius * std::sin(clockwise ? a1 : a0);
        const double toX = cx + radius * std::cos(clockwise ? a0 : a1),
                     toY = cy + radius * std::sin(clockwise ? a0 : a1);
        // The angles hold seven decimals of a degree too.
        const double endTolerance = tolerance + radius * 2e-9;
        EXPECT_NEAR(fromX, s.px, endTolerance);
        EXPECT_NEAR(fromY, s.py, endTolerance);
        EXPECT_NEAR(toX, s.qx, endTolerance);
        EXPECT_NEAR(toY, s.qy, endTolerance);
    }

    // The drawing's extents hold both ends and stay near the segment.
    void CheckExtents(const Segment& s) {
        CKwDxf drawing;
        OpenDrawing(drawing, s);
        double box[6];
        ASSERT_EQ(drawing.GetDrawFit(box[0], box[1], box[2], box[3], box[4], box[5]), 0);
        const Neighbourhood near = Near(s, 0.02);
        EXPECT_TRUE(near.Holds(box[0], box[1]) && near.Holds(box[3], box[4]))
            << box[0] << " " << box[1] << " " << box[3] << " " << box[4];
        EXPECT_LE(box[0], std::min(s.px, s.qx));
        EXPECT_LE(box[1], std::min(s.py, s.qy));
        EXPECT_GE(box[3], std::max(s.px, s.qx));
        EXPECT_GE(box[4], std::max(s.py, s.qy));
    }

    // Every vertex of the offset pieces is finite and within the distance of the segment's
    // neighbourhood, and every bulge finite; of a straight segment, every vertex lies at the distance.
    void CheckOffset(const Segment& s) {
        CKwDxf drawing;
        OpenDrawing(drawing, s);
        drawing.SetDataSelectedAll();
        const double distance = std::max(Chord(s), 1.0) / 4.0;
        const double pickX = (s.px + s.qx) / 2.0, pickY = (s.py + s.qy) / 2.0 + distance;
        drawing.ModifyOffset(distance, pickX, pickY, 0, 0, 0, nullptr, 0);
        const Neighbourhood near = Near(s, 1.01 * distance + 1e-6);
        for (const Values& v : HistoryNew(drawing)) {
            using P = kw::PolylineValues;
            ASSERT_EQ(v.type, kw::kTypeLWPolyLine);
            for (unsigned i = 0; i < v.count; ++i) {
                const double x = v.a[P::kX][i], y = v.a[P::kY][i];
                EXPECT_TRUE(near.Holds(x, y)) << x << " " << y;
                EXPECT_TRUE(std::isfinite(v.a[P::kBulge][i]));
                if (!s.arc) {
                    EXPECT_NEAR(DistanceToSegment(s, x, y), distance, 1e-6 * distance);
                }
            }
        }
    }

    // No arc: the view draws what it draws of the same segment with bulge 0.
    void CheckDrawing(const Segment& s) {
        if (s.arc)
            return;
        const auto straight = Picture(DrawingOf(s, "0"));
        EXPECT_TRUE(Picture(DrawingOf(s, s.bulge)) == straight);
    }

    std::vector<std::uint8_t> Picture(const std::string& text) {
        kw::OffscreenSurface surface{160, 120};
        quadrel::CQuadrelDoc document;
        quadrel::DrawingView view;
        std::string message;
        EXPECT_TRUE(document.OnOpenDocument(Write(text), &message)) << message;
        EXPECT_TRUE(view.OnCreate(surface.Handle()));
        view.SetDocument(&document);
        view.OnSize(160, 120);
        view.FitView();
        EXPECT_TRUE(view.DrawPass());
        auto pixels = surface.ReadPixels();
        view.OnDestroy();
        return pixels;
    }

    std::filesystem::path directory_;
};

TEST_F(BulgeSegmentTest, AwkwardSegmentsGiveAStraightSegmentOrAnArcNearItInEveryUser) {
    for (const Segment& s : kSegments) {
        SCOPED_TRACE(s.name);
        CheckExplode(s);
        CheckExtents(s);
        CheckOffset(s);
        CheckDrawing(s);
    }
}

} // namespace
