// What the cuts of a small plate are: which side the tool runs on, what is left out, the order of
// holes and outline, where each cut starts, and how loose pieces become contours.
#include <kw/Cam.h>

#include <KwDxf.h>
#include <kwtest/Messages.h>

#include <gtest/gtest.h>

#include "PathDistance.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using kw::cam::Cut;
using kw::cam::Side;

// DXF entities written from group pairs.
struct Entities {
    std::string text;

    void Pair(int code, const std::string& value) { text += std::to_string(code) + "\n" + value + "\n"; }
    void Pair(int code, double value) { Pair(code, std::to_string(value)); }
    Entities& Line(double x0, double y0, double x1, double y1) {
        Pair(0, "LINE");
        Pair(8, "CUT");
        Pair(10, x0), Pair(20, y0), Pair(11, x1), Pair(21, y1);
        return *this;
    }
    Entities& Circle(double x, double y, double r, const std::string& layer = "CUT") {
        Pair(0, "CIRCLE");
        Pair(8, layer);
        Pair(10, x), Pair(20, y), Pair(40, r);
        return *this;
    }
    // A closed polyline of (x, y, bulge) vertices.
    Entities& Polyline(std::initializer_list<std::array<double, 3>> vertices) {
        Pair(0, "LWPOLYLINE");
        Pair(8, "CUT");
        Pair(90, std::to_string(vertices.size()));
        Pair(70, "1");
        for (const auto& v : vertices) {
            Pair(10, v[0]), Pair(20, v[1]);
            if (v[2] != 0.0)
                Pair(42, v[2]);
        }
        return *this;
    }
    std::string Drawing() const { return "0\nSECTION\n2\nENTITIES\n" + text + "0\nENDSEC\n0\nEOF\n"; }
};

struct Plan {
    std::vector<Cut> cuts;
    kw::cam::ExportSummary summary;
};

Plan PlanOf(const Entities& entities, double radius, Side side = Side::Auto, bool closedOnly = false,
            double lead = 0.0) {
    char name[] = "/tmp/kwcam-plan-XXXXXX";
    const int file = mkstemp(name);
    close(file);
    std::ofstream(name) << entities.Drawing();
    CKwDxf drawing;
    drawing.Open(name);
    std::filesystem::remove(name);
    kw::cam::ProgramOptions options;
    options.toolRadius = radius;
    options.side = side;
    options.closedOnly = closedOnly;
    options.lead = lead;
    Plan plan;
    plan.cuts = kw::cam::PlanCuts(kw::cam::ReadContours(drawing, {}), options, plan.summary);
    return plan;
}

struct Extent {
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
};

// The box of a cut, its arcs' extremes included.
Extent Box(const Cut& cut) {
    Extent box;
    auto add = [&](double x, double y) {
        box.x0 = std::min(box.x0, x), box.y0 = std::min(box.y0, y);
        box.x1 = std::max(box.x1, x), box.y1 = std::max(box.y1, y);
    };
    const auto& v = cut.path.vertices;
    for (std::size_t i = 0; i < v.size(); ++i) {
        add(v[i].x, v[i].y);
        const auto& next = v[(i + 1) % v.size()];
        const double b = v[i].bulge;
        if (b == 0.0 || (i + 1 == v.size() && !cut.path.closed))
            continue;
        // Centre (1/b - b)/4 chords left of the chord's middle; radius chord (1 + b^2) / 4|b|.
        const double dx = next.x - v[i].x, dy = next.y - v[i].y, chord = std::hypot(dx, dy);
        const double k = (1 / b - b) / 4, cx = (v[i].x + next.x) / 2 - k * dy,
                     cy = (v[i].y + next.y) / 2 + k * dx;
        const double r = chord * (1 + b * b) / (4 * std::fabs(b));
        for (auto [qx, qy] : {std::pair{cx + r, cy}, {cx - r, cy}, {cx, cy + r}, {cx, cy - r}}) {
            const double cross = dx * (qy - v[i].y) - dy * (qx - v[i].x);
            if (b > 0 ? cross < 0 : cross > 0)
                add(qx, qy);
        }
    }
    return box;
}

// A plate 100 x 100 with a hole of radius 10, a slot with round ends and a hole too small for a
// tool of radius 0.75.
Entities Plate() {
    Entities plate;
    plate.Polyline({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}});
    plate.Circle(30, 30, 10);
    plate.Polyline({{60, 70, 0}, {80, 70, 1}, {80, 76, 0}, {60, 76, 1}});
    plate.Circle(80, 20, 0.5);
    return plate;
}

