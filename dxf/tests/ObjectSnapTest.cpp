// Object snap: the candidates of each kind of entity and the choice among them for a cursor.
#include "EditTestDrawing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace dxf_text;
using namespace edit_test;

// Seventeen significant digits are enough for a double to read back as the same number.
std::string Number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string Arc(double x, double y, double radius, double start, double end) {
    return "  0\nARC\n  8\n0\n 10\n" + Number(x) + "\n 20\n" + Number(y) + "\n 30\n0.0\n 40\n" +
           Number(radius) + "\n 50\n" + Number(start) + "\n 51\n" + Number(end) + "\n";
}

std::string Circle(double x, double y, double radius) {
    return "  0\nCIRCLE\n  8\n0\n 10\n" + Number(x) + "\n 20\n" + Number(y) + "\n 30\n0.0\n 40\n" +
           Number(radius) + "\n";
}

// The coordinates start at -99, a place no test expects, so a test can see that they were left
// alone. The kinds met below are 1 end point, 2 mid point, 3 centre, 5 quadrant and 8 insertion
// point; 0 means nothing was found.
struct Snap {
    unsigned int kind = 0;
    double x = -99.0;
    double y = -99.0;
};

class SnapDrawing {
public:
    // The switches stand in the order of the kinds, so this call turns on 1, 2, 3, 5 and 8.
    // Without it the drawing keeps its default switches.
    explicit SnapDrawing(const std::string& text, bool applicationSwitches = true) {
        EXPECT_EQ(drawing_.OpenText(text), 0);
        if (applicationSwitches)
            drawing_.SetOSnap(1, 1, 1, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0);
    }
    // The kind goes both ways: on entry it is the kind asked for, 0 for any, and on return the
    // kind found. The call answers 0 even when it finds nothing, so callers look at the kind.
    Snap At(unsigned long id, double cursorX, double cursorY, double aperture, unsigned int wanted = 0) {
        Snap snap;
        snap.kind = wanted;
        unsigned long ids[1] = {id};
        EXPECT_EQ(drawing_.GetOSanp(snap.x, snap.y, snap.kind, cursorX, cursorY, aperture, 1, ids), 0);
        return snap;
    }

private:
    EditDrawing drawing_;
};

TEST(ObjectSnap, LineOffersItsMidPointWithinTheAperture) {
    SnapDrawing drawing(EntitiesSection(Line(0, 0, 10, 0)));
    // The mid point is about 1.41 from the cursor and inside the aperture of 2; the ends are about
    // 4.12 and 6.08 away.
    const Snap snap = drawing.At(1, 4, 1, 2);
    EXPECT_EQ(snap.kind, 2u);
    EXPECT_DOUBLE_EQ(snap.x, 5.0);
    EXPECT_DOUBLE_EQ(snap.y, 0.0);
}

TEST(ObjectSnap, LineBeyondTheApertureHasNoFallback) {
    SnapDrawing drawing(EntitiesSection(Line(0, 0, 10, 0)));
    // The cursor lies on the line itself, but its nearest candidate, the mid point, is 2 away with
    // an aperture of 1. A line offers no nearest point instead.
    const Snap snap = drawing.At(1, 3, 0, 1);
    EXPECT_EQ(snap.kind, 0u);
    EXPECT_EQ(snap.x, -99.0);
    EXPECT_EQ(snap.y, -99.0);
}

TEST(ObjectSnap, CircleFarFromItsPointsOffersItsCentre) {
    SnapDrawing drawing(EntitiesSection(Circle(0, 0, 10)));
    // The cursor is almost on the circle at 45 degrees, about 7.65 from the nearest quadrant. With
    // nothing in the aperture the circle falls back to its centre, although that is 10 away.
    const Snap snap = drawing.At(1, 7.07, 7.07, 1);
    EXPECT_EQ(snap.kind, 3u);
    EXPECT_DOUBLE_EQ(snap.x, 0.0);
    EXPECT_DOUBLE_EQ(snap.y, 0.0);
    // A full circle has quadrants at 90, 180 and 270 degrees; 0 degrees is its end point.
    const Snap top = drawing.At(1, 0.2, 9.9, 1);
    EXPECT_EQ(top.kind, 5u);
    EXPECT_NEAR(top.y, 10.0, 1e-12);
    const Snap right = drawing.At(1, 9.9, 0.1, 1);
    EXPECT_EQ(right.kind, 1u);
}

