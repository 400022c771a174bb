// The standard dialect, one small program per rule: what each line of the program becomes, in the
// same entity records the machine dialect gives.
#include "helpers/NcProgram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

using nctest::Entity;

// Absolute bound for coordinates, radii and angles alike. It lies far below the smallest radius
// mismatch in the table, 0.003, so a row also fixes which radius is kept: for G2 X10.004 Y0 I5 the
// start gives 5, the end 5.004, and only 5 passes.
constexpr double kTolerance = 1e-9;

// LINE: x0, y0, x1, y1. ARC: centre x, y, radius, start and end angle (counter-clockwise, degrees).
struct Expected {
    // 1 for a line, 2 for an arc; it decides how v is read.
    unsigned int type;
    // A line fills four places; the fifth is then 0 and is not compared.
    double v[5];
    bool clockwise = false;
};

Expected Line(double x0, double y0, double x1, double y1) {
    return {1, {x0, y0, x1, y1, 0}};
}

// The angles run counter-clockwise from start to end even when the arc is cut clockwise, so a
// clockwise arc lists the angle of its end point first. G2 X10 Y10 R10 goes about (10, 0) from (0,
// 0) at 180 degrees to (10, 10) at 90 degrees, and is written Arc(10, 0, 10, 90, 180, true).
Expected Arc(double centreX, double centreY, double radius, double start, double end, bool clockwise) {
    return {2, {centreX, centreY, radius, start, end}, clockwise};
}

