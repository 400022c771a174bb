// The bounding points of each curve kind: arcs by their sweep, ellipses by their parameters, polylines
// with bulged segments, splines by curve, control and fit points.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "kw/ExtentsGeometry.h"

namespace {

// Absolute, not relative: expected values come from sin, cos and sqrt, so results such as 10 *
// cos(pi / 2) miss zero by rounding, while every coordinate here stays small enough for 1e-9.
constexpr double kTolerance = 1e-9;

// Uses EXPECT, not ASSERT, so one failing row reports each wrong side and the loop goes on; the
// label in what tells the table rows apart.
void ExpectBox(const kw::ExtentsBox& box, double minX, double minY, double maxX, double maxY,
               const char* what) {
    EXPECT_NEAR(box.minX, minX, kTolerance) << what;
    EXPECT_NEAR(box.minY, minY, kTolerance) << what;
    EXPECT_NEAR(box.maxX, maxX, kTolerance) << what;
    EXPECT_NEAR(box.maxY, maxY, kTolerance) << what;
}

TEST(ArcExtents, BoxesFollowTheSweep) {
    const double s60 = 10 * std::sin(std::numbers::pi / 3);
    const double c10 = std::cos(10 * std::numbers::pi / 180), s10 = std::sin(10 * std::numbers::pi / 180);
    const double c80 = std::cos(80 * std::numbers::pi / 180), s80 = std::sin(80 * std::numbers::pi / 180);
    struct Case {
        const char* what;
        double start, end, radius;
        double minX, minY, maxX, maxY;
    };
    // Angles are in degrees and run counter-clockwise. From 300 to 60 the arc passes 0, so maxX is
    // the full radius 10, while both ends lie at x = 10 * cos(60) = 5, which gives minX. From 10
    // to 80 no axis is crossed, so the end at 80 gives minX and maxY and the end at 10 gives the
    // other two sides.
    const Case cases[] = {
        {"end below start wraps through 0", 300, 60, 10, 5, -s60, 10, s60},
        {"within one quadrant only the ends", 10, 80, 1, c80, s10, c10, s80},
        {"full circle", 0, 360, 5, -5, -5, 5, 5},
        {"upper half", 0, 180, 2, -2, 0, 2, 2},
        {"negative angles", -90, 0, 3, 0, -3, 3, 0},
        {"sweep of several turns", -720, 720, 1, -1, -1, 1, 1},
    };
    for (const Case& c : cases) {
        kw::ExtentsBox box;
        kw::AddArcExtents(box, 0, 0, c.start, c.end, c.radius);
        ExpectBox(box, c.minX, c.minY, c.maxX, c.maxY, c.what);
    }
}

TEST(ArcExtents, CentreMovesTheBox) {
    kw::ExtentsBox box;
    kw::AddArcExtents(box, 100, -50, 0, 360, 5);
    ExpectBox(box, 95, -55, 105, -45, "circle about (100, -50)");
}

// The calls must return at all, so a sweep of 1e300 degrees can't be walked turn by turn. An empty
// box is accepted; otherwise a NaN side fails too, because comparisons with NaN are false.
TEST(ArcExtents, AbsurdAnglesEndAndStayFinite) {
    const double absurd[][2] = {{1e300, -1e300}, {-1e300, 1e300}, {std::nan(""), 90}, {0, INFINITY}};
    for (const auto& angles : absurd) {
        kw::ExtentsBox box;
        kw::AddArcExtents(box, 0, 0, angles[0], angles[1], 1);
        if (!box.IsEmpty()) {
            EXPECT_LE(box.maxX, 1.0 + kTolerance);
            EXPECT_GE(box.minX, -1.0 - kTolerance);
        }
    }
}

TEST(EllipseExtents, BoxesFollowAxesAndParameters) {
    const double pi = std::numbers::pi;
    struct Case {
        const char* what;
        double majorX, majorY, ratio, start, end;
        double minX, minY, maxX, maxY;
    };
    // Parameters are in radians, unlike the arc angles, and the major axis is a vector from the
    // centre. With axis (10, 0) and ratio 0.5, parameter 0 is (10, 0) and pi / 2 is (0, 5). In the
    // last row the ends (10, 10) and (-10, -10) set maxX and minY.
    const Case cases[] = {
        {"full, major along X", 10, 0, 0.5, 0, 2 * pi, -10, -5, 10, 5},
        {"full, major along Y", 0, 10, 0.5, 0, 2 * pi, -5, -10, 5, 10},
        {"first quarter", 10, 0, 0.5, 0, pi / 2, 0, 0, 10, 5},
        {"end below start wraps", 10, 0, 0.5, 3 * pi / 2, pi / 2, 0, -5, 10, 5},
        // Rotated by 45 degrees the ellipse reaches sqrt(a^2 cos^2 + b^2 sin^2) = sqrt(125) in X and Y,
        // beyond the ends of its axes at 10.
        {"full, rotated", 10, 10, 0.5, 0, 2 * pi, -std::sqrt(125.0), -std::sqrt(125.0), std::sqrt(125.0),
         std::sqrt(125.0)},
        {"rotated, the half to the left of its major axis", 10, 10, 0.5, 0, pi, -std::sqrt(125.0), -10, 10,
         std::sqrt(125.0)},
    };
    for (const Case& c : cases) {
        kw::ExtentsBox box;
        kw::AddEllipseExtents(box, 0, 0, c.majorX, c.majorY, c.ratio, c.start, c.end);
        ExpectBox(box, c.minX, c.minY, c.maxX, c.maxY, c.what);
    }
}

struct Polyline {
    std::vector<double> x, y, bulge;
    bool closed;
    // The vertices only point into this object's vectors, so they must not outlive it. The count
    // comes from x, so y and bulge need at least as many elements.
    kw::ExtentsBox Box() const {
        kw::PolylineVertices vertices;
        vertices.x = x.data();
        vertices.y = y.data();
        vertices.bulge = bulge.data();
        vertices.count = x.size();
        vertices.closed = closed;
        kw::ExtentsBox box;
        kw::AddPolylineExtents(box, vertices);
        return box;
    }
};

TEST(PolylineExtents, BulgedSegmentsBulgeTheBox) {
    struct Case {
        const char* what;
        Polyline polyline;
        double minX, minY, maxX, maxY;
    };
    // A bulge is the tangent of a quarter of the arc's angle, positive for counter-clockwise: 1 is
    // a half circle, tan(pi / 8) a quarter. Over the chord from (0, 0) to (10, 0) the radius is 5,
    // so bulge 1 dips to y = -5. Each bulge belongs to the segment that starts at its vertex, so
    // the last one counts only when closed.
    const Case cases[] = {
        {"two half circles", {{0, 10}, {0, 0}, {1, 1}, true}, 0, -5, 10, 5},
        {"straight open", {{0, 10, 10}, {0, 0, 4}, {0, 0, 0}, false}, 0, 0, 10, 4},
        {"counter-clockwise half circle goes right of its chord",
         {{0, 10}, {0, 0}, {1, 0}, false},
         0,
         -5,
         10,
         0},
        {"clockwise half circle goes left of its chord", {{0, 10}, {0, 0}, {-1, 0}, false}, 0, 0, 10, 5},
        {"quarter arc", {{10, 0}, {0, 10}, {std::tan(std::numbers::pi / 8), 0}, false}, 0, 0, 10, 10},
        {"closing segment with a bulge", {{0, 10}, {0, 0}, {0, -1}, true}, 0, -5, 10, 0},
    };
    for (const Case& c : cases)
        ExpectBox(c.polyline.Box(), c.minX, c.minY, c.maxX, c.maxY, c.what);
}

// A zero chord gives the arc neither radius nor direction, so the box must collapse to the point
// (3, 4) without NaN.
TEST(PolylineExtents, CoincidentBulgedVerticesStayAtTheVertex) {
    const Polyline polyline{{3, 3}, {4, 4}, {0.5, 0}, false};
    ExpectBox(polyline.Box(), 3, 4, 3, 4, "zero chord");
}

TEST(PolylineExtents, ClosedFlagIsBitOne) {
    struct Case {
        double flags;
        bool closed;
    };
    // Other bits don't matter: 129 is 128 + 1 and 9 is 8 + 1. Negative values and NaN count as
    // open, although -1 as an integer would have bit one set.
    const Case cases[] = {{0, false}, {1, true},   {128, false}, {129, true},
                          {9, true},  {-1, false}, {NAN, false}};
    for (const Case& c : cases)
        EXPECT_EQ(kw::IsClosedPolyline(c.flags), c.closed) << c.flags;
}

TEST(SplineExtents, BoxEnclosesCurveControlAndFitPoints) {
    const double knots[] = {0, 0, 0, 0, 1, 1, 1, 1};
    const double x[] = {0, 1, 3, 4};
    const double y[] = {0, 8, -8, 0};
    const double fitX[] = {-2};
    const double fitY[] = {1};
    // Eight knots fit four control points of degree 3 (4 + 3 + 1). This curve itself only reaches
    // about y = 2.31 and -2.31, so the sides at 8 and -8 can come only from the control points.
    kw::SplineCurve curve{3, knots, 8, x, y, 4};
    kw::ExtentsBox withoutFit;
    kw::AddSplineExtents(withoutFit, curve, {});
    ExpectBox(withoutFit, 0, -8, 4, 8, "control polygon overshoots the curve");
    kw::ExtentsBox withFit;
    kw::AddSplineExtents(withFit, curve, {fitX, fitY, 1});
    ExpectBox(withFit, -2, -8, 4, 8, "fit point outside");
}

TEST(SplineExtents, BrokenDefinitionsStillGiveTheControlPoints) {
    const double knots[] = {5, 4, 3, 2, 1};
    const double x[] = {0, 1, 2};
    const double y[] = {0, 1, 0};
    struct Case {
        const char* what;
        kw::SplineCurve curve;
    };
    // Each row breaks the knots or the degree but keeps the same three control points, whose box
    // is (0, 0) to (2, 1). The null knots come with count 0 and must not be read.
    const Case cases[] = {
        {"knots out of order", {2, knots, 5, x, y, 3}},
        {"no knots", {3, nullptr, 0, x, y, 3}},
        {"negative degree", {-4, knots, 5, x, y, 3}},
        {"huge degree", {1 << 30, knots, 5, x, y, 3}},
    };
    for (const Case& c : cases) {
        kw::ExtentsBox box;
        kw::AddSplineExtents(box, c.curve, {});
        ExpectBox(box, 0, 0, 2, 1, c.what);
    }
}

} // namespace
