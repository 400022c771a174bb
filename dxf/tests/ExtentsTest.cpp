// Extents of drawings read from files: the fit rectangle over all entities, each entity's own box,
// block references (nested ones, self-referencing ones, references to missing blocks) and the drawing
// size stated in the HEADER.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "KwDxf.h"
#include "Records.h"
#include "kwtest/CorpusFiles.h"
#include "kwtest/ScratchDirectory.h"

namespace {

constexpr double kTolerance = 1e-9;

// Group pairs of an R2000 file, written the way CAD programs write them.
class Pairs {
public:
    Pairs& operator()(int code, const std::string& value) {
        text_ += std::to_string(code) + "\n" + value + "\n";
        return *this;
    }
    Pairs& operator()(int code, double value) {
        char number[64];
        std::snprintf(number, sizeof number, "%.17g", value);
        return (*this)(code, std::string(number));
    }
    Pairs& Entity(const char* kind, const char* subclass) {
        (*this)(0, kind)(5, std::to_string(++handle_))(100, "AcDbEntity")(8, "0");
        return (*this)(100, subclass);
    }
    Pairs& Line(double x0, double y0, double x1, double y1) {
        return Entity("LINE", "AcDbLine")(10, x0)(20, y0)(30, 0.0)(11, x1)(21, y1)(31, 0.0);
    }
    Pairs& Point(double x, double y) { return Entity("POINT", "AcDbPoint")(10, x)(20, y)(30, 0.0); }
    Pairs& Circle(double x, double y, double radius) {
        return Entity("CIRCLE", "AcDbCircle")(10, x)(20, y)(30, 0.0)(40, radius);
    }
    Pairs& Arc(double x, double y, double radius, double start, double end) {
        Entity("ARC", "AcDbCircle")(10, x)(20, y)(30, 0.0)(40, radius);
        return (*this)(100, "AcDbArc")(50, start)(51, end);
    }
    Pairs& Insert(const char* block, double x, double y, double scale = 1.0) {
        return Entity("INSERT", "AcDbBlockReference")(2, block)(10, x)(20, y)(30, 0.0)(41, scale)(42, scale);
    }
    Pairs& BeginBlock(const char* name) {
        (*this)(0, "BLOCK")(5, std::to_string(++handle_))(100, "AcDbEntity")(8, "0")(100, "AcDbBlockBegin");
        return (*this)(2, name)(70, "0")(10, 0.0)(20, 0.0)(30, 0.0)(3, name)(1, "");
    }
    Pairs& EndBlock() {
        return (*this)(0, "ENDBLK")(5, std::to_string(++handle_))(100, "AcDbEntity")(8, "0")(100,
                                                                                             "AcDbBlockEnd");
    }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
    int handle_ = 0x100;
};

std::string Drawing(const Pairs& blocks, const Pairs& entities, const std::string& headerVariables = "") {
    return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n" + headerVariables + "0\nENDSEC\n" +
           "0\nSECTION\n2\nBLOCKS\n" + blocks.Text() + "0\nENDSEC\n" + "0\nSECTION\n2\nENTITIES\n" +
           entities.Text() + "0\nENDSEC\n0\nEOF\n";
}

class ExtentsTest : public ::testing::Test {
public:
    struct Box {
        double minX, minY, maxX, maxY;
    };

protected:
    // Opens the text as a drawing; the test fails when Open does.
    void Open(const std::string& text) { OpenInto(dxf, text); }
    void OpenInto(CKwDxf& target, const std::string& text) {
        ASSERT_EQ(target.Open(kwtest::WriteScratchFile(text, "extents.dxf").c_str()), 0);
    }
    Box Fit() {
        Box box{};
        double minZ = 0, maxZ = 0;
        EXPECT_EQ(dxf.GetDrawFit(box.minX, box.minY, minZ, box.maxX, box.maxY, maxZ), 0);
        return box;
    }
    // The boxes of the top-level entities in file order (NaN for an entity whose box is empty).
    std::vector<Box> EntityBoxes() {
        std::vector<Box> boxes;
        dxf.SetDataHeadPosition();
        while (dxf.IsDataAvailable()) {
            dxf.SetDataNextPosition();
            Box box{NAN, NAN, NAN, NAN};
            double minZ = 0, maxZ = 0;
            if (dxf.GetCurrentDataMinMax(box.minX, box.minY, minZ, box.maxX, box.maxY, maxZ) != 0)
                box = {NAN, NAN, NAN, NAN};
            boxes.push_back(box);
        }
        return boxes;
    }
    std::vector<Box> MemberBoxes(const char* block) {
        std::vector<Box> boxes;
        if (dxf.SetBlocksName(block) != 1)
            return boxes;
        dxf.SetBlocksDataHeadPosition();
        while (dxf.IsBlocksDataAvailable()) {
            dxf.SetBlocksDataNextPosition();
            Box box{NAN, NAN, NAN, NAN};
            double minZ = 0, maxZ = 0;
            if (dxf.GetBlocksDataMinMax(box.minX, box.minY, minZ, box.maxX, box.maxY, maxZ) != 0)
                box = {NAN, NAN, NAN, NAN};
            boxes.push_back(box);
        }
        dxf.ReleaseBlocksName(block);
        return boxes;
    }