struct Case {
    const char* rule;
    const char* program;
    std::vector<Expected> entities;
    // Rows that leave this out require a count of zero, so an arc wrongly judged bad is caught
    // here as well as by its entity.
    int badArcs = 0;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// Without it a row would be shown as the raw bytes of the struct.
void PrintTo(const Case& rule, std::ostream* out) {
    *out << rule.rule;
}

// A failed ASSERT returns from this function only, and the caller still goes on to its bad arc
// check. The sizes are asserted first because the loop indexes entities by the length of expected.
void ExpectEntities(const std::vector<Entity>& entities, const std::vector<Expected>& expected) {
    ASSERT_EQ(entities.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("entity " + std::to_string(i));
        const Entity& got = entities[i];
        const Expected& want = expected[i];
        EXPECT_EQ(got.identifier, i);
        // Asserted, because the slots of a change meaning with the type: a[3] is a line's end x
        // but an arc's start angle.
        ASSERT_EQ(got.type, want.type);
        // The z of a line's start or an arc's centre; it is 0 even for the helical row, whose
        // program has Z-1.
        EXPECT_EQ(got.a[2], 0.0);
        if (want.type == 1) {
            EXPECT_NEAR(got.a[0], want.v[0], kTolerance);
            EXPECT_NEAR(got.a[1], want.v[1], kTolerance);
            EXPECT_NEAR(got.a[3], want.v[2], kTolerance);
            EXPECT_NEAR(got.a[4], want.v[3], kTolerance);
            EXPECT_EQ(got.a[5], 0.0);
            EXPECT_FALSE(got.clockwise);
        } else {
            EXPECT_NEAR(got.a[0], want.v[0], kTolerance);
            EXPECT_NEAR(got.a[1], want.v[1], kTolerance);
            EXPECT_NEAR(got.a[6], want.v[2], kTolerance);
            // -180 and 180 degrees are the same direction; which one atan2 gives depends on the sign of a
            // zero.
            EXPECT_NEAR(std::remainder(got.a[3] - want.v[3], 360.0), 0.0, kTolerance) << got.a[3];
            // remainder brings the difference into -180 to 180, so whole turns drop out: -180 read
            // where 180 is wanted differs by -360, which gives 0.
            EXPECT_NEAR(std::remainder(got.a[4] - want.v[4], 360.0), 0.0, kTolerance) << got.a[4];
            EXPECT_EQ(got.clockwise, want.clockwise);
        }
    }
}

class StandardRule : public testing::TestWithParam<Case> {};

// Each row is read by a new CKwNC, so no modal state, position or bad arc count passes from one
// row to the next.
TEST_P(StandardRule, GivesTheEntitiesOfItsProgram) {
    const Case& rule = GetParam();
    SCOPED_TRACE(rule.rule);
    CKwNC nc;
    EXPECT_EQ(nctest::OpenText(nc, rule.program, kKwNcDialectStandard), kKwNcDialectStandard);
    ExpectEntities(nctest::Walk(nc), rule.entities);
    EXPECT_EQ(nc.GetBadArcCount(), rule.badArcs);
}

// Each program starts at (0, 0) in absolute coordinates. Several rows bracket the arc limits. R4
// reaches at most 8 along a chord of 10, so the arc is bad, while R4.999 reaches 9.998 and is
// drawn with radius 5. In centre form the accepted gap between start and end radius grows with the
// circle: 5 against 5.04 is bad, 100 against 100.04 is an arc. It also depends on the unit: a gap
// of 0.003 is bad after G20 and accepted after G21.
const Case kRules[] = {
    {"single-digit codes",
     "G1 X10 Y0\nG3 X0 Y10 I-10 J0\n",
     {Line(0, 0, 10, 0), Arc(0, 0, 10, 0, 90, false)}},
    {"two-digit and padded codes",
     "G01 X1\nG001 X2\nG1.0 X3\n",
     {Line(0, 0, 1, 0), Line(1, 0, 2, 0), Line(2, 0, 3, 0)}},
    {"modal lines", "G1 X10\nY5\nX0\n", {Line(0, 0, 10, 0), Line(10, 0, 10, 5), Line(10, 5, 0, 5)}},
    {"modal arcs",
     "G0 X10 Y0\nG3 X0 Y10 I-10 J0\nX-10 Y0 I0 J-10\n",
     {Arc(0, 0, 10, 0, 90, false), Arc(0, 0, 10, 90, 180, false)}},
    {"a motion code alone sets the mode", "G2\nX10 Y0 I5\n", {Arc(5, 0, 5, 0, 180, true)}},
    {"bare coordinates before any motion code move without drawing", "X5 Y5\nG1 X10\n", {Line(5, 5, 10, 5)}},
    {"N numbers, block delete and indentation",
     "N10 G1 X5\n  N20 Y5\n\t/N30 X0\n",
     {Line(0, 0, 5, 0), Line(5, 0, 5, 5), Line(5, 5, 0, 5)}},
    {"lower case and blanks inside words", "g1 x 1 0 . 5 y-2\n", {Line(0, 0, 10.5, -2)}},
    {"comments", "(header G1 X99)\nG1 X5 (not X7) Y5 ; X77\n; G1 X0\n", {Line(0, 0, 5, 5)}},
    {"a comment left open runs to the line end", "G1 X5 (Y9\nG1 Y5\n", {Line(0, 0, 5, 0), Line(5, 0, 5, 5)}},
    {"several G words on a line", "G21 G90 G1 X5 Y5\nG91 G1 X1\n", {Line(0, 0, 5, 5), Line(5, 5, 6, 5)}},
    {"incremental coordinates",
     "G91\nG1 X10\nG3 X-10 Y10 I-10\n",
     {Line(0, 0, 10, 0), Arc(0, 0, 10, 0, 90, false)}},
    {"absolute arc centres",
     "G90.1\nG0 X10 Y0\nG3 X0 Y10 I0 J0\nG91.1\nG3 X-10 Y0 I0 J-10\n",
     {Arc(0, 0, 10, 0, 90, false), Arc(0, 0, 10, 90, 180, false)}},
    {"inches are drawn as given", "G20\nG1 X1 Y2\n", {Line(0, 0, 1, 2)}},
    {"full circle in centre form",
     "G0 X5 Y0\nG2 X5 Y0 I-5 J0\nG3 I-5\n",
     {Arc(0, 0, 5, 0, 360, true), Arc(0, 0, 5, 0, 360, false)}},
    {"radius form, half a turn", "G2 X10 Y0 R5\n", {Arc(5, 0, 5, 0, 180, true)}},
    {"radius form, the shorter arc", "G3 X10 Y10 R10\n", {Arc(0, 10, 10, -90, 0, false)}},
    {"radius form, negative radius for the longer arc",
     "G3 X10 Y10 R-10\n",
     {Arc(10, 0, 10, 180, 90, false)}},
    {"radius form, clockwise shorter arc", "G2 X10 Y10 R10\n", {Arc(10, 0, 10, 90, 180, true)}},
    {"radius form within the tolerance of the chord", "G2 X10 Y0 R4.999\n", {Arc(5, 0, 5, 0, 180, true)}},
    {"helical arcs are drawn in the plane", "G2 X10 Y0 Z-1 I5 J0\n", {Arc(5, 0, 5, 0, 180, true)}},
    {"arcs in the XZ and YZ planes are lines",
     "G18\nG2 X10 Z0 I5 K0\nG19\nG3 Y10 Z0 J5\nG17\nG2 X10 Y0 I0 J-5\n",
     {Line(0, 0, 10, 0), Line(10, 0, 10, 10), Arc(10, 5, 5, -90, 90, true)}},
    {"G17.1 is not the XY plane",
     "G17.1\nG2 X10 Y0 I5 J0\nG17\nG2 X20 Y0 I5 J0\n",
     {Line(0, 0, 10, 0), Arc(15, 0, 5, 0, 180, true)}},
    {"NURBS as a line to its last point",
     "G5.2 X0 Y1 P1 L3\nX2 Y2 P1\nX2 Y0 P1\nG5.3\nG1 X5\n",
     {Line(0, 0, 2, 0), Line(2, 0, 5, 0)}},
    {"NURBS left open at the program end", "G5.2 X0 Y1 P1 L3\nX2 Y2 P1\n", {Line(0, 0, 2, 2)}},
    {"splines as lines between their ends",
     "G5 X10 Y5 I1 J1 P2 Q2\nG5.1 X0 Y0 I2 J3\n",
     {Line(0, 0, 10, 5), Line(10, 5, 0, 0)}},
    {"G5 with two points is the three-point arc", "G5 X5 Y5 X10 Y0\n", {Arc(5, 0, 5, 0, 180, true)}},
    {"words read and ignored", "G1 X5 F100 S2000 T1 M3 P2 H1 D1 E4 Y5\n", {Line(0, 0, 5, 5)}},
    {"a coordinate from a parameter moves nothing",
     "#1=5\nG1 X#1 Y5\nG1 X5 Z#<depth>\nG1 Y[#3 + 2]\n",
     {Line(0, 0, 5, 0)}},
    {"expressions in place of numbers",
     "G1 X[1 + 2 * 3] Y[2 ** 3 * 2]\nG1 X[-2] Y[7 MOD 4]\nG1 X[ATAN[1]/[1]] Y[SQRT[16]]\n",
     {Line(0, 0, 7, 16), Line(7, 16, -2, 3), Line(-2, 3, 45, 4)}},
    {"an expression that gives no number moves nothing",
     "G1 X[1/0]\nG1 X[SQRT[-1]]\nG1 X[1 + #2]\nG1 X[[[1]\nG1 X[FOO[1]]\nG1 X1\n",
     {Line(0, 0, 1, 0)}},
    {"program markers and numbers", "%\nO1000\nG1 X5\n%\n", {Line(0, 0, 5, 0)}},
    {"canned cycles position without drawing", "G81 X5 Y5 Z-1 R1\nX10\nG80\nG1 X0\n", {Line(10, 5, 0, 5)}},
    {"coordinate offsets are not moves",
     "G1 X5\nG92 X0 Y0\nG28 X1 Y1\nG1 X10\n",
     {Line(0, 0, 5, 0), Line(5, 0, 10, 0)}},
    {"carriage returns end lines",
     "G1 X5\rG1 Y5\r\nG1 X0\r\n",
     {Line(0, 0, 5, 0), Line(5, 0, 5, 5), Line(5, 5, 0, 5)}},
    {"a line without its line end", "G1 X5", {Line(0, 0, 5, 0)}},
    {"a number beyond any machine is not read", "G1 X1e5\nG1 X10000000000 Y1\n", {Line(0, 0, 1, 0)}},
    {"a code beyond any machine is no code", "G1 X5\nG330000000 X7\n", {Line(0, 0, 5, 0), Line(5, 0, 7, 0)}},
    // Bad arcs: a straight line to the end, counted.
    {"radius form whose end is its start", "G2 X0 Y0 R5\n", {Line(0, 0, 0, 0)}, 1},
    {"radius too short to reach the end", "G2 X10 Y0 R4\n", {Line(0, 0, 10, 0)}, 1},
    {"centre form, radii 0.06 apart", "G2 X10.06 Y0 I5\n", {Line(0, 0, 10.06, 0)}, 1},
    {"centre form, radii 0.04 apart on a small circle", "G2 X10.04 Y0 I5\n", {Line(0, 0, 10.04, 0)}, 1},
    {"centre form, radii 0.04 apart on a large circle",
     "G2 X200.04 Y0 I100\n",
     {Arc(100, 0, 100, 0, 180, true)}},
    {"centre form, radii 0.004 apart", "G2 X10.004 Y0 I5\n", {Arc(5, 0, 5, 0.0, 180, true)}},
    {"centre form in inches, radii 0.003 apart", "G20\nG2 X10.003 Y0 I5\n", {Line(0, 0, 10.003, 0)}, 1},
    {"centre form in millimetres, radii 0.003 apart",
     "G21\nG2 X10.003 Y0 I5\n",
     {Arc(5, 0, 5, 0, 180, true)}},
    {"arc without centre or radius",
     "G2 X10 Y0\nG3 X0 Y0 I0 J0\n",
     {Line(0, 0, 10, 0), Line(10, 0, 0, 0)},
     2},
};

// Makes one test per row, numbered by its place in the table, so a row put in the middle renumbers
// those after it. The rule text in the trace identifies the row.
INSTANTIATE_TEST_SUITE_P(Table, StandardRule, testing::ValuesIn(kRules));

} // namespace
