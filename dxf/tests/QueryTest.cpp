// The query interface: data walk, value packing, colours, selection and the nested block walk.
#include "helpers/DxfText.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <stdexcept>

using namespace dxf_text;

namespace {

// Writes small DXF drawings as lists of group code and value, opens them and compares the answers
// of the query calls with literal numbers. Entity builds one record, leaving out the colour group
// when no colour is given; OpenEntities puts records into a drawing, and Query steps to one of
// them and reads it. The drawing keeps a current position that the value calls read from, so a
// walk must be set to its head and stepped before anything is asked. Block members have a walk of
// their own, which Walk follows through nested references.
Pairs Entity(const std::string& name, const std::string& subclass, const Pairs& own,
             const std::string& color = "") {
    Pairs pairs = {{0, name}, {5, "A"}, {100, "AcDbEntity"}, {8, "Layer1"}};
    if (!color.empty())
        pairs.push_back({62, color});
    pairs.push_back({100, subclass});
    pairs.insert(pairs.end(), own.begin(), own.end());
    return pairs;
}

// One entity's answers. The buffers are made only once the count is known, so values() may be
// called only on a result that Query has filled. The layer starts as a visible text, so a call
// that wrote nothing would show.
struct Queried {
    unsigned int type = 0, count = 0;
    unsigned long id = 0;
    bool selected = false;
    char layer[256] = "untouched";
    unsigned long rgb = 0;
    std::unique_ptr<Values> buffers;
    Values& values() { return *buffers; }
};

// Walks to the n-th entity (0 first) and queries it with arrays of exactly its count.
Queried Query(CKwDxf& drawing, int index) {
    Queried result;
    drawing.SetDataHeadPosition();
    // The head position is before the first entity, so index 0 takes one step and index 2 takes
    // three.
    for (int i = 0; i <= index; ++i)
        drawing.SetDataNextPosition();
    // Must come before the buffers are made: type and count decide what GetDataValue is asked for
    // and how much room it gets.
    drawing.GetDataParams(*result.layer, result.type, result.id, result.count, result.selected);
    unsigned int first = 0, second = 0;
    drawing.GetDataLineParams(first, second, result.rgb, nullptr);
    result.buffers = std::make_unique<Values>(result.count);
    auto& p = result.values().pointers;
    drawing.GetDataValue(result.type, &result.values().color, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7],
                         p[8], p[9], p[10], p[11], p[12], result.values().texts);
    return result;
}

// A failed ASSERT ends only this helper, not the test that called it.
void OpenEntities(CKwDxf& drawing, const Pairs& entities, const Pairs& blocks = {}) {
    ASSERT_EQ(Open(drawing, Text(Join({Header("AC1015"), Section("BLOCKS", blocks),
                                       Section("ENTITIES", entities), End()}))),
              0);
}

TEST(Query, CircleValues) {
    CKwDxf drawing;
    OpenEntities(drawing, Entity("CIRCLE", "AcDbCircle", {{10, "1"}, {20, "2"}, {30, "0"}, {40, "5"}}, "1"));
    Queried circle = Query(drawing, 0);
    EXPECT_EQ(circle.type, 3u);
    EXPECT_EQ(circle.count, 1u);
    EXPECT_STREQ(circle.layer, "Layer1");
    const auto& a = circle.values().arrays;
    EXPECT_EQ(a[0][0], 1);
    EXPECT_EQ(a[1][0], 2);
    EXPECT_EQ(a[2][0], 0);
    // A circle is answered as a full arc: start angle 0 in array 3, end angle 360 in array 4,
    // radius in array 6.
    EXPECT_EQ(a[3][0], 0);
    EXPECT_EQ(a[4][0], 360);
    EXPECT_EQ(a[6][0], 5);
    EXPECT_EQ(circle.values().color, 1u);
    // Red is in the low byte, so colour 1 reads 0x0000ff.
    EXPECT_EQ(circle.rgb, 0x0000ffu);
    // Nothing is written past the entity's count.
    for (const auto& array : a)
        EXPECT_EQ(array[1], -12345.0);
}

