// Real programs in every dialect: every corpus file reads without harm whichever reading is asked
// for, programs of the machine dialect give the same entities in every dialect, and programs from
// several CAM systems give, in the standard dialect, the feed moves a hand check of their blocks gives.
#include "helpers/NcProgram.h"

#include "kwtest/CorpusFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>

namespace {

using nctest::Entity;

const std::filesystem::path kCorpus = kwtest::CorpusDirectory() / "nc";
constexpr KwNcDialect kDialects[] = {kKwNcDialectAuto, kKwNcDialectMachine, kKwNcDialectStandard};
constexpr double kTolerance = 1e-9;

struct Reading {
    std::vector<Entity> entities;
    KwNcDialect dialect;
    int badArcs;
};

Reading Read(const std::filesystem::path& path, KwNcDialect dialect) {
    CKwNC nc;
    Reading reading;
    reading.dialect = nc.OpenWithDialect(path.c_str(), dialect);
    reading.entities = nctest::Walk(nc);
    reading.badArcs = nc.GetBadArcCount();
    return reading;
}

Reading ReadStandard(const char* relative) {
    return Read(kCorpus / relative, kKwNcDialectStandard);
}

double Radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// Where an entity starts and ends along the program: an arc stored counter-clockwise that the program
// runs clockwise starts at its stored end.
struct Ends {
    double x0, y0, x1, y1;
};

Ends EndsOf(const Entity& entity) {
    if (entity.type == 1)
        return {entity.a[0], entity.a[1], entity.a[3], entity.a[4]};
    double cx = entity.a[0], cy = entity.a[1], r = entity.a[6];
    Ends stored{cx + r * std::cos(Radians(entity.a[3])), cy + r * std::sin(Radians(entity.a[3])),
                cx + r * std::cos(Radians(entity.a[4])), cy + r * std::sin(Radians(entity.a[4]))};
    return entity.clockwise ? Ends{stored.x1, stored.y1, stored.x0, stored.y0} : stored;
}

void ExpectLine(const Entity& entity, double x0, double y0, double x1, double y1) {
    ASSERT_EQ(entity.type, 1u);
    EXPECT_NEAR(entity.a[0], x0, kTolerance);
    EXPECT_NEAR(entity.a[1], y0, kTolerance);
    EXPECT_NEAR(entity.a[3], x1, kTolerance);
    EXPECT_NEAR(entity.a[4], y1, kTolerance);
}

// An arc of the program from (x0, y0) to (x1, y1) about (cx, cy), in the program's direction.
void ExpectArc(const Entity& entity, double x0, double y0, double x1, double y1, double cx, double cy,
               bool clockwise, double endTolerance = 1e-6) {
    ASSERT_EQ(entity.type, 2u);
    EXPECT_EQ(entity.clockwise, clockwise);
    EXPECT_NEAR(entity.a[0], cx, 1e-4);
    EXPECT_NEAR(entity.a[1], cy, 1e-4);
    EXPECT_NEAR(entity.a[6], std::hypot(x0 - cx, y0 - cy), kTolerance);
    Ends ends = EndsOf(entity);
    EXPECT_NEAR(ends.x0, x0, kTolerance * 1e3);
    EXPECT_NEAR(ends.y0, y0, kTolerance * 1e3);
    EXPECT_NEAR(ends.x1, x1, endTolerance);
    EXPECT_NEAR(ends.y1, y1, endTolerance);
}

class StandardCorpus : public testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::is_directory(kCorpus))
            GTEST_SKIP() << "no corpus at " << kCorpus;
    }
};