TEST(CutPlan, ToolRunsOnTheWasteSideAndHolesTooSmallAreLeftOut) {
    const kwtest::QuietMessages quiet;
    const Plan plan = PlanOf(Plate(), 0.75);
    EXPECT_EQ(plan.summary.contours, 4);
    EXPECT_EQ(plan.summary.cut, 3);
    ASSERT_EQ(plan.summary.skipped, 1);
    EXPECT_NE(plan.summary.skippedReasons[0].find("narrower than the tool"), std::string::npos);
    ASSERT_EQ(plan.cuts.size(), 3u);
    // Holes first, nearest first from the origin; the outline last, grown by the radius.
    const Extent hole = Box(plan.cuts[0]);
    EXPECT_NEAR(hole.x1 - hole.x0, 2 * 9.25, 1e-9);
    const Extent slot = Box(plan.cuts[1]);
    EXPECT_NEAR(slot.x0, 60 - 3 + 0.75, 1e-9);
    EXPECT_NEAR(slot.y1 - slot.y0, 6 - 1.5, 1e-9);
    const Extent outline = Box(plan.cuts[2]);
    EXPECT_NEAR(outline.x0, -0.75, 1e-9);
    EXPECT_NEAR(outline.y1, 100.75, 1e-9);
}

TEST(CutPlan, EachCutStartsNearestToWhereTheToolIs) {
    const Plan plan = PlanOf(Plate(), 0.75);
    ASSERT_EQ(plan.cuts.size(), 3u);
    // The hole's nearest point to the origin lies on the line from its centre to the origin.
    const auto& start = plan.cuts[0].path.vertices[0];
    EXPECT_NEAR(start.x, 30 - 9.25 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(start.y, 30 - 9.25 / std::sqrt(2.0), 1e-9);
    // The outline starts at its corner nearest the slot's cut end, the last position of the tool.
    const auto& slotEnd = plan.cuts[1].path.vertices[0];
    const auto& outlineStart = plan.cuts[2].path.vertices[0];
    for (const auto& v : plan.cuts[2].path.vertices)
        EXPECT_GE(std::hypot(v.x - slotEnd.x, v.y - slotEnd.y) + 1e-12,
                  std::hypot(outlineStart.x - slotEnd.x, outlineStart.y - slotEnd.y));
}

TEST(CutPlan, LeadsRunOnTheWasteSideAndBackToWhereTheyStarted) {
    const Plan plan = PlanOf(Plate(), 0.75, Side::Auto, false, 2.0);
    ASSERT_EQ(plan.cuts.size(), 3u);
    for (const Cut& cut : plan.cuts) {
        const auto& v = cut.path.vertices;
        EXPECT_FALSE(cut.path.closed);
        EXPECT_NEAR(std::hypot(v[1].x - v[0].x, v[1].y - v[0].y), 2.0, 1e-9);
        EXPECT_EQ(v.front().x, v.back().x);
        EXPECT_EQ(v.front().y, v.back().y);
    }
    // The hole's lead starts nearer its centre than its cut; the outline's outside the plate.
    const auto& holeLead = plan.cuts[0].path.vertices[0];
    EXPECT_NEAR(std::hypot(holeLead.x - 30, holeLead.y - 30), 9.25 - 2.0, 1e-9);
    const auto& outlineLead = plan.cuts[2].path.vertices[0];
    EXPECT_TRUE(outlineLead.x < -0.75 || outlineLead.x > 100.75 || outlineLead.y < -0.75 ||
                outlineLead.y > 100.75);
}

TEST(CutPlan, EveryExampleContourIsCutAtTheToolRadiusFromIt) {
    const double radius = 0.75;
    std::size_t checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(KW_EXAMPLES_DIR)) {
        if (entry.path().extension() != ".dxf")
            continue;
        CKwDxf drawing;
        ASSERT_EQ(drawing.Open(entry.path().string().c_str()), 0);
        const std::vector<kw::cam::Contour> contours = kw::cam::ReadContours(drawing, {});
        kw::cam::ProgramOptions options;
        options.toolRadius = radius;
        kw::cam::ExportSummary summary;
        const std::vector<Cut> cuts = kw::cam::PlanCuts(contours, options, summary);
        EXPECT_EQ(summary.skipped, 0) << entry.path().filename();
        for (const Cut& cut : cuts) {
            const auto& contour = contours[static_cast<std::size_t>(cut.contour)];
            if (!contour.path.closed)
                continue;
            for (const auto& vertex : cut.path.vertices) {
                // Mitred corners lie farther than the radius; nothing lies nearer.
                const double distance = DistanceToPath(contour.path, vertex.x, vertex.y);
                EXPECT_GE(distance, radius - 1e-6) << entry.path().filename() << " contour " << cut.contour;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 100u);
}

TEST(CutPlan, SideChoosesTheToolSide) {
    struct Case {
        Side side;
        double holeDiameter;
        double outlineWidth;
    };
    for (const Case& c : {Case{Side::Outside, 2 * 10.75, 101.5}, Case{Side::Inside, 2 * 9.25, 98.5},
                          Case{Side::On, 20.0, 100.0}}) {
        const Plan plan = PlanOf(
            Entities().Polyline({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}}).Circle(30, 30, 10),
            0.75, c.side);
        ASSERT_EQ(plan.cuts.size(), 2u);
        EXPECT_NEAR(Box(plan.cuts[0]).x1 - Box(plan.cuts[0]).x0, c.holeDiameter, 1e-9);
        EXPECT_NEAR(Box(plan.cuts[1]).x1 - Box(plan.cuts[1]).x0, c.outlineWidth, 1e-9);
    }
}

TEST(CutPlan, APartInAHoleIsCutFromOutsideAndBeforeTheHole) {
    Entities nested;
    nested.Polyline({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}});
    nested.Polyline({{20, 20, 0}, {80, 20, 0}, {80, 80, 0}, {20, 80, 0}});
    nested.Circle(50, 50, 10);
    const Plan plan = PlanOf(nested, 1.0);
    ASSERT_EQ(plan.cuts.size(), 3u);
    // The circle is held by two contours: a part again, cut outside; then the hole it lies in, then the
    // plate.
    EXPECT_NEAR(Box(plan.cuts[0]).x1 - Box(plan.cuts[0]).x0, 22.0, 1e-9);
    EXPECT_NEAR(Box(plan.cuts[1]).x1 - Box(plan.cuts[1]).x0, 58.0, 1e-9);
    EXPECT_NEAR(Box(plan.cuts[2]).x1 - Box(plan.cuts[2]).x0, 102.0, 1e-9);
}

