// The offset of polylines with bulges: segment records, joins, rounding arcs, crossing removal and
// the clearance rule, on the outlines where each rule matters.
#include "OffsetTestShapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using namespace kw::offset;
using namespace offset_test;

std::vector<OffsetPolyline> Offset(const Vertices& vertices, bool closed, double distance, double pickX,
                                   double pickY) {
    std::vector<OffsetPolyline> result;
    EXPECT_EQ(ModifyOffset_LWPOLYLINE2(vertices, closed, distance, pickX, pickY, result), 0);
    return result;
}

void ExpectVertices(const OffsetPolyline& polyline, const Vertices& expected) {
    ASSERT_EQ(polyline.vertices.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(polyline.vertices[i].x, expected[i].x, 1e-9) << "vertex " << i;
        EXPECT_NEAR(polyline.vertices[i].y, expected[i].y, 1e-9) << "vertex " << i;
        EXPECT_NEAR(polyline.vertices[i].bulge, expected[i].bulge, 1e-9) << "vertex " << i;
    }
}

const Vertices kSquare = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};

TEST(OffsetPolyline, SquareOutwardExtendsTheSidesToMeet) {
    const auto result = Offset(kSquare, true, 1.0, 20.0, 5.0);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_TRUE(result[0].closed);
    ExpectVertices(result[0], {{-1, -1, 0}, {11, -1, 0}, {11, 11, 0}, {-1, 11, 0}});
}

TEST(OffsetPolyline, SquareInwardTrimsTheSides) {
    const auto result = Offset(kSquare, true, 1.0, 5.0, 5.0);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_TRUE(result[0].closed);
    ExpectVertices(result[0], {{1, 1, 0}, {9, 1, 0}, {9, 9, 0}, {1, 9, 0}});
}

TEST(OffsetPolyline, ClockwiseSquareGivesTheSameOutline) {
    const auto result = Offset(Reversed(kSquare), true, 1.0, 20.0, 5.0);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_NEAR(SignedArea(result[0].vertices), -144.0, 1e-9);
}

TEST(OffsetPolyline, FewerThanTwoVerticesFails) {
    std::vector<OffsetPolyline> result;
    EXPECT_EQ(ModifyOffset_LWPOLYLINE2({{1, 1, 0}}, true, 1.0, 0, 0, result), -1);
    EXPECT_TRUE(result.empty());
}

TEST(OffsetPolyline, CircleOfTwoHalvesOutwardStaysOneCircle) {
    // Two half circles of radius 5 about the origin, counter-clockwise.
    const Vertices circle = {{5, 0, 1.0}, {-5, 0, 1.0}};
    const auto result = Offset(circle, true, 2.0, 20.0, 0.0);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_TRUE(result[0].closed);
    ExpectVertices(result[0], {{7, 0, 1.0}, {-7, 0, 1.0}});
}

TEST(OffsetPolyline, CircleLikePolylineOutwardKeepsQuarterSweepBulges) {
    // Eight arcs of 45 degrees on a circle of radius 10.
    Vertices circle;
    const double bulge = std::tan(std::numbers::pi / 4.0 / 4.0);
    for (int k = 0; k < 8; ++k)
        circle.push_back(
            {10 * std::cos(k * std::numbers::pi / 4), 10 * std::sin(k * std::numbers::pi / 4), bulge});
    const auto result = Offset(circle, true, 1.5, 30.0, 1.0);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_TRUE(result[0].closed);
    ASSERT_EQ(result[0].vertices.size(), 8u);
    for (const PolylineVertex& v : result[0].vertices) {
        EXPECT_NEAR(std::hypot(v.x, v.y), 11.5, 1e-9);
        EXPECT_NEAR(v.bulge, bulge, 1e-9);
    }
    EXPECT_NEAR(SignedArea(result[0].vertices), std::numbers::pi * 11.5 * 11.5, 1e-6);
}