TEST_F(StandardCorpus, EveryProgramReadsSoundlyInEveryDialect) {
    int programs = 0;
    for (const std::filesystem::path& program : kwtest::CorpusPrograms()) {
        ++programs;
        Reading readings[3];
        for (int d = 0; d < 3; ++d) {
            SCOPED_TRACE(program.string() + " dialect " + std::to_string(kDialects[d]));
            CKwNC nc;
            readings[d].dialect = nc.OpenWithDialect(program.c_str(), kDialects[d]);
            readings[d].entities = nctest::Walk(nc);
            readings[d].badArcs = nc.GetBadArcCount();
            nctest::ExpectSoundReading(nc, readings[d].entities);
            EXPECT_LE(readings[d].badArcs, nc.GetDataCount());
        }
        SCOPED_TRACE(program.string());
        // Auto is the machine reading unless the standard one has more entities.
        std::size_t machine = readings[1].entities.size(), standard = readings[2].entities.size();
        EXPECT_EQ(readings[0].dialect, standard > machine ? kKwNcDialectStandard : kKwNcDialectMachine);
        EXPECT_EQ(readings[0].entities.size(), std::max(machine, standard));
        EXPECT_EQ(readings[1].badArcs, 0);
    }
    EXPECT_GT(programs, 40);
}

void ExpectSameEntities(const std::vector<Entity>& a, const std::vector<Entity>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a[i].type, b[i].type);
        EXPECT_EQ(a[i].identifier, b[i].identifier);
        EXPECT_EQ(a[i].clockwise, b[i].clockwise);
        for (int k = 0; k < 7; ++k)
            EXPECT_EQ(a[i].a[k], b[i].a[k]);
        EXPECT_EQ(a[i].minX, b[i].minX);
        EXPECT_EQ(a[i].minY, b[i].minY);
        EXPECT_EQ(a[i].maxX, b[i].maxX);
        EXPECT_EQ(a[i].maxY, b[i].maxY);
    }
}

TEST_F(StandardCorpus, MachineDialectProgramsGiveTheSameEntitiesInEveryDialect) {
    for (const char* relative : {"bcnc/sample.gcode", "pcb2gcode/multivibrator_outline.ngc",
                                 "ugs/comments.gcode", "cncjs/spaces.gcode"}) {
        SCOPED_TRACE(relative);
        Reading machine = Read(kCorpus / relative, kKwNcDialectMachine);
        for (KwNcDialect dialect : {kKwNcDialectAuto, kKwNcDialectStandard}) {
            Reading other = Read(kCorpus / relative, dialect);
            ExpectSameEntities(other.entities, machine.entities);
            EXPECT_EQ(other.badArcs, 0);
        }
        EXPECT_EQ(Read(kCorpus / relative, kKwNcDialectAuto).dialect, kKwNcDialectMachine);
    }
    EXPECT_EQ(Read(kCorpus / "bcnc/sample.gcode", kKwNcDialectStandard).entities.size(), 393u);
}

// Fusion 360: G19 and G17 on the same line as the move, modal G2 lines, arcs in the YZ plane.
TEST_F(StandardCorpus, Fusion360ContourByHand) {
    Reading reading = ReadStandard("ugs/circle_test.nc");
    const auto& e = reading.entities;
    ASSERT_EQ(e.size(), 8u);
    ExpectLine(e[0], 13.86, 29.12, 13.86, 28.98); // G19 G2 Y28.98 Z-1 J-0.14: a YZ arc seen edge on
    ExpectLine(e[1], 13.86, 28.98, 13.86, 28.84); // G1 Y28.84
    ExpectArc(e[2], 13.86, 28.84, 14, 28.7, 14, 28.84, false); // G17 G3 X14 Y28.7 I0.14
    ExpectArc(e[3], 14, 28.7, 14, -0.7, 14, 14, true);         // G2 Y-0.7 J-14.7
    ExpectArc(e[4], 14, -0.7, 14, 28.7, 14, 14, true);         // Y28.7 J14.7, modal G2
    ExpectArc(e[5], 14, 28.7, 14.14, 28.84, 14, 28.84, false); // G3 X14.14 Y28.84 J0.14
    ExpectLine(e[6], 14.14, 28.84, 14.14, 28.98);              // G1 Y28.98 F300
    ExpectLine(e[7], 14.14, 28.98, 14.14, 29.12);              // G19 G3 Y29.12 Z-0.86 K0.14
    EXPECT_EQ(reading.badArcs, 0);
}