TEST(CutPlan, LinesAndArcsWhoseEndsMeetAreOneContour) {
    // A rounded rectangle of lines and arcs drawn in no order and in both directions, with ends
    // that miss each other by less than the join tolerance; and one line that stays open.
    Entities pieces;
    pieces.Line(10, 0, 90, 0);
    pieces.Line(90.0004, 50, 10, 50);
    pieces.Line(0, 40, 0, 10);
    pieces.Line(100, 10, 100, 40.0003);
    pieces.Pair(0, "ARC"), pieces.Pair(10, 90.0), pieces.Pair(20, 10.0), pieces.Pair(40, 10.0),
        pieces.Pair(50, 270.0), pieces.Pair(51, 360.0);
    pieces.Pair(0, "ARC"), pieces.Pair(10, 90.0), pieces.Pair(20, 40.0), pieces.Pair(40, 10.0),
        pieces.Pair(50, 0.0), pieces.Pair(51, 90.0);
    pieces.Pair(0, "ARC"), pieces.Pair(10, 10.0), pieces.Pair(20, 40.0), pieces.Pair(40, 10.0),
        pieces.Pair(50, 90.0), pieces.Pair(51, 180.0);
    pieces.Pair(0, "ARC"), pieces.Pair(10, 10.0), pieces.Pair(20, 10.0), pieces.Pair(40, 10.0),
        pieces.Pair(50, 180.0), pieces.Pair(51, 270.0);
    pieces.Line(200, 0, 210, 0);
    const Plan plan = PlanOf(pieces, 0.0);
    EXPECT_EQ(plan.summary.contours, 2);
    ASSERT_EQ(plan.cuts.size(), 2u);
    const auto closed = plan.cuts[0].path.closed ? plan.cuts[0] : plan.cuts[1];
    EXPECT_TRUE(closed.path.closed);
    EXPECT_EQ(closed.path.vertices.size(), 8u);
    EXPECT_NEAR(plan.summary.cutLength, 2 * 80 + 2 * 30 + 2 * 3.14159265358979 * 10 + 10, 1e-2);

    const Plan closedOnly = PlanOf(pieces, 0.0, Side::Auto, true);
    EXPECT_EQ(closedOnly.cuts.size(), 1u);
    EXPECT_EQ(closedOnly.summary.skipped, 1);
}

} // namespace