TEST(OffsetPolyline, ArcThatShrinksAwayBetweenTangentSidesLetsThemJoin) {
    // A slot: a straight side, a half circle of radius 2 (bulge 1), a straight side back, and the
    // closing side. Inward by 2.5 the half circle vanishes and the sides, which it meets tangentially,
    // are joined directly. Nothing of the 4 wide slot is left.
    const Vertices slot = {{0, 0, 0}, {10, 0, 1.0}, {10, 4, 0}, {0, 4, 0}};
    bool closed = false;
    const SegmentPath source = GetPolylineSegments(slot, true, closed);
    ASSERT_EQ(source.size(), 4u);
    double d = 0.0;
    SegmentPath path;
    GetOffsetPath(source, closed, 2.5, 5.0, 2.0, d, path);
    EXPECT_EQ(d, -2.5);
    for (const NORMAL_PARAM& segment : path)
        EXPECT_EQ(segment.radius, 0.0);
    EXPECT_TRUE(Offset(slot, true, 2.5, 5.0, 2.0).empty());
}

TEST(OffsetPolyline, NotchThatShrinksThroughItsCentreKeepsTheDistanceAtItsCorners) {
    // A square with a notch 2 wide in its bottom side (an arc of radius 1.82 bulging in, meeting the
    // side at corners). Outward by 2 the notch shrinks through its centre and stays reflected, with
    // rounding arcs about the corners (4, 0) and (6, 0): below the notch the offset meets itself where
    // they cross, at (5, -sqrt(3)), and no vertex comes nearer the corners.
    const Vertices notched = {{0, 0, 0}, {4, 0, -0.3}, {6, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    bool closed = false;
    const SegmentPath source = GetPolylineSegments(notched, true, closed);
    double d = 0.0;
    SegmentPath path;
    GetOffsetPath(source, closed, 2.0, -1.0, 5.0, d, path);
    int reflected = 0;
    for (const NORMAL_PARAM& segment : path)
        reflected += segment.radius > 0.0 && segment.radius < 0.5;
    EXPECT_EQ(reflected, 1);
    const auto result = Offset(notched, true, 2.0, -1.0, 5.0);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_TRUE(result[0].closed);
    bool meeting = false;
    for (const PolylineVertex& v : result[0].vertices) {
        EXPECT_GE(std::min(std::hypot(v.x - 4, v.y), std::hypot(v.x - 6, v.y)), 2.0 - 1e-9)
            << "(" << v.x << ", " << v.y << ")";
        meeting = meeting || (std::fabs(v.x - 5) < 1e-9 && std::fabs(v.y + std::sqrt(3.0)) < 1e-9);
    }
    EXPECT_TRUE(meeting);
}

TEST(OffsetPolyline, ConvexCornerNextToAnArcIsRounded) {
    // A square whose right side bends in (bulge -0.5): outward by 1, the arc shrinks and no longer
    // meets the shifted bottom and top sides, so arcs of radius 1 about the corners (10, 0) and
    // (10, 10) are inserted: three sides, the bent side and two rounding arcs.
    const Vertices shape = {{0, 0, 0}, {10, 0, -0.5}, {10, 10, 0}, {0, 10, 0}};
    bool closed = false;
    const SegmentPath source = GetPolylineSegments(shape, true, closed);
    double d = 0.0;
    SegmentPath path;
    GetOffsetPath(source, closed, 1.0, -20.0, 5.0, d, path);
    int rounding = 0;
    for (const NORMAL_PARAM& segment : path)
        if (segment.radius == 1.0) {
            ++rounding;
            EXPECT_NEAR(std::min(std::hypot(segment.f1 - 10, segment.f2),
                                 std::hypot(segment.f1 - 10, segment.f2 - 10)),
                        0.0, 1e-9);
        }
    EXPECT_EQ(rounding, 2);
    const auto result = Offset(shape, true, 1.0, -20.0, 5.0);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_TRUE(result[0].closed);
    EXPECT_EQ(result[0].vertices.size(), 6u);
}

// A path that doubles straight back to its start counts as closed: its offset is the outline of
// everything within the distance of it, rounded about both ends.
TEST(OffsetPolyline, PathDoublingBackOnItselfIsRoundedAtBothEnds) {
    const auto result = Offset({{0, 0, 0}, {10, 0, 0}, {0, 0, 0}}, false, 1.0, 5.0, -3.0);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_TRUE(result[0].closed);
    ExpectVertices(result[0], {{0, -1, 0}, {10, -1, 1}, {10, 1, 0}, {0, 1, 1}});
}

TEST(OffsetPolyline, OpenPathEndsAtTheTravelEndOfItsLastSegment) {
    const Vertices open = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    const auto result = Offset(open, false, 1.0, 5.0, 5.0);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_FALSE(result[0].closed);
    ExpectVertices(result[0], {{0, 1, 0}, {9, 1, 0}, {9, 10, 0}});
}

// Vertices that coincide, or differ only by the rounding of their coordinates (a drawing that
// stores them rounded otherwise has them equal), are one vertex; an open path whose last vertex is
// its first is closed.
TEST(OffsetPolyline, CoincidentVerticesAreSkipped) {
    const double off = 1e-13;
    const struct {
        const char* what;
        Vertices square;
        bool closed;
    } cases[] = {
        {"equal", {{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}}, true},
        {"rounded",
         {{0, 0, 0}, {10, 0, 0}, {10 + off, off, 0}, {10, 10, 0}, {0, 10, 0}, {off, -off, 0}},
         true},
        {"open, back at the start", {{off, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, off, 0}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto result = Offset(c.square, c.closed, 1.0, 20.0, 5.0);
        ASSERT_EQ(result.size(), 1u);
        EXPECT_TRUE(result[0].closed);
        ExpectVertices(result[0], {{-1, -1, 0}, {11, -1, 0}, {11, 11, 0}, {-1, 11, 0}});
    }
}

// An L of legs 10 long and 2 wide, offset inward by 1.2: the shifted sides of each leg overrun each
// other, the path crosses itself, and the loops that come closer than 1.2 to the outline go away.
TEST(OffsetPolyline, NarrowLInwardLeavesNothingThatCutsThePart) {
    const Vertices l_shape = {{0, 0, 0}, {10, 0, 0}, {10, 2, 0}, {2, 2, 0}, {2, 10, 0}, {0, 10, 0}};
    const auto result = Offset(l_shape, true, 1.2, 1.0, 1.0);
    EXPECT_TRUE(result.empty());
}

TEST(OffsetPolyline, WideLInwardKeepsOneLShape) {
    const Vertices l_shape = {{0, 0, 0}, {10, 0, 0}, {10, 4, 0}, {4, 4, 0}, {4, 10, 0}, {0, 10, 0}};
    const auto result = Offset(l_shape, true, 1.0, 1.0, 1.0);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_TRUE(result[0].closed);
    ExpectVertices(result[0], {{1, 1, 0}, {9, 1, 0}, {9, 3, 0}, {3, 3, 0}, {3, 9, 0}, {1, 9, 0}});
}

TEST(OffsetPolyline, DumbbellInwardSplitsIntoTwoPieces) {
    // Two 10 x 10 squares joined by a bridge 1 wide with chamfered ends: inward by 1 the bridge
    // closes, the path crosses itself at both chamfers, and the two squares remain (the loop first).
    const Vertices dumbbell = {{0, 0, 0},    {10, 0, 0},  {10, 4, 0},  {11, 4.5, 0},
                               {19, 4.5, 0}, {20, 4, 0},  {20, 0, 0},  {30, 0, 0},
                               {30, 10, 0},  {20, 10, 0}, {20, 6, 0},  {19, 5.5, 0},
                               {11, 5.5, 0}, {10, 6, 0},  {10, 10, 0}, {0, 10, 0}};
    const auto result = Offset(dumbbell, true, 1.0, 5.0, 5.0);
    ASSERT_EQ(result.size(), 2u);
    // Each square of side 8 keeps the small wedge left by its chamfers.
    const double wedge = 0.5 * std::pow(3.0 - std::sqrt(5.0), 2.0);
    for (const OffsetPolyline& piece : result) {
        EXPECT_TRUE(piece.closed);
        EXPECT_NEAR(SignedArea(piece.vertices), 64.0 + wedge, 1e-9);
    }
    EXPECT_GT(result[0].vertices[0].x, 20.0);
    EXPECT_LT(result[1].vertices[0].x, 10.0);
}

// A bridge whose walls stay collinear: the offsets of the squares' sides beside it overlap along a
// line and the bridge's own offsets end on them instead of crossing them; the bridge closes and the
// two squares of side 8 remain.
TEST(OffsetPolyline, DumbbellWithCollinearWallsSplitsIntoTwoSquares) {
    const Vertices dumbbell = {{0, 0, 0},   {10, 0, 0},  {10, 4.5, 0}, {20, 4.5, 0}, {20, 0, 0},  {30, 0, 0},
                               {30, 10, 0}, {20, 10, 0}, {20, 5.5, 0}, {10, 5.5, 0}, {10, 10, 0}, {0, 10, 0}};
    const auto result = Offset(dumbbell, true, 1.0, 5.0, 5.0);
    ASSERT_EQ(result.size(), 2u);
    for (const OffsetPolyline& piece : result) {
        EXPECT_TRUE(piece.closed);
        EXPECT_NEAR(SignedArea(piece.vertices), 64.0, 1e-9);
    }
}

// Outward by 3, the tooth gaps of this gear close: a flank offset meets the next segment only before
// its own start and past the other's end. Both are swallowed; keeping the first (with its end moved
// behind its start) left a hook that came too close to the next tooth and lost the whole outline.
TEST(OffsetPolyline, SegmentsSwallowedFromBothSidesAreBothRemoved) {
    const Vertices gear = Gear(24, 4.0, 1.0, 0.4);
    const auto result = Offset(gear, true, 3.0, 1000.0, 0.0);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_TRUE(result[0].closed);
    EXPECT_GT(SignedArea(result[0].vertices), SignedArea(gear));
}

// The pick point just outside a slanted edge of a small outline: the side comes from that edge, the
// nearest to the pick point, so the offset goes outward.
TEST(OffsetPolyline, SideComesFromTheSegmentNearestThePick) {
    const Vertices arrow = Reversed(FromPoints({{0, 0}, {10, 5}, {0, 10}, {3, 5}}));
    const auto result = Offset(arrow, true, 0.2, 1.5 - 0.857e-3, 7.5 - 0.514e-3);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_LT(SignedArea(result[0].vertices), SignedArea(arrow));
}

// A pick point far below a diamond's bottom corner, which turns by 110 degrees: it lies behind the
// line of one of the corner's sides, which alone would put it inside. The corner decides (the sum
// of both sides' normals there), and the offset goes outward whichever way the diamond runs.
TEST(OffsetPolyline, PickNearestACornerTakesTheSideOfTheCorner) {
    const Vertices diamond = FromPoints({{0, 5.625}, {4, 0}, {8, 5.625}, {4, 11.25}});
    for (const Vertices& outline : {diamond, Reversed(diamond)}) {
        const auto result = Offset(outline, true, 0.5, -117, -144);
        ASSERT_EQ(result.size(), 1u);
        EXPECT_GT(std::fabs(SignedArea(result[0].vertices)), std::fabs(SignedArea(outline)));
    }
}

// An open path whose last segment crosses its first: the loop between them is one closed piece, and
// what is left are the two open ends, not one polyline jumping from the last segment to the first.
TEST(OffsetPolyline, OpenPathCrossingItselfLeavesTheLoopAndTwoEnds) {
    const Vertices hook = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {5, 10, 0}, {5, -5, 0}};
    const auto result = Offset(hook, false, 0.1, 7.0, 5.0);
    ASSERT_EQ(result.size(), 3u);
    EXPECT_TRUE(result[0].closed);
    EXPECT_FALSE(result[1].closed);
    EXPECT_FALSE(result[2].closed);
    EXPECT_NEAR(result[1].vertices.back().y, -5.0, 1e-9);
    EXPECT_NEAR(result[2].vertices.front().x, 0.0, 1e-9);
    EXPECT_NEAR(result[2].vertices.front().y, 0.1, 1e-9);
}

// Inward by more than half a tooth's width, the tooth's sides are swallowed; the shoulders left and
// right of it lie on one line and continue each other instead of being lost with their neighbours.
TEST(OffsetPolyline, CombWithNarrowTeethInwardKeepsItsBase) {
    const auto result = Offset(Comb(1000, 1.5, 2.0, 6.0, 5.0), true, 1.0, 1.0, 0.01);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_TRUE(result[0].closed);
    const double length = 1000 * 3.5 + 2.0;
    // The strip 1 .. length - 1 by 1 .. 4; the shoulders stay vertices along its top side.
    EXPECT_NEAR(SignedArea(result[0].vertices), (length - 2.0) * 3.0, 1e-6);
    for (const PolylineVertex& v : result[0].vertices) {
        EXPECT_TRUE(std::fabs(v.y - 1.0) < 1e-9 || std::fabs(v.y - 4.0) < 1e-9) << v.x << " " << v.y;
        EXPECT_GE(v.x, 1.0 - 1e-9);
        EXPECT_LE(v.x, length - 1.0 + 1e-9);
    }
}

// Five teeth 4 wide with gaps of 4, 30 high above a base strip 10 high, inward by 3: the teeth are
// too narrow to keep anything, and the base keeps its 30 x 4 core.
TEST(OffsetPolyline, CombInwardKeepsTheCoreOfItsBase) {
    const Vertices comb = FromPoints({{0, 0},   {36, 0},  {36, 40}, {32, 40}, {32, 10}, {28, 10}, {28, 40},
                                      {24, 40}, {24, 10}, {20, 10}, {20, 40}, {16, 40}, {16, 10}, {12, 10},
                                      {12, 40}, {8, 40},  {8, 10},  {4, 10},  {4, 40},  {0, 40}});
    const auto result = Offset(comb, true, 3.0, 1.0, 1.0);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_TRUE(result[0].closed);
    EXPECT_NEAR(SignedArea(result[0].vertices), 120.0, 1e-9);
}

// Outward by exactly half a shoulder's width, the shoulder's offset shrinks to a point; its line is
// still what the next side has to meet, so the outline keeps its corner there.
TEST(OffsetPolyline, ShoulderShrunkToAPointKeepsItsLine) {
    const auto result = Offset(Comb(2, 1.5, 2.0, 6.0, 5.0), true, 2.0, 3.0, -0.001);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_TRUE(result[0].closed);
    // The base widened by 2 (13 x 9) and the two teeth widened by 2, merged over their gap (9 x 6).
    EXPECT_NEAR(SignedArea(result[0].vertices), 13.0 * 9.0 + 9.0 * 6.0, 1e-6);
}

TEST(OffsetSegment, InArcExcludesBothEndsAndWrapsThroughZero) {
    struct Case {
        double start, end, angle;
        unsigned int inside;
    };
    const Case cases[] = {{10, 80, 45, 1},   {10, 80, 10, 0},   {10, 80, 80, 0},  {350, 10, 0, 1},
                          {350, 10, 180, 0}, {-10, 10, 355, 1}, {30, 30, 30, 0},  {30, 30, 31, 1},
                          {0, 360, 180, 1},  {0, 360, 0, 0},    {90, 450, 200, 1}};
    for (const Case& c : cases) {
        unsigned int inside = 9;
        GetInArc(inside, c.start, c.end, c.angle);
        EXPECT_EQ(inside, c.inside) << c.start << " " << c.end << " " << c.angle;
    }
}

TEST(OffsetSegment, CrossingParametersDoNotDependOnArgumentOrder) {
    const NORMAL_PARAM line{0, 0, 10, 3, 0, 1, 1};
    const NORMAL_PARAM other{2, -4, 7, 9, 0, 1, 1};
    const NORMAL_PARAM arc{5, 1, -30, 200, 4, 1, 1};
    const NORMAL_PARAM arc2{8, 2, 100, 300, 3.5, -1, 1};
    const NORMAL_PARAM* segments[] = {&line, &other, &arc, &arc2};
    for (const NORMAL_PARAM* one : segments)
        for (const NORMAL_PARAM* two : segments) {
            unsigned int countOne = 0;
            unsigned int countTwo = 0;
            double x[2];
            double y[2];
            GetCrossPointInRegion(countOne, x, y, *one, *two);
            GetCrossPointInRegion(countTwo, x, y, *two, *one);
            EXPECT_EQ(countOne, countTwo);
        }
}

TEST(OffsetSegment, TwoCrossingsBetweenTwoSegmentsAreBothFound) {
    const NORMAL_PARAM line{-10, 0, 10, 0, 0, 1, 1};
    const NORMAL_PARAM arc{0, 0, -90, 270, 5, 1, 1};
    unsigned int count = 0;
    double x[2];
    double y[2];
    GetCrossPointInRegion(count, x, y, line, arc);
    ASSERT_EQ(count, 2u);
    EXPECT_NEAR(x[0], -5, 1e-12);
    EXPECT_NEAR(x[1], 5, 1e-12);
}

TEST(OffsetSegment, JoinOfLineAndArcMovesBothToTheCrossingNearTheJunction) {
    NORMAL_PARAM line{0, 1, 4, 1, 0, 1, 1};
    NORMAL_PARAM arc{5, 0, 90, 180, 3, 1, 1};
    unsigned int keepFirst = 0;
    unsigned int keepSecond = 0;
    SetJoin(keepFirst, keepSecond, line, arc);
    EXPECT_EQ(keepFirst, 1u);
    EXPECT_EQ(keepSecond, 1u);
    const double x = 5 - std::sqrt(8.0);
    EXPECT_NEAR(line.f3, x, 1e-12);
    EXPECT_NEAR(line.f4, 1, 1e-12);
    double sx = 0;
    double sy = 0;
    GetStartEndPoint(sx, sy, arc.f1, arc.f2, arc.f3, arc.f4, arc.radius, arc.sense, 0);
    EXPECT_NEAR(sx, x, 1e-12);
    EXPECT_NEAR(sy, 1, 1e-12);
}

TEST(OffsetOutput, ArcBecomesAVertexWithQuarterSweepBulge) {
    const NORMAL_PARAM clockwise{0, 0, 0, 90, 2, -1, 1};
    const OffsetPolyline polyline = SetLineToPolyLine({clockwise});
    EXPECT_FALSE(polyline.closed);
    ASSERT_EQ(polyline.vertices.size(), 2u);
    EXPECT_NEAR(polyline.vertices[0].x, 0, 1e-12);
    EXPECT_NEAR(polyline.vertices[0].y, 2, 1e-12);
    EXPECT_NEAR(polyline.vertices[0].bulge, -std::tan(std::numbers::pi / 8), 1e-12);
    EXPECT_NEAR(polyline.vertices[1].x, 2, 1e-12);
    EXPECT_NEAR(polyline.vertices[1].y, 0, 1e-12);
}

TEST(OffsetOutput, RemoveListFreesEveryRecord) {
    kw::PtrList<NORMAL_PARAM> list;
    list.AddTail(std::make_unique<NORMAL_PARAM>());
    list.AddTail(std::make_unique<NORMAL_PARAM>());
    EXPECT_EQ(RemoveList_NORMAL_PARAM(list), 0);
    EXPECT_TRUE(list.IsEmpty());
}

} // namespace

namespace {

using namespace kw::offset;
using namespace offset_test;

// Outlines made of random points, bulges and values that are not numbers: every offset ends, and
// every kept piece is made of finite vertices.
TEST(OffsetPolyline, ArbitraryInputEndsWithFiniteResults) {
    std::mt19937 random(5);
    std::uniform_real_distribution<double> coordinate(-20.0, 20.0);
    std::uniform_real_distribution<double> bulge(-3.0, 3.0);
    std::uniform_int_distribution<int> special(0, 40);
    const double odd[] = {std::nan(""), INFINITY, -INFINITY, 1e300, -1e300, 1e-300, 0.0};
    for (int round = 0; round < 300; ++round) {
        Vertices vertices;
        const int count = 1 + round % 25;
        for (int k = 0; k < count; ++k) {
            PolylineVertex v{coordinate(random), coordinate(random),
                             special(random) < 20 ? 0.0 : bulge(random)};
            if (special(random) == 0)
                v.x = odd[random() % 7];
            if (special(random) == 0)
                v.bulge = odd[random() % 7];
            if (special(random) == 0 && !vertices.empty())
                v = vertices.back();
            vertices.push_back(v);
        }
        for (double distance : {0.3, 2.0, 15.0}) {
            std::vector<OffsetPolyline> result;
            ModifyOffset_LWPOLYLINE2(vertices, round % 2 == 0, distance, coordinate(random),
                                     coordinate(random), result);
            for (const OffsetPolyline& piece : result)
                for (const PolylineVertex& v : piece.vertices) {
                    EXPECT_TRUE(std::isfinite(v.x));
                    EXPECT_TRUE(std::isfinite(v.y));
                    EXPECT_TRUE(std::isfinite(v.bulge));
                }
        }
    }
}

} // namespace