TEST(Query, LightweightPolylineValues) {
    CKwDxf drawing;
    // Group 42 belongs to the vertex given just before it: only (0,0) gets bulge 0.5, and the
    // other two read 0.
    OpenEntities(drawing, Entity("LWPOLYLINE", "AcDbPolyline",
                                 {{90, "3"},
                                  {70, "1"},
                                  {10, "0"},
                                  {20, "0"},
                                  {42, "0.5"},
                                  {10, "10"},
                                  {20, "0"},
                                  {10, "10"},
                                  {20, "5"}}));
    Queried polyline = Query(drawing, 0);
    EXPECT_EQ(polyline.type, 6u);
    EXPECT_EQ(polyline.count, 3u);
    const auto& a = polyline.values().arrays;
    // Array 5 holds the vertex count and array 4 the closed flag from group 70, each in its first
    // element; the coordinates and bulges have one element per vertex.
    EXPECT_EQ(a[5][0], 3);
    EXPECT_EQ(a[4][0], 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(a[2][i], 0);
    EXPECT_EQ(a[3][0], 0.5);
    EXPECT_EQ(a[3][1], 0);
    EXPECT_EQ(a[0][2], 10);
    EXPECT_EQ(a[1][2], 5);
}

TEST(Query, LineArcEllipsePointRayValues) {
    CKwDxf drawing;
    OpenEntities(
        drawing,
        Join({Entity("LINE", "AcDbLine", {{10, "1"}, {20, "2"}, {30, "3"}, {11, "4"}, {21, "5"}, {31, "6"}}),
              Entity("ARC", "AcDbCircle",
                     {{10, "1"}, {20, "2"}, {30, "0"}, {40, "3"}, {100, "AcDbArc"}, {50, "10"}, {51, "80"}}),
              Entity("ELLIPSE", "AcDbEllipse",
                     {{10, "1"},
                      {20, "2"},
                      {30, "0"},
                      {11, "4"},
                      {21, "0"},
                      {31, "0"},
                      {40, "0.5"},
                      {41, "0"},
                      {42, "3.14"}}),
              Entity("POINT", "AcDbPoint", {{10, "7"}, {20, "8"}, {30, "9"}}),
              Entity("RAY", "AcDbRay", {{10, "1"}, {20, "1"}, {30, "0"}, {11, "1"}, {21, "0"}, {31, "0"}})}));
    Queried line = Query(drawing, 0);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(line.values().arrays[i][0], i + 1);
    Queried arc = Query(drawing, 1);
    // The angles 10 and 80 take arrays 3 and 4, and the radius goes to array 6, as for a circle.
    EXPECT_EQ(arc.values().arrays[3][0], 10);
    EXPECT_EQ(arc.values().arrays[4][0], 80);
    EXPECT_EQ(arc.values().arrays[6][0], 3);
    Queried ellipse = Query(drawing, 2);
    EXPECT_EQ(ellipse.type, 5u);
    // The major axis vector starts in array 3, the axis ratio 0.5 is in array 6 and the end
    // parameter in array 8.
    EXPECT_EQ(ellipse.values().arrays[3][0], 4);
    EXPECT_EQ(ellipse.values().arrays[6][0], 0.5);
    EXPECT_EQ(ellipse.values().arrays[8][0], 3.14);
    Queried point = Query(drawing, 3);
    EXPECT_EQ(point.values().arrays[2][0], 9);
    Queried ray = Query(drawing, 4);
    EXPECT_EQ(ray.type, 10u);
    EXPECT_EQ(ray.values().arrays[3][0], 1);
    double box[6];
    // Query has left the walk on the ray, which has no end and therefore no box: the call answers
    // -1.
    EXPECT_EQ(drawing.GetCurrentDataMinMax(box[0], box[1], box[2], box[3], box[4], box[5]), -1);
    // A colour number outside the table, or none, draws white.
    EXPECT_EQ(ray.rgb, 0xffffffu);
    EXPECT_EQ(ray.values().color, 0u);
}

// Every array of the first row, also those the asked type does not have (they read 0); an entity
// asked as another type is read by that type's codes.
TEST(Query, OneRowKindsFillEveryArrayOfTheirRow) {
    CKwDxf drawing;
    OpenEntities(drawing,
                 Join({Entity("LINE", "AcDbLine", {{10, "1"}, {20, "-0.0"}, {11, "4"}, {21, "5"}, {31, "6"}}),
                       Entity("ARC", "AcDbCircle",
                              {{10, "1"}, {20, "2"}, {30, "7"}, {40, "3"}, {100, "AcDbArc"}, {50, "10"}}),
                       Entity("CIRCLE", "AcDbCircle", {{10, "1.25"}, {20, "2"}, {40, "5"}})}));
    struct Case {
        int index;
        unsigned int askedType;
        std::array<double, 13> first;
    };
    // Groups that an entity lacks read 0. The arc asked as a line (1, 1) gives its centre 1, 2, 7
    // and zeros for the missing end point; its radius does not appear. The circle asked as an arc
    // (2, 2) gives radius 5 but end angle 0, while asked as a circle it gives 360.
    const Case cases[] = {
        {0, 1, {1, -0.0, 0, 4, 5, 6, 0, 0, 0, 0, 0, 0, 0}},
        {1, 2, {1, 2, 7, 10, 0, 0, 3, 0, 0, 0, 0, 0, 0}},
        {2, 3, {1.25, 2, 0, 0, 360, 0, 5, 0, 0, 0, 0, 0, 0}},
        {1, 1, {1, 2, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {2, 2, {1.25, 2, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& test : cases) {
        drawing.SetDataHeadPosition();
        for (int i = 0; i <= test.index; ++i)
            drawing.SetDataNextPosition();
        // Room for one element per array is enough, since these kinds have a count of 1.
        Values values(1);
        auto& p = values.pointers;
        drawing.GetDataValue(test.askedType, &values.color, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7],
                             p[8], p[9], p[10], p[11], p[12], values.texts);
        for (int array = 0; array < 13; ++array) {
            EXPECT_EQ(values.arrays[array][0], test.first[array]) << test.index << " as " << test.askedType;
            // 0.0 and -0.0 compare equal, so the sign is checked apart: the line's y of -0.0 must
            // keep its sign, and the filled-in zeros must be positive.
            EXPECT_EQ(std::signbit(values.arrays[array][0]), std::signbit(test.first[array])) << array;
        }
    }
}

// An entity of a kind without values still takes its place in the walk, with type 0 and count 0.
// Its colour number 300 is answered as given although it draws white.
TEST(Query, OtherKindsAreWalkedWithoutValues) {
    CKwDxf drawing;
    OpenEntities(drawing, Entity("TEXT", "AcDbText", {{10, "1"}, {20, "2"}, {40, "1"}, {1, "Hello"}}, "300"));
    Queried text = Query(drawing, 0);
    EXPECT_EQ(text.type, 0u);
    EXPECT_EQ(text.count, 0u);
    EXPECT_EQ(text.rgb, 0xffffffu);
    EXPECT_EQ(text.values().color, 300u);
}

TEST(Query, InsertGivesPointAndBlockName) {
    CKwDxf drawing;
    OpenEntities(drawing,
                 Entity("INSERT", "AcDbBlockReference",
                        {{2, "WHEEL"}, {10, "5"}, {20, "6"}, {30, "7"}, {41, "2"}, {50, "45"}, {70, "3"}}));
    Queried insert = Query(drawing, 0);
    EXPECT_EQ(insert.type, 11u);
    EXPECT_EQ(insert.count, 1u);
    EXPECT_STREQ(insert.values().text, "WHEEL");
    EXPECT_EQ(insert.values().arrays[2][0], 7);
    double x, y, z, rotation, columnSpacing, rowSpacing;
    int columns, rows;
    // These calls take no identifier: they read the reference on which Query left the walk. Only
    // group 41 is given, so x is 2 and y falls back to 1.
    EXPECT_EQ(drawing.GetEntitiesInsertScale(x, y, z), 1);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 1);
    drawing.GetEntitiesInsertRotation(rotation);
    EXPECT_EQ(rotation, 45);
    drawing.GetEntitiesInsertArray(columns, rows, columnSpacing, rowSpacing);
    // Group 70 gives 3 columns; the missing row count reads 1 and the missing spacing 0.
    EXPECT_EQ(columns, 3);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(columnSpacing, 0);
    char name[256] = {};
    EXPECT_EQ(drawing.GetEntitiesBlockName(name), 1);
    EXPECT_STREQ(name, "WHEEL");
}

// The stated counts (72 and 73) are kept apart from the number of records written, so that a test
// can make them disagree. Knots are 0, 1, 2 and so on; control points have x of 10, 11, 12 and so
// on.
Pairs Spline(const std::string& knots, const std::string& controls, int knotRecords, int controlRecords) {
    Pairs own = {{70, "8"}, {71, "1"}, {72, knots}, {73, controls}, {74, "0"}};
    for (int i = 0; i < knotRecords; ++i)
        own.push_back({40, std::to_string(i)});
    for (int i = 0; i < controlRecords; ++i) {
        own.push_back({10, std::to_string(10 + i)});
        own.push_back({20, "0"});
        own.push_back({30, "0"});
    }
    return Entity("SPLINE", "AcDbSpline", own);
}

TEST(Query, SplineKnotMismatchIsReportedOnceAtTheFirstQuery) {
    CKwDxf drawing;
    kwtest::MessageRecorder recorder;
    // The extents pass of Open is the first query.
    OpenEntities(drawing, Spline("8", "0", 7, 0));
    // Eight knots are stated and seven given; the count follows the stated number.
    Queried first = Query(drawing, 0);
    EXPECT_EQ(first.count, 8u);
    EXPECT_EQ(first.values().arrays[2][0], 8);
    Query(drawing, 0);
    // The recorder was set up before the drawing was opened, so it would hold a second message if
    // either later query had repeated it.
    EXPECT_EQ(recorder.messages, std::vector<std::string>{"Error Spline Knots number"});
}

TEST(Query, SplineWithMoreControlPointsThanKnotsIsNeverWrittenPastItsArrays) {
    CKwDxf drawing;
    kwtest::MessageRecorder recorder;
    // The count comes from the 2 knots, so each array has room for 2 values although 5 control
    // points exist.
    OpenEntities(drawing, Spline("2", "5", 2, 5));
    Queried spline = Query(drawing, 0);
    EXPECT_EQ(spline.count, 2u);
    EXPECT_TRUE(recorder.messages.empty());
    // The full number of control points is still answered, but only the x of the first two, 10 and
    // 11, is written; the third slot keeps its fill value. A control point without a weight reads
    // 1.
    EXPECT_EQ(spline.values().arrays[5][0], 5);
    EXPECT_EQ(spline.values().arrays[6][0], 10);
    EXPECT_EQ(spline.values().arrays[6][1], 11);
    EXPECT_EQ(spline.values().arrays[6][2], -12345.0);
    EXPECT_EQ(spline.values().arrays[4][0], 1.0);
}

// Where writers put a SPLINE's weights (41) and whether they state the counts: each weight belongs to
// its control point, and a spline that states no count has the knots and control points that came.
TEST(Query, SplineWeightsAndCountsWhereverTheWriterPutThem) {
    const Pairs knots = {{40, "0"}, {40, "0"}, {40, "0"}, {40, "1"}, {40, "1"}, {40, "1"}};
    auto control = [](int i) { return Pairs{{10, std::to_string(10 + i)}, {20, "0"}, {30, "0"}}; };
    // Without the stated counts, the reader has only the records themselves to go by: 6 knots and
    // 3 control points.
    auto counts = [](bool stated) {
        return stated ? Pairs{{70, "12"}, {71, "2"}, {72, "6"}, {73, "3"}, {74, "0"}}
                      : Pairs{{70, "12"}, {71, "2"}};
    };
    struct Case {
        const char* name;
        Pairs groups;
    };
    // The same spline in three orders of groups, so one set of expected values serves them all.
    const std::vector<Case> cases = {
        {"a block of weights after the knots",
         Join(
             {counts(true), knots, {{41, "3"}, {41, "0.5"}, {41, "2"}}, control(0), control(1), control(2)})},
        {"a weight after each control point", Join({counts(true),
                                                    knots,
                                                    control(0),
                                                    {{41, "3"}},
                                                    control(1),
                                                    {{41, "0.5"}},
                                                    control(2),
                                                    {{41, "2"}}})},
        {"a weight before each control point, no counts", Join({counts(false),
                                                                knots,
                                                                {{41, "3"}},
                                                                control(0),
                                                                {{41, "0.5"}},
                                                                control(1),
                                                                {{41, "2"}},
                                                                control(2)})},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        CKwDxf drawing;
        kwtest::MessageRecorder recorder;
        OpenEntities(drawing, Entity("SPLINE", "AcDbSpline", test.groups));
        Queried spline = Query(drawing, 0);
        EXPECT_EQ(spline.count, 6u);
        EXPECT_TRUE(recorder.messages.empty());
        const auto& a = spline.values().arrays;
        EXPECT_EQ(a[2][0], 6);
        EXPECT_EQ(a[5][0], 3);
        EXPECT_EQ(std::vector<double>(a[3].begin(), a[3].begin() + 6),
                  (std::vector<double>{0, 0, 0, 1, 1, 1}));
        // The weights 3, 0.5 and 2 stay with control points 10, 11 and 12. The arrays are as long
        // as the 6 knots, and the places past the third control point are filled with 1.
        EXPECT_EQ(std::vector<double>(a[4].begin(), a[4].begin() + 6),
                  (std::vector<double>{3, 0.5, 2, 1, 1, 1}));
        EXPECT_EQ(std::vector<double>(a[6].begin(), a[6].begin() + 3), (std::vector<double>{10, 11, 12}));
    }
}

// In an empty drawing the head is already the end. A walk must therefore ask whether data is
// available before each step, since the step itself throws.
TEST(Query, WalkingPastTheEndThrows) {
    CKwDxf drawing;
    OpenEntities(drawing, {});
    drawing.SetDataHeadPosition();
    EXPECT_FALSE(drawing.IsDataAvailable());
    EXPECT_THROW(drawing.SetDataNextPosition(), std::invalid_argument);
}

TEST(Query, SelectionByIdentifier) {
    CKwDxf drawing;
    Pairs line = Entity("LINE", "AcDbLine", {{10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}});
    OpenEntities(drawing, Join({line, line}));
    // An identifier that no entity has answers 0 and selects nothing.
    EXPECT_EQ(drawing.SetDataSelected(99), 0);
    EXPECT_FALSE(Query(drawing, 0).selected);
    // Identifiers follow the order of the entities, not their handles: both lines carry the same
    // handle, and 2 picks the second one.
    drawing.SetDataSelected(2);
    EXPECT_FALSE(Query(drawing, 0).selected);
    EXPECT_TRUE(Query(drawing, 1).selected);
    drawing.SetDataUnSelectedAll();
    EXPECT_FALSE(Query(drawing, 1).selected);
}

// Wraps the members between the block's opening and its ENDBLK, with the base point at the origin.
// All blocks made here share the same handles, so the tests tell them apart by name.
Pairs Block(const std::string& name, const Pairs& body) {
    Pairs pairs = {{0, "BLOCK"}, {5, "20"}, {100, "AcDbEntity"}, {8, "0"},  {100, "AcDbBlockBegin"},
                   {2, name},    {70, "0"}, {10, "0"},           {20, "0"}, {30, "0"},
                   {3, name},    {1, ""}};
    pairs.insert(pairs.end(), body.begin(), body.end());
    Pairs end = {{0, "ENDBLK"}, {5, "21"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbBlockEnd"}};
    pairs.insert(pairs.end(), end.begin(), end.end());
    return pairs;
}

// Gives no scale, rotation or array, so only the block's name matters to the walks.
Pairs Insert(const std::string& block) {
    return Entity("INSERT", "AcDbBlockReference", {{2, block}, {10, "0"}, {20, "0"}, {30, "0"}});
}

const Pairs kLine = Entity("LINE", "AcDbLine", {{10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}});

// The member types of a block walk; nested references are walked where they stand.
void Walk(CKwDxf& drawing, const std::string& name, std::vector<std::string>& visited) {
    // An answer other than 1 means that the block was not entered, either because it does not
    // exist or because it is already being walked. Nothing is released in that case.
    if (drawing.SetBlocksName(name.c_str()) != 1) {
        visited.push_back("skip " + name);
        return;
    }
    drawing.SetBlocksDataHeadPosition();
    // Availability is asked before each step, so an empty block ends the loop at once.
    while (drawing.IsBlocksDataAvailable()) {
        drawing.SetBlocksDataNextPosition();
        unsigned int type = 0, count = 0;
        drawing.GetBlocksDataParams(type, count);
        if (type == 11) {
            char blockName[256] = {};
            drawing.GetBlocksEntitiesBlockName(blockName);
            visited.push_back(name + ":INSERT " + blockName);
            // The outer block stays open during the inner walk. The drawing holds its position,
            // and the loop goes on with the member after the reference.
            Walk(drawing, blockName, visited);
        } else {
            visited.push_back(name + ":" + std::to_string(type));
        }
    }
    // Pairs with the successful SetBlocksName above and closes the inner block, so that the
    // enclosing walk can go on.
    drawing.ReleaseBlocksName(name.c_str());
}

TEST(Query, NestedBlockWalkContinuesAfterTheInnerBlock) {
    CKwDxf drawing;
    OpenEntities(drawing, Insert("A"),
                 Join({Block("A", Join({kLine, Insert("B"), kLine})), Block("B", kLine)}));
    std::vector<std::string> visited;
    Walk(drawing, "A", visited);
    // The last entry is the point of the test: the line after the reference is still visited,
    // once, after B has been walked. B is defined after A, so the order of the definitions does
    // not matter.
    EXPECT_EQ(visited, (std::vector<std::string>{"A:1", "A:INSERT B", "B:1", "A:1"}));
}

TEST(Query, MissingBlockLeavesTheEnclosingWalkWhereItWas) {
    CKwDxf drawing;
    OpenEntities(drawing, Insert("A"), Block("A", Join({Insert("NONE"), kLine})));
    // With no walk open, a missing name answers 0 and leaves no members to visit. The walk of A
    // below then meets the same failure from inside an open block.
    EXPECT_EQ(drawing.SetBlocksName("NONE"), 0);
    EXPECT_FALSE(drawing.IsBlocksDataAvailable());
    std::vector<std::string> visited;
    Walk(drawing, "A", visited);
    EXPECT_EQ(visited, (std::vector<std::string>{"A:INSERT NONE", "skip NONE", "A:1"}));
}

TEST(Query, BlockReferringToItselfIsNotWalkedAgain) {
    CKwDxf drawing;
    OpenEntities(drawing, Insert("A"),
                 Join({Block("A", Join({Insert("B"), kLine})), Block("B", Join({Insert("A"), kLine}))}));
    std::vector<std::string> visited;
    Walk(drawing, "A", visited);
    // A is still open when B refers to it, so entering it again is refused; otherwise the
    // recursion would not end. Both walks then finish with their own line, B first.
    EXPECT_EQ(visited, (std::vector<std::string>{"A:INSERT B", "B:INSERT A", "skip A", "B:1", "A:1"}));
}

TEST(Query, DataCountIncludesBlockMembers) {
    CKwDxf drawing;
    OpenEntities(drawing, Join({Insert("A"), kLine}), Block("A", Join({kLine, kLine, kLine})));
    // The reference and the line make 2, and the 3 lines inside the block bring it to 5.
    EXPECT_EQ(drawing.GetDataCount(), 5);
}

} // namespace