// dxf2gcode: blanks between letters and numbers, "-0.000", Z moves between the cuts.
TEST_F(StandardCorpus, Dxf2gcodeDragKnifeByHand) {
    Reading reading = ReadStandard("dxf2gcode/drag_knife_closed.gcode");
    const auto& e = reading.entities;
    ASSERT_EQ(e.size(), 8u);
    ExpectLine(e[0], 5, 0, 105, 0);
    ExpectArc(e[1], 105, 0, 100, 5, 100, 0, false);
    ExpectLine(e[2], 100, 5, 100, 105);
    ExpectArc(e[3], 100, 105, 95, 100, 100, 100, false);
    ExpectLine(e[4], 95, 100, -5, 100);
    ExpectArc(e[5], -5, 100, 0, 95, 0, 100, false);
    ExpectLine(e[6], 0, 95, 0, -5);
    ExpectArc(e[7], 0, -5, 5, 0, 0, 0, false);
}

// SheetCam (EMC-Plasma post): N numbers on every line, modal G1 and G2 lines.
TEST_F(StandardCorpus, SheetCamPlasmaByHand) {
    Reading reading = ReadStandard("linuxcnc/plasmatest.ngc");
    const auto& e = reading.entities;
    ASSERT_GT(e.size(), 10u);
    // N0110 X164.0817 Y167.1007 after G00, N0130 G03 X163.1598 Y168.0227 I-0.9220 J0.0000: the end
    // lies 0.0001 off the circle, inside the tolerance.
    ExpectArc(e[0], 164.0817, 167.1007, 163.1598, 168.0227, 163.1597, 167.1007, false, 2e-4);
    ExpectLine(e[1], 163.1598, 168.0227, 163.1598, 149.6432); // N0140 G01 Y149.6432
    ExpectLine(e[2], 163.1598, 149.6432, 164.3104, 149.6432); // N0150 X164.3104
    ExpectLine(e[3], 164.3104, 149.6432, 164.3104, 155.7606); // N0160 Y155.7606
    // N0170 G02 X164.5351 Y156.2960 I0.7500 J0.0000
    ExpectArc(e[4], 164.3104, 155.7606, 164.5351, 156.2960, 165.0604, 155.7606, true, 2e-4);
    // The last two blocks: N4000 G02 X593.7432 Y202.8062 I-0.2135 J-0.7190 from N3990's end, and
    // N4010 G01 X560.5953 Y159.5438.
    const Entity& lastArc = e[e.size() - 2];
    ExpectArc(lastArc, 593.3614, 203.9813, 593.7432, 202.8062, 593.1479, 203.2623, true, 2e-4);
    ExpectLine(e.back(), 593.7432, 202.8062, 560.5953, 159.5438);
    EXPECT_EQ(reading.badArcs, 0);
}

// SketchUcam: indented modal lines of R-form arcs in inches; every R arc is one arc of that radius.
TEST_F(StandardCorpus, SketchUcamRadiusArcsByHand) {
    Reading reading = ReadStandard("ugs/arc_rword_test.gcode");
    const auto& e = reading.entities;
    int arcs = 0;
    for (const auto& entity : e)
        arcs += entity.type == 2;
    EXPECT_EQ(arcs, 168); // the R-form moves of the program
    ASSERT_GT(e.size(), 3u);
    ExpectLine(e[0], 0.3645, 0.3782, 3.4311, 0.3782); // "   X3.4311" after G1 Z-0.1250
    // G17 G3 X3.7021 Y0.4139 Z-0.1250 R1.0625, then the modal "X3.9585 Y0.5201 ... R1.0625".
    ASSERT_EQ(e[1].type, 2u);
    EXPECT_NEAR(e[1].a[6], 1.0625, kTolerance);
    Ends first = EndsOf(e[1]);
    EXPECT_NEAR(first.x0, 3.4311, 1e-9);
    EXPECT_NEAR(first.y0, 0.3782, 1e-9);
    EXPECT_NEAR(first.x1, 3.7021, 1e-9);
    EXPECT_NEAR(first.y1, 0.4139, 1e-9);
    EXPECT_FALSE(e[1].clockwise);
    Ends second = EndsOf(e[2]);
    EXPECT_NEAR(second.x0, 3.7021, 1e-9);
    EXPECT_NEAR(second.y1, 0.5201, 1e-9);
    EXPECT_EQ(reading.badArcs, 0);
}