    CKwDxf dxf;
};

void ExpectBox(const ExtentsTest::Box& box, double minX, double minY, double maxX, double maxY,
               const std::string& what = "") {
    EXPECT_NEAR(box.minX, minX, kTolerance) << what;
    EXPECT_NEAR(box.minY, minY, kTolerance) << what;
    EXPECT_NEAR(box.maxX, maxX, kTolerance) << what;
    EXPECT_NEAR(box.maxY, maxY, kTolerance) << what;
}

TEST_F(ExtentsTest, NewDrawingHasNoFit) {
    double values[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(dxf.GetDrawFit(values[0], values[1], values[2], values[3], values[4], values[5]), -1);
    EXPECT_EQ(values[0], 1);
    EXPECT_EQ(values[5], 6);
}

TEST_F(ExtentsTest, EmptyDrawingFitsTheDefaultSheet) {
    Open(Drawing(Pairs(), Pairs()));
    double minX, minY, minZ, maxX, maxY, maxZ;
    ASSERT_EQ(dxf.GetDrawFit(minX, minY, minZ, maxX, maxY, maxZ), 0);
    EXPECT_EQ(minX, 0);
    EXPECT_EQ(minY, 0);
    EXPECT_EQ(minZ, 0);
    EXPECT_EQ(maxX, 300);
    EXPECT_EQ(maxY, 300);
    EXPECT_EQ(maxZ, 300);
}

TEST_F(ExtentsTest, OnePointFitsExactlyWhileItsBoxOpensByAHundredth) {
    Open(Drawing(Pairs(), Pairs().Point(5, 7)));
    ExpectBox(Fit(), 5, 7, 5, 7);
    const std::vector<Box> boxes = EntityBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    ExpectBox(boxes[0], 5, 7, 5.01, 7.01);
}

// An entity's box is widened point by point, and a box still flat after a point is opened by 0.01:
// where the first point added is an extreme, the box reaches 0.01 beyond it. The drawing extents
// never get that margin.
TEST_F(ExtentsTest, EntityBoxesByKind) {
    const double s60 = 10 * std::sin(std::numbers::pi / 3);
    Pairs entities;
    entities.Arc(0, 0, 10, 300, 60)
        .Arc(0, 0, 1, 10, 80)
        .Circle(20, 30, 4)
        .Line(0, 2, 8, 2)
        .Entity("LWPOLYLINE",
                "AcDbPolyline")(90, "2")(70, "1")(10, 0.0)(20, 0.0)(42, 1.0)(10, 10.0)(20, 0.0)(42, 1.0)
        .Entity("ELLIPSE", "AcDbEllipse")(10, 0.0)(20, 0.0)(30, 0.0)(11, 0.0)(21, 10.0)(31, 0.0)(40, 0.5)(
            41, 0.0)(42, 2 * std::numbers::pi)
        .Entity("SPLINE", "AcDbSpline")(70, "8")(71, "3")(72, "8")(73, "4")(74, "0");
    for (double knot : {0, 0, 0, 0, 1, 1, 1, 1})
        entities(40, knot);
    for (auto [x, y] : {std::pair{0.0, 0.0}, {1.0, 8.0}, {3.0, -8.0}, {4.0, 0.0}})
        entities(10, x)(20, y)(30, 0.0);
    Open(Drawing(Pairs(), entities));

    const std::vector<Box> boxes = EntityBoxes();
    ASSERT_EQ(boxes.size(), 7u);
    const double degree = std::numbers::pi / 180;
    ExpectBox(boxes[0], 5, -s60, 10.01, s60, "arc through 0 degrees: the axis point at 360 comes first");
    ExpectBox(boxes[1], std::cos(80 * degree), std::sin(10 * degree), std::cos(10 * degree) + 0.01,
              std::sin(80 * degree), "arc within a quadrant: only the end points");
    ExpectBox(boxes[2], 16, 26, 24.01, 34, "circle");
    ExpectBox(boxes[3], 0, 2, 8, 2.01, "horizontal line");
    ExpectBox(boxes[4], 0, -5, 10, 5, "closed polyline of two half circles");
    ExpectBox(boxes[5], -5, -10, 5, 10.01, "ellipse with its major axis along Y");
    ExpectBox(boxes[6], 0, -8, 4, 8, "spline: the control polygon, not only the curve");
    ExpectBox(Fit(), -5, -10, 24, 34, "drawing");
}

// SPLINE records whose counts disagree with each other or with what was read, and knot vectors that
// are not clamped: the box comes from what exists, and nothing is read outside the arrays (the address
// sanitizer build checks the latter).
TEST_F(ExtentsTest, SplinesWithBrokenCountsStayInsideTheirArrays) {
    struct Case {
        const char* what;
        // Whether any value is kept: a SPLINE whose knot records differ from its stated number of knots
        // reports the mismatch and gives no values.
        bool boxed;
        const char* degree;
        const char* statedKnots;
        const char* statedControls;
        std::vector<double> knots;
        std::vector<std::pair<double, double>> controls;
    };
    const Case cases[] = {
        {"more control points than knots",
         true,
         "3",
         "2",
         "6",
         {0, 1},
         {{0, 0}, {1, 4}, {2, -4}, {3, 0}, {4, 2}, {5, 1}}},
        {"unclamped uniform knots",
         true,
         "3",
         "8",
         "4",
         {0, 1, 2, 3, 4, 5, 6, 7},
         {{0, 0}, {1, 4}, {2, -4}, {5, 1}}},
        // The lists end where their groups end: the knots and control points that are there are kept.
        {"stated counts far above what was read",
         true,
         "3",
         "900000",
         "900000",
         {0, 0, 0, 0, 1, 1, 1, 1},
         {{0, 0}, {1, 4}, {2, -4}, {5, 1}}},
        {"degree far above the knots",
         true,
         "40",
         "8",
         "4",
         {0, 0, 0, 0, 1, 1, 1, 1},
         {{0, 0}, {1, 4}, {2, -4}, {5, 1}}},
    };
    for (const Case& c : cases) {
        Pairs entities;
        entities.Entity("SPLINE", "AcDbSpline")(70, "8")(71, c.degree)(72, c.statedKnots)(
            73, c.statedControls)(74, "0");
        for (double knot : c.knots)
            entities(40, knot);
        for (auto [x, y] : c.controls)
            entities(10, x)(20, y)(30, 0.0);
        CKwDxf drawing;
        OpenInto(drawing, Drawing(Pairs(), entities));
        double minX, minY, minZ, maxX, maxY, maxZ;
        const int fit = drawing.GetDrawFit(minX, minY, minZ, maxX, maxY, maxZ);
        if (!c.boxed) {
            EXPECT_EQ(fit, -1) << c.what;
            continue;
        }
        ASSERT_EQ(fit, 0) << c.what;
        EXPECT_TRUE(std::isfinite(minX) && std::isfinite(minY) && std::isfinite(maxX) && std::isfinite(maxY))
            << c.what;
        EXPECT_GE(minX, -kTolerance) << c.what;
        EXPECT_LE(maxX, 5 + kTolerance) << c.what;
        EXPECT_GE(minY, -4 - kTolerance) << c.what;
        EXPECT_LE(maxY, 4 + kTolerance) << c.what;
    }
}

TEST_F(ExtentsTest, BlockMembersHoldTheUnionOfTheirPlacements) {
    Pairs blocks;
    blocks.BeginBlock("BAR").Line(0, 0, 10, 0).EndBlock();
    Open(Drawing(blocks, Pairs().Insert("BAR", 0, 0).Insert("BAR", 100, 0, 2.0)));
    // The second reference doubles the bar.
    ExpectBox(Fit(), 0, 0, 120, 0);
    const std::vector<Box> members = MemberBoxes("BAR");
    ASSERT_EQ(members.size(), 1u);
    ExpectBox(members[0], 0, 0, 120, 0.01);
    // The references themselves get no box.
    for (const Box& box : EntityBoxes())
        EXPECT_TRUE(std::isnan(box.minX));
}

TEST_F(ExtentsTest, NestedReferencesAddTheirInsertionPoints) {
    Pairs blocks;
    blocks.BeginBlock("INNER").Point(1, 1).EndBlock();
    blocks.BeginBlock("OUTER").Insert("INNER", 10, 0).Line(0, 0, 0, 5).EndBlock();
    Open(Drawing(blocks, Pairs().Insert("OUTER", 100, 0)));
    ExpectBox(Fit(), 100, 0, 111, 5);
    const std::vector<Box> inner = MemberBoxes("INNER");
    ASSERT_EQ(inner.size(), 1u);
    ExpectBox(inner[0], 111, 1, 111.01, 1.01);
    // The walk of OUTER went on after its nested reference.
    const std::vector<Box> outer = MemberBoxes("OUTER");
    ASSERT_EQ(outer.size(), 2u);
    ExpectBox(outer[1], 100, 0, 100.01, 5);
}

TEST_F(ExtentsTest, SelfReferencingBlocksEndAndKeepTheirOtherMembers) {
    Pairs blocks;
    blocks.BeginBlock("SELF").Insert("SELF", 1, 1).Line(0, 0, 2, 0).EndBlock();
    blocks.BeginBlock("PING").Insert("PONG", 0, 10).Point(3, 3).EndBlock();
    blocks.BeginBlock("PONG").Insert("PING", 0, -10).Point(4, 4).EndBlock();
    Open(Drawing(blocks, Pairs().Insert("SELF", 0, 0).Insert("PING", 50, 50)));
    // SELF adds its line once; PING adds its point and PONG's point one level down, and PONG's
    // reference back to PING adds nothing.
    ExpectBox(Fit(), 0, 0, 54, 64);
    const std::vector<Box> self = MemberBoxes("SELF");
    ASSERT_EQ(self.size(), 2u);
    ExpectBox(self[1], 0, 0, 2, 0.01);
}

TEST_F(ExtentsTest, BlocksAfterTheEntitiesAndFurtherEntitySectionsCount) {
    // Sections in an unusual order: the references come before the block they place, and a second
    // ENTITIES section adds to the first.
    Pairs blocks;
    blocks.BeginBlock("LATE").Line(0, 0, 10, 0).EndBlock();
    Pairs first;
    first.Insert("LATE", 100, 50).Point(-5, -5);
    Pairs second;
    second.Line(20, 20, 30, 70);
    Open("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" +
         first.Text() + "0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n" + blocks.Text() +
         "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + second.Text() + "0\nENDSEC\n0\nEOF\n");
    ExpectBox(Fit(), -5, -5, 110, 70);
    const std::vector<Box> members = MemberBoxes("LATE");
    ASSERT_EQ(members.size(), 1u);
    ExpectBox(members[0], 100, 50, 110, 50.01);
    const std::vector<Box> boxes = EntityBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    ExpectBox(boxes[2], 20, 20, 30, 70);
}

TEST_F(ExtentsTest, ReferenceToAMissingBlockDoesNotEndTheEnclosingWalk) {
    Pairs blocks;
    blocks.BeginBlock("PART").Insert("MISSING", 0, 0).Line(0, 0, 5, 5).EndBlock();
    Open(Drawing(blocks, Pairs().Insert("PART", 10, 10).Insert("MISSING", -100, -100)));
    ExpectBox(Fit(), 10, 10, 15, 15);
}

TEST_F(ExtentsTest, DrawingSizeComesFromTheHeader) {
    Open(Drawing(Pairs(), Pairs().Point(1, 1),
                 "9\n$EXTMIN\n10\n-1.5\n20\n-2.5\n30\n0.0\n9\n$EXTMAX\n10\n100.25\n20\n50\n30\n3\n"));
    double minX, minY, minZ, maxX, maxY, maxZ;
    ASSERT_EQ(dxf.GetDrawingSize(minX, minY, minZ, maxX, maxY, maxZ), 0);
    EXPECT_EQ(minX, -1.5);
    EXPECT_EQ(minY, -2.5);
    EXPECT_EQ(minZ, 0.0);
    EXPECT_EQ(maxX, 100.25);
    EXPECT_EQ(maxY, 50);
    EXPECT_EQ(maxZ, 3);
}

TEST_F(ExtentsTest, DrawingSizeNeedsBothVariables) {
    Open(Drawing(Pairs(), Pairs().Point(1, 1), "9\n$EXTMIN\n10\n-1.5\n20\n-2.5\n30\n0.0\n"));
    double values[6] = {};
    EXPECT_EQ(dxf.GetDrawingSize(values[0], values[1], values[2], values[3], values[4], values[5]), -1);
    CKwDxf empty;
    EXPECT_EQ(empty.GetDrawingSize(values[0], values[1], values[2], values[3], values[4], values[5]), -1);
}

// Every corpus drawing with entities gets a finite fit rectangle, whatever its blocks do.
TEST(ExtentsCorpus, EveryDrawingGetsAFiniteFit) {
    const auto corpus = kwtest::CorpusDrawings();
    if (corpus.empty())
        GTEST_SKIP() << "no corpus at " << kwtest::CorpusDirectory();
    int opened = 0;
    for (const auto& file : corpus) {
        CKwDxf dxf;
        if (dxf.Open(file.string().c_str()) != 0)
            continue;
        ++opened;
        double minX, minY, minZ, maxX, maxY, maxZ;
        if (dxf.GetDrawFit(minX, minY, minZ, maxX, maxY, maxZ) != 0)
            continue;
        EXPECT_TRUE(std::isfinite(minX) && std::isfinite(minY) && std::isfinite(maxX) && std::isfinite(maxY))
            << file;
        EXPECT_LE(minX, maxX) << file;
        EXPECT_LE(minY, maxY) << file;
    }
    EXPECT_GT(opened, 50);
}

} // namespace
