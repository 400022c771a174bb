// Cutting the offset path where it meets itself and keeping what keeps its distance from the outline:
// the clearance of single pieces, a path without crossings, and many cuts on one long outline.
#include "OffsetCorners.h"
#include "OffsetTestShapes.h"

#include <gtest/gtest.h>

namespace {

using namespace kw::offset;
using namespace offset_test;

NORMAL_PARAM Line(double x1, double y1, double x2, double y2) {
    return GetChordSegment(x1, y1, x2, y2, 0.0);
}

// The clearance is the smallest distance between any two points, wherever they lie: not only at
// segment ends or feet of perpendiculars from them.
TEST(CutterCompensationSplit, ClearanceIsMeasuredBetweenAnyTwoPoints) {
    bool closed = false;
    const SegmentPath square =
        GetPolylineSegments(FromPoints({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), true, closed);
    struct Case {
        const char* name;
        NORMAL_PARAM piece;
        bool kept;
    };
    const Case cases[] = {
        {"parallel at the distance", Line(0, -1, 10, -1), true},
        {"crossing a side far from both ends", Line(5, -20, 5, 20), false},
        {"crossing a side at a small angle", Line(-20, -1.5, 30, 0.5), false},
        {"passing a corner just inside the distance", Line(9.636, -1.636, 11.636, 0.364), false},
        {"passing a corner at the distance", Line(9.7072, -1.7072, 11.7072, 0.2928), true},
        {"arc about a corner at the distance", GetChordSegment(10, -1, 11, 0, std::tan(std::numbers::pi / 8)),
         true},
        {"arc bulging into a side", GetChordSegment(-5, -1, 15, -1, -0.2), false},
    };
    for (const Case& c : cases) {
        SegmentPath piece = {c.piece};
        SetCutterCompensation(square, piece, 1.0);
        EXPECT_EQ(!piece.empty(), c.kept) << c.name;
    }
}

TEST(CutterCompensationSplit, PathWithoutCrossingsIsOnePiece) {
    bool closed = false;
    const SegmentPath source = GetPolylineSegments(Gear(40, 8.0, 2.0), true, closed);
    double d = 0.0;
    SegmentPath path;
    GetOffsetPath(source, closed, 0.5, 1000.0, 0.0, d, path);
    std::vector<SegmentPath> pieces;
    SetSeperateCrossPolyLine(source, path, 1, d, pieces);
    ASSERT_EQ(pieces.size(), 1u);
    ASSERT_EQ(pieces[0].size(), path.size());
    for (std::size_t k = 0; k < path.size(); ++k) {
        EXPECT_EQ(pieces[0][k].f1, path[k].f1);
        EXPECT_EQ(pieces[0][k].f4, path[k].f4);
    }
}

// Many cuts on one long outline: every bridge of the chain closes and the squares come apart.
TEST(CutterCompensationSplit, LongChainComesApartIntoItsSquares) {
    const int squares = 3000;
    std::vector<OffsetPolyline> result;
    ASSERT_EQ(ModifyOffset_LWPOLYLINE2(ChainOfSquares(squares), true, 1.0, 5.0, 5.0, result), 0);
    ASSERT_EQ(result.size(), static_cast<std::size_t>(squares));
    const double wedge = 0.5 * std::pow(3.0 - std::sqrt(5.0), 2.0);
    double area = 0.0;
    for (const OffsetPolyline& piece : result) {
        EXPECT_TRUE(piece.closed);
        area += SignedArea(piece.vertices);
    }
    EXPECT_NEAR(area, squares * 64.0 + 2.0 * (squares - 1) * wedge, 1e-6 * squares);
}

// The corner regions come from the joins the offset made, on the assumption that no later join
// moves the ends where two segments met: they are the same as those found by joining anew, on
// outlines with straight and bulged corners, crossings, both sides and several distances.
TEST(CutterCompensationSplit, CornerRegionsFromTheJoinsAreThoseOfJoiningAnew) {
    const std::pair<Vertices, bool> outlines[] = {
        {Gear(60, 8.0, 2.0), true},
        {Gear(60, 8.0, 2.0, 0.4), true},
        {Gear(60, 8.0, 2.0, -0.3), true},
        {Comb(5, 4, 4, 30, 10), true},
        {ChainOfSquares(4), true},
        {FromPoints({{0, 0}, {10, 0}, {10, 10}, {2, 10}, {2, -5}}), false},
        {{{0, 0, 0.5}, {10, 0, 0}, {10, 10, -1.0}, {0, 10, 0.2}}, true},
    };
    int regionsSeen = 0;
    for (std::size_t k = 0; k < std::size(outlines); ++k) {
        bool closed = false;
        const SegmentPath source = GetPolylineSegments(outlines[k].first, outlines[k].second, closed);
        for (double distance : {0.3, 1.5, 4.0})
            for (double pickX : {-1000.0, 5.0}) {
                double d = 0.0;
                SegmentPath path;
                std::vector<PathJoin> joins;
                GetOffsetPath(source, closed, distance, pickX, 3.0, d, path, &joins);
                std::vector<CornerRegion> fromJoins;
                std::vector<CornerRegion> anew;
                GetCornerRegions(source, path, joins, d, fromJoins);
                GetCornerRegions(source, closed, d, anew);
                ASSERT_EQ(fromJoins.size(), anew.size()) << k << " " << distance << " " << pickX;
                for (std::size_t r = 0; r < anew.size(); ++r) {
                    const CornerRegion& a = fromJoins[r];
                    const CornerRegion& b = anew[r];
                    const double numbersA[] = {
                        a.corner.x,      a.corner.y,      a.firstEnd.x,      a.firstEnd.y,
                        a.secondStart.x, a.secondStart.y, a.firstRun.f1,     a.firstRun.f2,
                        a.firstRun.f3,   a.firstRun.f4,   a.firstRun.radius, a.secondRun.f1,
                        a.secondRun.f2,  a.secondRun.f3,  a.secondRun.f4,    a.secondRun.radius};
                    const double numbersB[] = {
                        b.corner.x,      b.corner.y,      b.firstEnd.x,      b.firstEnd.y,
                        b.secondStart.x, b.secondStart.y, b.firstRun.f1,     b.firstRun.f2,
                        b.firstRun.f3,   b.firstRun.f4,   b.firstRun.radius, b.secondRun.f1,
                        b.secondRun.f2,  b.secondRun.f3,  b.secondRun.f4,    b.secondRun.radius};
                    for (std::size_t n = 0; n < std::size(numbersA); ++n)
                        EXPECT_EQ(numbersA[n], numbersB[n])
                            << k << " " << distance << " " << pickX << " " << r;
                }
                regionsSeen += static_cast<int>(anew.size());
            }
    }
    EXPECT_GT(regionsSeen, 100);
}

// The offset keeps its working memory between offsets on a thread: an offset must not depend on
// what the ones before it left there. Offsets of different shapes and sizes, taken fresh, then one
// after the other in both orders, then after the memory was given back, are the same to the bit.
TEST(CutterCompensationSplit, OffsetsDoNotDependOnTheOffsetsBefore) {
    struct Case {
        Vertices outline;
        bool closed;
        double distance;
        double pickX;
        double pickY;
    };
    const Case cases[] = {
        {Gear(400, 8.0, 2.0), true, 3.0, 1000.0, 0.0},
        {Gear(40, 8.0, 2.0, 0.3), true, 0.5, 0.0, 0.0},
        {Comb(5, 4, 4, 30, 10), true, 3.0, 20.0, 5.0},
        {ChainOfSquares(30), true, 1.0, 5.0, 5.0},
        {FromPoints({{0, 0}, {10, 0}, {10, 10}, {2, 10}, {2, -5}}), false, 1.0, 5.0, 1.0},
        {Gear(4000, 8.0, 2.0), true, 0.5, 0.0, 0.0},
    };
    auto offset = [](const Case& c) {
        std::vector<OffsetPolyline> result;
        ModifyOffset_LWPOLYLINE2(c.outline, c.closed, c.distance, c.pickX, c.pickY, result);
        std::vector<double> numbers;
        for (const OffsetPolyline& piece : result) {
            numbers.push_back(piece.closed ? -1.0 : -2.0);
            for (const PolylineVertex& v : piece.vertices)
                numbers.insert(numbers.end(), {v.x, v.y, v.bulge});
        }
        return numbers;
    };
    const std::size_t count = std::size(cases);
    std::vector<std::vector<double>> fresh;
    for (const Case& c : cases) {
        ReleaseWorkingMemory();
        fresh.push_back(offset(c));
        EXPECT_GT(fresh.back().size(), 3u);
    }
    for (std::size_t k = 0; k < count; ++k)
        EXPECT_EQ(offset(cases[k]), fresh[k]) << "forward " << k;
    for (std::size_t k = count; k-- > 0;)
        EXPECT_EQ(offset(cases[k]), fresh[k]) << "backward " << k;
    ReleaseWorkingMemory();
    EXPECT_EQ(offset(cases[0]), fresh[0]);
}

} // namespace