TEST(ObjectSnap, ArcThroughZeroHasItsQuadrantAndMidPointThere) {
    // The arc covers 20 degrees across 0, so its middle is (350 + 370) / 2 = 360 degrees, the same
    // place as its one quadrant. Taking the plain mean of 350 and 10 would put it at 180. As both
    // points coincide, each is asked for by its kind.
    SnapDrawing drawing(EntitiesSection(Arc(0, 0, 10, 350, 10)));
    const Snap quadrant = drawing.At(1, 10, 0, 1, 5);
    EXPECT_EQ(quadrant.kind, 5u);
    EXPECT_NEAR(quadrant.x, 10.0, 1e-12);
    EXPECT_NEAR(quadrant.y, 0.0, 1e-12);
    // Asked for quadrants only, the nearest one to a cursor at the top is still the one at 0 degrees.
    const Snap onlyQuadrant = drawing.At(1, 0, 10, 1, 5);
    EXPECT_NEAR(onlyQuadrant.x, 10.0, 1e-12);
    const Snap mid = drawing.At(1, 0, 0, 1, 2);
    EXPECT_EQ(mid.kind, 2u);
    EXPECT_NEAR(mid.x, 10.0, 1e-12);
    EXPECT_NEAR(mid.y, 0.0, 1e-9);
}

TEST(ObjectSnap, AskingForAKindTheEntityLacksGivesNothing) {
    SnapDrawing drawing(EntitiesSection(Line(0, 0, 10, 0)));
    // The aperture of 100 takes in the whole line, so only the missing centre can be the reason
    // for the 0.
    EXPECT_EQ(drawing.At(1, 5, 0, 100, 3).kind, 0u);
}

TEST(ObjectSnap, ClosedSquareOffersTheSideBackToTheFirstVertex) {
    // The closing flag 1 adds a side from (0, 10) back to (0, 0), which no vertex pair in the list
    // describes; its mid point is (0, 5).
    SnapDrawing drawing(EntitiesSection(LWPolyLine({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, 1)));
    const Snap mid = drawing.At(1, 0.5, 5, 1);
    EXPECT_EQ(mid.kind, 2u);
    EXPECT_DOUBLE_EQ(mid.x, 0.0);
    EXPECT_DOUBLE_EQ(mid.y, 5.0);
    const Snap corner = drawing.At(1, 9.5, 9.5, 1);
    EXPECT_EQ(corner.kind, 1u);
    EXPECT_DOUBLE_EQ(corner.x, 10.0);
}

TEST(ObjectSnap, BulgedSegmentSnapsLikeAnArc) {
    // A half circle from (0, 0) to (10, 0) counter-clockwise: its centre is (5, 0), its mid point (5, -5).
    SnapDrawing drawing(EntitiesSection(LWPolyLine({{0, 0, 1.0}, {10, 0, 0}}, 0)));
    // A bulge is the tangent of a quarter of the arc's angle, so 1 means 180 degrees, and the arc
    // rises 1 * 10 / 2 = 5 from its chord.
    const Snap mid = drawing.At(1, 5, -4.5, 1);
    EXPECT_EQ(mid.kind, 2u);
    EXPECT_NEAR(mid.x, 5.0, 1e-9);
    EXPECT_NEAR(mid.y, -5.0, 1e-9);
    // Far outside the aperture, so the segment falls back to its centre as a circle does.
    const Snap centre = drawing.At(1, 5, 30, 1);
    EXPECT_EQ(centre.kind, 3u);
    EXPECT_NEAR(centre.x, 5.0, 1e-9);
}

TEST(ObjectSnap, DefaultSwitchesOfferNoMidPoints) {
    SnapDrawing drawing(EntitiesSection(Line(0, 0, 10, 0)), false);
    // The mid point would be nearest and well inside the aperture of 10, but its switch is off, so
    // the start at about 4.12 is taken.
    const Snap snap = drawing.At(1, 4, 1, 10);
    EXPECT_EQ(snap.kind, 1u);
    EXPECT_DOUBLE_EQ(snap.x, 0.0);
}

TEST(ObjectSnap, InsertOffersItsInsertionPointAndItsMembersMoved) {
    const std::string text = BlocksAndEntities(Block("INNER", Line(0, 0, 1, 0)) +
                                                   Block("OUTER", Line(0, 0, 2, 0) + Insert("INNER", 5, 5)),
                                               Insert("OUTER", 10, 10));
    SnapDrawing drawing(text);
    const Snap insertion = drawing.At(1, 10.1, 10.1, 0.5);
    EXPECT_EQ(insertion.kind, 8u);
    EXPECT_DOUBLE_EQ(insertion.x, 10.0);
    const Snap member = drawing.At(1, 12, 10, 0.5);
    EXPECT_EQ(member.kind, 1u);
    EXPECT_DOUBLE_EQ(member.x, 12.0);
    // Both insertions add up: the inner line's end (1, 0) moves by (5, 5) and then by (10, 10) to
    // (16, 15).
    const Snap nested = drawing.At(1, 16, 15, 0.5);
    EXPECT_EQ(nested.kind, 1u);
    EXPECT_DOUBLE_EQ(nested.x, 16.0);
    EXPECT_DOUBLE_EQ(nested.y, 15.0);
    // Beyond the aperture but nearest to the insertion point, the block reference offers it; nearest
    // to a member line's end, nothing (a line has no fallback).
    const Snap near = drawing.At(1, 9, 9, 0.5);
    EXPECT_EQ(near.kind, 8u);
    EXPECT_DOUBLE_EQ(near.x, 10.0);
    EXPECT_EQ(drawing.At(1, 50, 50, 0.5).kind, 0u);
}

// The search has to stop following the reference at some depth, or this test would never return.
// The line's start lies on the same point, and the insertion point wins.
TEST(ObjectSnap, BlockThatRefersToItselfEnds) {
    SnapDrawing drawing(
        BlocksAndEntities(Block("LOOP", Line(0, 0, 1, 0) + Insert("LOOP", 1, 0)), Insert("LOOP", 0, 0)));
    const Snap snap = drawing.At(1, 0, 0, 0.1);
    EXPECT_EQ(snap.kind, 8u);
}

TEST(ObjectSnap, UnknownIdentifierGivesNothing) {
    SnapDrawing drawing(EntitiesSection(Line(0, 0, 10, 0)));
    EXPECT_EQ(drawing.At(7, 0, 0, 10).kind, 0u);
}

TEST(ObjectSnap, SplineOffersItsStartOnly) {
    SnapDrawing drawing(
        EntitiesSection(Spline(3, {0, 0, 0, 0, 1, 1, 1, 1}, {{1, 2}, {3, 5}, {6, 5}, {8, 2}})));
    // The cursor is exactly on the last control point, yet the start is offered, so the spline's
    // end is no candidate.
    const Snap start = drawing.At(1, 8, 2, 100);
    EXPECT_EQ(start.kind, 1u);
    EXPECT_NEAR(start.x, 1.0, 1e-12);
    EXPECT_NEAR(start.y, 2.0, 1e-12);
}

} // namespace