// svg2gcode: every G2 and G3 carries R; the path ends with G3 X7 Y2 R1.703 from (6.54, 1.811).
TEST_F(StandardCorpus, Svg2gcodeRadiusArcsByHand) {
    Reading reading = ReadStandard("svg2gcode/circular_interpolation.gcode");
    const auto& e = reading.entities;
    int arcs = 0;
    for (const auto& entity : e)
        arcs += entity.type == 2;
    EXPECT_EQ(arcs, 59);
    ExpectLine(e[0], 1, 9, 1.094, 8.903); // G0 X1 Y9, G1 X1.094 Y8.903 F300
    // G2 X1.703 Y8.109 R5.02 from (1.369, 8.584)
    ASSERT_EQ(e[4].type, 2u);
    EXPECT_TRUE(e[4].clockwise);
    EXPECT_NEAR(e[4].a[6], 5.02, kTolerance);
    Ends ends = EndsOf(e[4]);
    EXPECT_NEAR(ends.x0, 1.369, 1e-9);
    EXPECT_NEAR(ends.y0, 8.584, 1e-9);
    EXPECT_NEAR(ends.x1, 1.703, 1e-9);
    EXPECT_NEAR(ends.y1, 8.109, 1e-9);
    const Entity& last = e.back();
    ASSERT_EQ(last.type, 2u);
    EXPECT_FALSE(last.clockwise);
    EXPECT_NEAR(last.a[6], 1.703, kTolerance);
    Ends lastEnds = EndsOf(last);
    EXPECT_NEAR(lastEnds.x0, 6.54, 1e-9);
    EXPECT_NEAR(lastEnds.y0, 1.811, 1e-9);
    EXPECT_NEAR(lastEnds.x1, 7, 1e-9);
    EXPECT_NEAR(lastEnds.y1, 2, 1e-9);
}

// cncjs: "G02" alone sets the mode; "X0Y20" then has no centre and no radius, a bad arc.
TEST_F(StandardCorpus, ArcsWithoutCentreOrRadiusAreCountedLines) {
    Reading reading = ReadStandard("cncjs/arc-r.nc");
    const auto& e = reading.entities;
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(reading.badArcs, 2);
    ExpectLine(e[0], 0, 0, 0, 20);
    ASSERT_EQ(e[1].type, 2u); // X10Y0 R20, clockwise
    EXPECT_TRUE(e[1].clockwise);
    Ends ends = EndsOf(e[1]);
    EXPECT_NEAR(ends.x0, 0, 1e-9);
    EXPECT_NEAR(ends.y0, 20, 1e-9);
    EXPECT_NEAR(ends.x1, 10, 1e-9);
    EXPECT_NEAR(ends.y1, 0, 1e-9);
    ExpectLine(e[2], 0, 0, 0, 20);
    EXPECT_FALSE(e[3].clockwise);
}

// LinuxCNC's interpreter test of an arc whose end lies off its circle: the centre is given by an
// expression, the radii differ by 0.0286 mm (0.114 %).
TEST_F(StandardCorpus, LinuxCncArcOffItsCircleIsACountedLine) {
    Reading reading = ReadStandard("linuxcnc/bad-arc.small.metric.center-format.ngc");
    ASSERT_EQ(reading.entities.size(), 1u);
    ExpectLine(reading.entities[0], 0, 0, 50, 0);
    EXPECT_EQ(reading.badArcs, 1);
}

// LinuxCNC: a spiral of 999 modal R-form arcs, each continuing where the previous one ended.
TEST_F(StandardCorpus, LinuxCncModalArcSpiralIsOneChain) {
    Reading reading = ReadStandard("linuxcnc/arcspiral.ngc");
    const auto& e = reading.entities;
    int arcs = 0;
    for (const auto& entity : e)
        arcs += entity.type == 2;
    EXPECT_EQ(arcs, 999);
    for (std::size_t i = 1; i < e.size(); ++i) {
        Ends previous = EndsOf(e[i - 1]), current = EndsOf(e[i]);
        EXPECT_NEAR(current.x0, previous.x1, 1e-6) << i;
        EXPECT_NEAR(current.y0, previous.y1, 1e-6) << i;
    }
}

} // namespace
