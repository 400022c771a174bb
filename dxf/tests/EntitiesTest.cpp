// ENTITIES: identifiers, the hand-over from the common part, and the kinds with sub-records.
#include "helpers/DxfText.h"

#include <gtest/gtest.h>

using namespace dxf_text;
using kw::dxf::GroupRecord;

namespace {

// Lays out an entity as newer files do: common part first, then the marker of its own subclass,
// then its own groups. The handle is "A" for all entities built here, so the tests tell them apart
// by running identifier or name.
Pairs Entity(const std::string& name, const std::string& subclass, const Pairs& own) {
    Pairs pairs = {{0, name}, {5, "A"}, {100, "AcDbEntity"}, {8, "0"}, {100, subclass}};
    pairs.insert(pairs.end(), own.begin(), own.end());
    return pairs;
}

const Pairs kLine =
    Entity("LINE", "AcDbLine", {{10, "1"}, {20, "2"}, {30, "0"}, {11, "3"}, {21, "4"}, {31, "0"}});
const Pairs kCircle = Entity("CIRCLE", "AcDbCircle", {{10, "1"}, {20, "2"}, {30, "0"}, {40, "5"}});
// HATCH stands for the kinds that are read and kept but have no queries of their own.
const Pairs kHatch = Entity("HATCH", "AcDbHatch", {{10, "0"}, {20, "0"}, {2, "SOLID"}, {70, "1"}});

// Opens a drawing with the given entities and returns pointers to what was read, so the drawing
// must outlive the result. An empty version leaves out the header section. The check on Open is an
// EXPECT because a GoogleTest ASSERT cannot be used in a function that returns a value.
std::vector<const kw::dxf::Entity*> Read(CKwDxf& drawing, const std::string& version, const Pairs& entities) {
    Pairs header = version.empty() ? Pairs{} : Header(version);
    EXPECT_EQ(Open(drawing, Text(Join({header, Section("ENTITIES", entities), End()}))), 0);
    return Entities(drawing);
}

TEST(Entities, KindWithoutQueriesIsKeptAsTypeZeroAndNumberedInOrder) {
    CKwDxf drawing;
    auto entities = Read(drawing, "AC1015", Join({kLine, kHatch, kCircle}));
    ASSERT_EQ(entities.size(), 3u);
    EXPECT_EQ(entities[1]->m_id, 2u);
    EXPECT_EQ(entities[1]->Name(), "HATCH");
    // An unsupported kind shares the general template, yet it has a layout of its own and keeps
    // its name.
    EXPECT_EQ(entities[1]->m_kind.Template(), &kw::dxf::kOther);
    EXPECT_NE(entities[1]->m_kind.Layout(), nullptr);
    // The hatch uses up number 2, so the circle behind it is 3. Its radius shows that reading
    // picked up correctly after the hatch.
    EXPECT_EQ(entities[2]->m_id, 3u);
    EXPECT_EQ(entities[2]->Name(), "CIRCLE");
    EXPECT_EQ(entities[2]->m_kind.ValueOfCode(40), "5");
    drawing.SetDataHeadPosition();
    drawing.SetDataNextPosition();
    // The second step makes the hatch current.
    drawing.SetDataNextPosition();
    char layer[260] = {};
    // The type starts at 99 so that the 0 expected below must have been written by the call.
    unsigned int type = 99, count = 0;
    unsigned long id = 0;
    bool selected = false;
    drawing.GetDataParams(*layer, type, id, count, selected);
    EXPECT_EQ(type, 0u);
    EXPECT_EQ(id, 2u);
}

TEST(Entities, SubclassMarkersGoToCommonThenKind) {
    CKwDxf drawing;
    auto entities = Read(drawing, "AC1015", kLine);
    ASSERT_EQ(entities.size(), 1u);
    // Both records have a slot for code 100. The first marker ends up in the common record and the
    // second in the kind record; a mix-up would show here as swapped or missing names.
    EXPECT_EQ(entities[0]->m_common.ValueOfCode(100), "AcDbEntity");
    EXPECT_EQ(entities[0]->m_kind.ValueOfCode(100), "AcDbLine");
    EXPECT_EQ(entities[0]->m_common.Value(kw::dxf::kCommonHandle), "A");
}

TEST(Entities, PolylineWithVerticesIsOneEntity) {
    Pairs polyline =
        Entity("POLYLINE", "AcDb2dPolyline", {{66, "1"}, {10, "0"}, {20, "0"}, {30, "0"}, {70, "1"}});
    // The vertices differ in x alone: 0, 1 and 2. Each has two markers of its own after the common
    // one, which fill separate slots.
    for (int i = 0; i < 3; ++i) {
        Pairs vertex = {{0, "VERTEX"},
                        {5, "B"},
                        {100, "AcDbEntity"},
                        {8, "0"},
                        {100, "AcDbVertex"},
                        {100, "AcDb2dVertex"},
                        {10, std::to_string(i)},
                        {20, "7"},
                        {30, "0"},
                        {42, "0.5"}};
        polyline.insert(polyline.end(), vertex.begin(), vertex.end());
    }
    Pairs seqend = {{0, "SEQEND"}, {5, "C"}, {100, "AcDbEntity"}, {8, "0"}};
    CKwDxf drawing;
    auto entities = Read(drawing, "AC1015", Join({polyline, seqend, kLine}));
    // The polyline, its three vertices and the SEQEND make one entity, and the line makes the
    // second.
    ASSERT_EQ(entities.size(), 2u);
    const GroupRecord& kind = entities[0]->m_kind;
    ASSERT_EQ(kind.Children(kw::dxf::kVertexList).size(), 3u);
    // Children keep file order, so the third vertex is the one with x = 2.
    EXPECT_EQ(kind.Children(kw::dxf::kVertexList)[2].ValueOfCode(10), "2");
    EXPECT_EQ(kind.Children(kw::dxf::kVertexList)[2].Value(7), "AcDb2dVertex");
    ASSERT_EQ(kind.Children(kw::dxf::kSeqendList).size(), 1u);
    EXPECT_EQ(kind.Children(kw::dxf::kSeqendList)[0].Value(0), "SEQEND");
    // Vertices and SEQEND take no identifiers: the line after them is number 2, not 6.
    EXPECT_EQ(entities[1]->m_id, 2u);
    unsigned int type = 0, count = 0;
    drawing.SetDataHeadPosition();
    drawing.SetDataNextPosition();
    drawing.GetEntitiesTypeID(type);
    drawing.GetEntitiesCount(count);
    // To the query interface a polyline is type 7, and its count is the number of vertices, here
    // 3.
    EXPECT_EQ(type, 7u);
    EXPECT_EQ(count, 3u);
}

TEST(Entities, PolylineWithoutVerticesDoesNotSwallowTheNextEntity) {
    // Group 66 announces vertices, but SEQEND follows at once. The reader has to go by the records
    // it meets and not by the flag, or it would take the circle for a vertex.
    Pairs polyline = Entity("POLYLINE", "AcDb2dPolyline", {{66, "1"}, {10, "0"}, {20, "0"}, {30, "0"}});
    Pairs seqend = {{0, "SEQEND"}, {5, "C"}, {100, "AcDbEntity"}, {8, "0"}};
    CKwDxf drawing;
    auto entities = Read(drawing, "AC1015", Join({polyline, seqend, kCircle}));
    ASSERT_EQ(entities.size(), 2u);
    EXPECT_EQ(entities[0]->m_kind.Children(kw::dxf::kVertexList).size(), 0u);
    EXPECT_EQ(entities[1]->Name(), "CIRCLE");
}

TEST(Entities, VertexSecondSlotNeverFills) {
    const kw::dxf::GroupTemplate& vertex = kw::dxf::kVertex;
    ASSERT_EQ(vertex.count, 20);
    EXPECT_EQ(vertex.codes[1], kw::dxf::kNeverCode);
    // Even a code line holding that number does not reach the slot: codes are held far inside it.
    Pairs polyline = Entity("POLYLINE", "AcDb2dPolyline", {{66, "1"}, {10, "0"}, {20, "0"}});
    // The code is the largest 32-bit signed integer. The pair is passed over, and the coordinates
    // after it must still land in their slots.
    Pairs vertexPairs = {{0, "VERTEX"}, {2147483647, "x"}, {10, "1"}, {20, "1"}};
    Pairs seqend = {{0, "SEQEND"}};
    CKwDxf drawing;
    auto entities = Read(drawing, "AC1015", Join({polyline, vertexPairs, seqend}));
    ASSERT_EQ(entities.size(), 1u);
    const auto& vertices = entities[0]->m_kind.Children(kw::dxf::kVertexList);
    ASSERT_EQ(vertices.size(), 1u);
    EXPECT_FALSE(vertices[0].IsPresent(1));
    EXPECT_EQ(vertices[0].ValueOfCode(10), "1");
}

TEST(Entities, InsertAttributesAndSeqendStayWithTheReferenceTheLineAfterIsWhole) {
    Pairs insert =
        Entity("INSERT", "AcDbBlockReference", {{66, "1"}, {2, "B"}, {10, "5"}, {20, "6"}, {30, "0"}});
    Pairs attrib = Entity("ATTRIB", "AcDbText", {{10, "5"}, {20, "6"}, {30, "0"}, {40, "1"}, {1, "V"}});
    Pairs seqend = {{0, "SEQEND"}, {5, "C"}, {100, "AcDbEntity"}, {8, "0"}};
    CKwDxf drawing;
    // Two attributes and their SEQEND become children of the INSERT, so the five records give two
    // entities.
    auto entities = Read(drawing, "AC1015", Join({insert, attrib, attrib, seqend, kLine}));
    ASSERT_EQ(entities.size(), 2u);
    EXPECT_EQ(entities[0]->m_kind.ValueOfCode(2), "B");
    EXPECT_EQ(entities[0]->m_kind.Children(kw::dxf::kAttributeList).size(), 2u);
    // The end record of the attributes has a list of its own, separate from the one a polyline
    // uses.
    EXPECT_EQ(entities[0]->m_kind.Children(kw::dxf::kAttributeSeqendList).size(), 1u);
    EXPECT_EQ(entities[1]->m_id, 2u);
    // All six coordinates are checked because a reader that took a pair too many or too few after
    // the SEQEND would damage the start or the end of the line.
    for (int code : {10, 20, 30, 11, 21, 31})
        EXPECT_TRUE(entities[1]->m_kind.IsPresent(entities[1]->m_kind.FindSlot(code))) << code;
}

TEST(Entities, LightweightPolylineVerticesWithAndWithoutBulge) {
    // Four vertices, each opened by a group 10, with an optional bulge in group 42. The second, at
    // (10, 0), has none, so the next group 10 must open the third vertex straight away.
    Pairs lwpolyline = Entity("LWPOLYLINE", "AcDbPolyline",
                              {{90, "4"},
                               {70, "1"},
                               {43, "0"},
                               {10, "0"},
                               {20, "0"},
                               {42, "1"},
                               {10, "10"},
                               {20, "0"},
                               {10, "10"},
                               {20, "10"},
                               {42, "-0.5"},
                               {10, "0"},
                               {20, "10"},
                               {42, "0"},
                               {210, "0"},
                               {220, "0"},
                               {230, "1"}});
    CKwDxf drawing;
    auto entities = Read(drawing, "AC1015", Join({lwpolyline, kLine}));
    ASSERT_EQ(entities.size(), 2u);
    const GroupRecord& kind = entities[0]->m_kind;
    const auto& vertices = kind.Children(kw::dxf::kVertexList);
    ASSERT_EQ(vertices.size(), 4u);
    // Slot 4 is the bulge. It must be absent for the second vertex, and -0.5 must stay with the
    // third; a shift by one vertex would fail one of the two checks.
    EXPECT_FALSE(vertices[1].IsPresent(4));
    EXPECT_EQ(vertices[2].Value(4), "-0.5");
    // The extrusion follows the last vertex but belongs to the polyline itself.
    EXPECT_EQ(kind.ValueOfCode(230), "1");
    EXPECT_EQ(entities[1]->Name(), "LINE");
}

TEST(Entities, LightweightPolylineExtrusionAfterAVertexWithoutBulgeIsKept) {
    // The last vertex has no bulge, so group 210 turns up where a bulge could stand. It has to end
    // the vertex and still be stored in the polyline's record, not be lost as the pair that ended
    // the list.
    Pairs lwpolyline = Entity("LWPOLYLINE", "AcDbPolyline",
                              {{90, "2"},
                               {70, "0"},
                               {10, "0"},
                               {20, "0"},
                               {10, "10"},
                               {20, "0"},
                               {210, "0"},
                               {220, "0"},
                               {230, "-1"}});
    CKwDxf drawing;
    auto entities = Read(drawing, "AC1015", Join({lwpolyline, kLine}));
    ASSERT_EQ(entities.size(), 2u);
    const GroupRecord& kind = entities[0]->m_kind;
    EXPECT_EQ(kind.Children(kw::dxf::kVertexList).size(), 2u);
    EXPECT_EQ(kind.ValueOfCode(210), "0");
    // -1 differs from the usual extrusion direction of 1, so a default value could not pass for
    // the one read.
    EXPECT_EQ(kind.ValueOfCode(230), "-1");
    EXPECT_EQ(entities[1]->Name(), "LINE");
}

TEST(Entities, StatedVertexCountBeyondTheFileCreatesNoRecords) {
    // Group 90 claims two billion vertices and the file holds one. Records are made for vertices
    // actually read, so a false count neither reserves memory nor swallows the line behind it.
    Pairs lwpolyline =
        Entity("LWPOLYLINE", "AcDbPolyline", {{90, "2000000000"}, {70, "0"}, {10, "1"}, {20, "2"}});
    CKwDxf drawing;
    auto entities = Read(drawing, "AC1015", Join({lwpolyline, kLine}));
    ASSERT_EQ(entities.size(), 2u);
    EXPECT_EQ(entities[0]->m_kind.Children(kw::dxf::kVertexList).size(), 1u);
}

TEST(Entities, SplineSubRecords) {
    // Groups 72, 73 and 74 state four knots, two control points and one fit point. The weight in
    // group 41 stands between the third and fourth knots, so the knot list is interrupted and must
    // go on afterwards.
    Pairs spline = Entity("SPLINE", "AcDbSpline",
                          {{70, "8"},
                           {71, "1"},
                           {72, "4"},
                           {73, "2"},
                           {74, "1"},
                           {40, "0"},
                           {40, "0"},
                           {40, "1"},
                           {41, "0.5"},
                           {40, "1"},
                           {10, "0"},
                           {20, "0"},
                           {30, "0"},
                           {10, "5"},
                           {20, "5"},
                           {30, "0"},
                           {11, "2"},
                           {21, "2"},
                           {31, "0"}});
    CKwDxf drawing;
    auto entities = Read(drawing, "AC1015", spline);
    ASSERT_EQ(entities.size(), 1u);
    const GroupRecord& kind = entities[0]->m_kind;
    ASSERT_EQ(kind.Children(kw::dxf::kKnotList).size(), 4u);
    // The weight is kept in the record of the knot it follows: slot 0 is the knot value and slot 1
    // the weight.
    EXPECT_EQ(kind.Children(kw::dxf::kKnotList)[2].Value(1), "0.5");
    ASSERT_EQ(kind.Children(kw::dxf::kControlList).size(), 2u);
    EXPECT_EQ(kind.Children(kw::dxf::kControlList)[1].Value(0), "5");
    ASSERT_EQ(kind.Children(kw::dxf::kFitList).size(), 1u);
    EXPECT_EQ(kind.Children(kw::dxf::kFitList)[0].Value(1), "2");
}

TEST(Entities, MlineVerticesSegmentsElementsAndAreas) {
    // Groups 72 and 73 give two vertices and two elements. The records nest: a vertex holds
    // segments, a segment holds elements and areas, and an element holds its parameters.
    Pairs mline = Entity("MLINE", "AcDbMline",
                         {{2, "STANDARD"},
                          {340, "1F"},
                          {40, "1"},
                          {70, "0"},
                          {71, "1"},
                          {72, "2"},
                          {73, "2"},
                          {10, "0"},
                          {20, "0"},
                          {30, "0"},
                          {210, "0"},
                          {220, "0"},
                          {230, "1"}});
    for (int vertex = 0; vertex < 2; ++vertex) {
        Pairs groups = {{11, std::to_string(vertex)},
                        {21, "0"},
                        {31, "0"},
                        {12, "1"},
                        {22, "0"},
                        {32, "0"},
                        {13, "0"},
                        {23, "1"},
                        {33, "0"}};
        // One segment per element of the style: group 74 announces two parameters, the two groups
        // 41 are their values, and group 75 announces no area fill parameters.
        for (int element = 0; element < 2; ++element) {
            Pairs segment = {{74, "2"}, {41, "0"}, {41, "1"}, {75, "0"}};
            groups.insert(groups.end(), segment.begin(), segment.end());
        }
        mline.insert(mline.end(), groups.begin(), groups.end());
    }
    CKwDxf drawing;
    auto entities = Read(drawing, "AC1015", Join({mline, kLine}));
    ASSERT_EQ(entities.size(), 2u);
    const auto& vertices = entities[0]->m_kind.Children(kw::dxf::kVertexList);
    ASSERT_EQ(vertices.size(), 2u);
    // The first slot of a vertex is its x from group 11, which the loop set to the vertex's index.
    EXPECT_EQ(vertices[1].Value(0), "1");
    const auto& segments = vertices[1].Children(kw::dxf::kSegmentList);
    ASSERT_EQ(segments.size(), 2u);
    const auto& elements = segments[0].Children(kw::dxf::kElementList);
    ASSERT_EQ(elements.size(), 1u);
    ASSERT_EQ(elements[0].Children(kw::dxf::kElementDataList).size(), 2u);
    // The second parameter of the first segment is 1. Checking it in the second vertex also shows
    // that the nesting closed properly after the first.
    EXPECT_EQ(elements[0].Children(kw::dxf::kElementDataList)[1].Value(0), "1");
    // Group 75 makes an area record even with a count of 0.
    EXPECT_EQ(segments[0].Children(kw::dxf::kAreaList).size(), 1u);
    EXPECT_EQ(entities[1]->Name(), "LINE");
}

TEST(Entities, EmptySectionEmptiesTheListAndTheRunningNumber) {
    CKwDxf drawing;
    // A section without entities is valid input: Open still answers 0, which Read checks.
    auto entities = Read(drawing, "AC1015", {});
    EXPECT_TRUE(entities.empty());
}

TEST(Entities, SeveralSectionsAreKeptAndNumberedOn) {
    CKwDxf drawing;
    // There is no header here, and the circle comes in a second ENTITIES section. That section
    // must add to the list: the circle becomes number 3, and the two entities before it stay.
    ASSERT_EQ(Open(drawing, Text(Join({Section("ENTITIES", Join({kLine, kHatch})),
                                       Section("ENTITIES", kCircle), End()}))),
              0);
    auto entities = Entities(drawing);
    ASSERT_EQ(entities.size(), 3u);
    EXPECT_EQ(entities[0]->m_id, 1u);
    EXPECT_EQ(entities[2]->m_id, 3u);
    EXPECT_EQ(entities[2]->Name(), "CIRCLE");
}

// Without subclass markers the common part ends at the entity's first own group. That pair is kept
// in the kind record whenever its template has the code.
struct HandOver {
    const char* name;
    Pairs own;
    // The group looked up in the kind record, with the text expected there. It is the first own
    // group, except for the INSERT that starts with 66, where the block name right after it is
    // checked.
    int code;
    const char* value;
};

class EntitiesHandOver : public testing::TestWithParam<HandOver> {};

TEST_P(EntitiesHandOver, FirstOwnGroupIsKept) {
    // The common part is just the name and the layer. With no marker to end it, the reader learns
    // that it is over by meeting a group that is not common, and that pair is already consumed by
    // then.
    Pairs entity = {{0, GetParam().name}, {8, "0"}};
    entity.insert(entity.end(), GetParam().own.begin(), GetParam().own.end());
    // An old version number and a missing header must both lead to the same result for files
    // without markers.
    for (const char* version : {"AC1009", ""}) {
        CKwDxf drawing;
        auto entities = Read(drawing, version, entity);
        ASSERT_EQ(entities.size(), 1u) << version;
        EXPECT_EQ(entities[0]->m_kind.ValueOfCode(GetParam().code), GetParam().value) << version;
    }
}

// The kinds start with different groups: a coordinate, a block name, the attribute flag, a vertex
// count or a thickness. A new kind whose first own group could get lost belongs in this list.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EntitiesHandOver,
    testing::Values(HandOver{"LINE", {{10, "1"}, {20, "2"}, {11, "3"}, {21, "4"}}, 10, "1"},
                    HandOver{"INSERT", {{2, "WHEEL"}, {10, "1"}, {20, "2"}}, 2, "WHEEL"},
                    HandOver{"INSERT", {{66, "1"}, {2, "WHEEL"}, {10, "1"}}, 2, "WHEEL"},
                    HandOver{"TEXT", {{10, "7"}, {20, "8"}, {40, "2.5"}, {1, "Hi"}}, 10, "7"},
                    HandOver{"SOLID", {{10, "7"}, {20, "8"}, {11, "1"}, {21, "1"}}, 10, "7"},
                    HandOver{"3DFACE", {{10, "7"}, {20, "8"}, {11, "1"}, {21, "1"}}, 10, "7"},
                    HandOver{"LWPOLYLINE", {{90, "1"}, {10, "7"}, {20, "8"}}, 90, "1"},
                    HandOver{"CIRCLE", {{39, "2"}, {10, "7"}, {20, "8"}, {40, "1"}}, 39, "2"}));

} // namespace