namespace {

// Members of block references snap where the reference puts them; an entity of extrusion -Z where
// it lies in the world (mirrored in X from its object coordinates).
TEST(ObjectSnap, PlacedBlockMembersAndExtrudedEntitiesSnapWhereTheyAreDrawn) {
    // The block's base point (1, 0) goes to (10, 10); scaled by 2 and turned by 90 degrees, its line
    // from (1, 0) to (2, 0) runs from (10, 10) to (10, 12).
    const std::string block = "  0\nBLOCK\n  8\n0\n  2\nB\n 70\n0\n 10\n1\n 20\n0\n 30\n0\n  3\nB\n" +
                              Line(1, 0, 2, 0) + "  0\nENDBLK\n  8\n0\n";
    SnapDrawing placed(BlocksAndEntities(block, Insert("B", 10, 10, " 41\n2\n 42\n2\n 50\n90\n")));
    const Snap end = placed.At(1, 10.2, 11.8, 1);
    EXPECT_EQ(end.kind, 1u);
    EXPECT_NEAR(end.x, 10, 1e-9);
    EXPECT_NEAR(end.y, 12, 1e-9);
    // Kind 8 is asked for because the start of the placed line falls on (10, 10) as well.
    const Snap insertion = placed.At(1, 10.1, 10.1, 1, 8);
    EXPECT_EQ(insertion.kind, 8u);
    EXPECT_NEAR(insertion.x, 10, 1e-9);
    EXPECT_NEAR(insertion.y, 10, 1e-9);

    SnapDrawing extruded(
        EntitiesSection("  0\nCIRCLE\n  8\n0\n 10\n10\n 20\n5\n 30\n0\n 40\n1\n210\n0\n220\n0\n230\n-1\n"));
    // The extrusion turns the object's x axis round, so the centre (10, 5) lies at (-10, 5) in the
    // world. A circle offers its centre even beyond the aperture, so it is the coordinates that
    // prove the mirroring, not the kind.
    const Snap centre = extruded.At(1, -10, 5, 0.1);
    EXPECT_EQ(centre.kind, 3u);
    EXPECT_NEAR(centre.x, -10, 1e-9);
    EXPECT_NEAR(centre.y, 5, 1e-9);
}

} // namespace
