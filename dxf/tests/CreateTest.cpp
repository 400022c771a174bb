// Entity creation: identifiers, handles, the exact texts of created groups, extents widening.
#include "EditTestDrawing.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using edit_test::EditDrawing;
using edit_test::Text;
using kw::dxf::Entity;

namespace {

// A drawing whose ENTITIES section numbered 25 entities, so the running number is 25, with handles 1
// to 19 (hexadecimal), so that a created entity's handle is 1A.
std::string TwentyFiveLines() {
    // Entity i is numbered i + 1 and carries the same number in hexadecimal as its handle, so the
    // last one (i = 24) is number 25 with handle 19. The tests below expect 26 and 1A from this,
    // and a change to the loop count shifts all of their numbers.
    std::string entities;
    char handle[8];
    for (int i = 0; i < 25; ++i) {
        std::snprintf(handle, sizeof handle, "%X", i + 1);
        entities += dxf_text::Line(i, 0, i, 1, dxf_text::Groups({{5, handle}}));
    }
    return dxf_text::EntitiesSection(entities);
}

// Lets a test name just the leading arrays a type needs. {{1.5}, {-2}} becomes thirteen arrays of
// at least eight doubles: 1.5 and seven zeros, -2 and seven zeros, then eleven arrays of zeros.
// What an index means depends on the type. An id of 0 asks for the drawing's running number, and
// record asks for a copy in the history lists.
int Create(EditDrawing& drawing, unsigned int type, unsigned int color, unsigned long id,
           std::vector<std::vector<double>> arrays, char** texts = nullptr, bool record = false) {
    // An array the caller left out becomes an empty vector here, whose data() need not point at
    // anything readable until the next loop has filled it.
    arrays.resize(13);
    // max keeps arrays longer than eight whole and fills shorter ones with zeros. A count passed
    // in a test must therefore not exceed eight unless its arrays are that long themselves.
    for (auto& array : arrays)
        array.resize(std::max<std::size_t>(array.size(), 8), 0.0);
    return drawing.CreateData(type, color, id, arrays[0].data(), arrays[1].data(), arrays[2].data(),
                              arrays[3].data(), arrays[4].data(), arrays[5].data(), arrays[6].data(),
                              arrays[7].data(), arrays[8].data(), arrays[9].data(), arrays[10].data(),
                              arrays[11].data(), arrays[12].data(), texts, record, true);
}

TEST(CreateData, LineAfterReadingTakesTheNextNumberAndHandle) {
    EditDrawing drawing;
    ASSERT_EQ(drawing.OpenText(TwentyFiveLines()), 0);
    // For a line, arrays 0 to 2 are the start point and 3 to 5 the end point, one coordinate per
    // array: from (1.5, -2, 0) to (10.25, 3, 0).
    ASSERT_EQ(Create(drawing, 1, 3, 0, {{1.5}, {-2}, {0}, {10.25}, {3}, {0}}), 0);
    Entity* line = drawing.EntityRecords().GetTail();
    EXPECT_EQ(line->m_id, 26u);
    EXPECT_EQ(Text(line->m_common, 0), "LINE");
    EXPECT_EQ(Text(line->m_common, 5), "1A"); // after the largest handle read, 19
    EXPECT_EQ(Text(line->m_common, 100), "AcDbEntity");
    EXPECT_EQ(Text(line->m_common, 8), "0"); // the values name no layer
    EXPECT_EQ(Text(line->m_common, 62), "3");
    EXPECT_EQ(Text(line->m_kind, 100), "AcDbLine");
    EXPECT_EQ(Text(line->m_kind, 10), "1.5000000");
    EXPECT_EQ(Text(line->m_kind, 20), "-2.0000000");
    EXPECT_EQ(Text(line->m_kind, 30), "0.0000000");
    EXPECT_EQ(Text(line->m_kind, 11), "10.2500000");
    EXPECT_EQ(Text(line->m_kind, 21), "3.0000000");
    EXPECT_EQ(Text(line->m_kind, 31), "0.0000000");
    EXPECT_EQ(Text(line->m_kind, 8), "<absent>"); // the layer lives in the common groups
    // The query must give back the numbers that went in, so the texts written above are parsed
    // again: array 3 is the end point's x, as it was in Create.
    edit_test::Values values = drawing.Query(line);
    EXPECT_EQ(values.type, 1u);
    EXPECT_EQ(values.color, 3u);
    EXPECT_DOUBLE_EQ(values.a[3][0], 10.25);
}

TEST(CreateData, IdentifierAndHandleSequences) {
    EditDrawing drawing;
    ASSERT_EQ(drawing.OpenText(TwentyFiveLines()), 0);
    // An identifier given by the caller leaves the running number alone but uses up a handle.
    ASSERT_EQ(Create(drawing, 4, 1, 100, {{0}, {0}, {0}}), 0);
    // An id of 0 takes the running number. It stood at 25 after reading and the 100 above did not
    // move it, so this point is 26 and the next two are 27 and 28.
    ASSERT_EQ(Create(drawing, 4, 1, 0, {{0}, {0}, {0}}), 0);
    ASSERT_EQ(Create(drawing, 4, 1, 0, {{0}, {0}, {0}}, nullptr, true), 0);
    ASSERT_EQ(Create(drawing, 4, 1, 0, {{0}, {0}, {0}}), 0);
    std::vector<std::pair<unsigned long, std::string>> seen;
    // Entities are appended at the tail, so the four created ones are reached by walking backwards
    // from there, past none of the 25 that were read. Inserting each at the front of seen restores
    // the order of creation.
    auto position = drawing.Entities().GetTailPosition();
    for (int i = 0; i < 4; ++i) {
        Entity* entity = drawing.Entities().GetPrev(position);
        seen.insert(seen.begin(), {entity->m_id, Text(entity->m_common, 5)});
    }
    // The history copy of the third entity took handle 1D, so the fourth gets 1E.
    std::vector<std::pair<unsigned long, std::string>> expected = {
        {100, "1A"}, {26, "1B"}, {27, "1C"}, {28, "1E"}};
    EXPECT_EQ(seen, expected);
    // The last CreateData cleared the history lists again.
    EXPECT_TRUE(drawing.HistoryNewIds().empty());
}

// An entity and its history copy are told apart by handle, not by identifier: the entity takes 1A
// first, then the copy takes 1B, and both are number 26.
TEST(CreateData, RecordedHistoryCopyKeepsTheIdentifierWithAHandleOfItsOwn) {
    EditDrawing drawing;
    ASSERT_EQ(drawing.OpenText(TwentyFiveLines()), 0);
    ASSERT_EQ(Create(drawing, 1, 5, 0, {{0}, {0}, {0}, {1}, {1}, {0}}, nullptr, true), 0);
    ASSERT_EQ(drawing.HistoryNewEntities().GetCount(), 1u);
    Entity* copy = drawing.HistoryNewEntities().GetHead();
    EXPECT_EQ(copy->m_id, 26u);
    EXPECT_EQ(Text(copy->m_common, 5), "1B");
    EXPECT_EQ(Text(drawing.EntityRecords().GetTail()->m_common, 5), "1A");
    EXPECT_EQ(drawing.HistoryNewIds(), std::vector<unsigned long>{26});
}

// The colour parameter is unsigned, so -1 arrives as the largest unsigned value and has to be
// recognised as negative. No group 62 may be written for it.
TEST(CreateData, NegativeColourWritesNoColourGroup) {
    EditDrawing drawing;
    ASSERT_EQ(Create(drawing, 4, static_cast<unsigned int>(-1), 7, {{1}, {2}, {3}}), 0);
    Entity* point = drawing.EntityRecords().GetTail();
    EXPECT_EQ(Text(point->m_common, 62), "<absent>");
    EXPECT_EQ(drawing.Query(point).color, 0u);
    // GetDataLineParams takes no entity but answers for the current position, so the position is
    // set to the head and stepped once first.
    drawing.SetDataHeadPosition();
    drawing.SetDataNextPosition();
    unsigned int first, second;
    unsigned long packed = 0;
    char text[256];
    drawing.GetDataLineParams(first, second, packed, text);
    // The two ways of reading differ for an entity without a colour group: Query answers 0, while
    // the packed value here is 0xffffff.
    EXPECT_EQ(packed, 0xffffffu);
}

TEST(CreateData, PolylineOfEitherTypeBecomesLWPolyline) {
    for (unsigned int type : {6u, 7u}) {
        EditDrawing drawing;
        // For a polyline, arrays 0 to 2 hold x, y and z per vertex, 3 the bulges, 4 the closed
        // flag and 5 the vertex count. The nines in z are there to show that z is dropped, since a
        // zero could not tell a lost value from a kept one.
        ASSERT_EQ(Create(drawing, type, 2, 0, {{0, 4, 4}, {0, 0, 3}, {9, 9, 9}, {0, 0.5, 0}, {1}, {3}}), 0);
        Entity* polyline = drawing.EntityRecords().GetTail();
        EXPECT_EQ(Text(polyline->m_common, 0), "LWPOLYLINE");
        EXPECT_EQ(Text(polyline->m_kind, 100), "AcDbPolyline");
        // Group 90 is the vertex count and group 70 the flags, where 1 means closed.
        EXPECT_EQ(Text(polyline->m_kind, 90), "3");
        EXPECT_EQ(Text(polyline->m_kind, 70), "1");
        const auto& vertices = polyline->m_kind.Children(kw::dxf::kVertexList);
        ASSERT_EQ(vertices.size(), 3u);
        EXPECT_EQ(Text(vertices[1], 10), "4.0000000");
        EXPECT_EQ(Text(vertices[1], 20), "0.0000000");
        EXPECT_EQ(Text(vertices[1], 42), "0.5000000");
        EXPECT_EQ(Text(vertices[0], 42), "0.0000000"); // every vertex states its bulge
        EXPECT_EQ(Text(vertices[0], 40), "<absent>");
        edit_test::Values values = drawing.Query(polyline);
        // Type 7 comes back as 6 too: the query answers by the kind of record that was stored, not
        // by the type that was asked for.
        EXPECT_EQ(values.type, 6u);
        EXPECT_EQ(values.count, 3u);
        EXPECT_DOUBLE_EQ(values.a[2][0], 0.0); // Z is not kept
    }
}

// Drawings before R14 know no LWPOLYLINE: there a polyline (here from a POLYLINE's values) is created
// as a 2D POLYLINE with its VERTEX records (bulge 42) and SEQEND, and before R13 no record of it
// carries a subclass marker (100). The query gives the same polyline back either way.
TEST(CreateData, PolylineTakesTheKindTheDrawingsVersionKnows) {
    // The versions lie on both sides of the two limits: AC1009 is before R13, AC1012 is R13,
    // AC1014 is R14 and AC1032 is a later one. Without a header the drawing is treated like the
    // newer ones.
    struct Case {
        const char* version; // empty: no header
        const char* kind;
        bool subclasses;
    } cases[] = {{"AC1009", "POLYLINE", false},
                 {"AC1012", "POLYLINE", true},
                 {"AC1014", "LWPOLYLINE", true},
                 {"AC1032", "LWPOLYLINE", true},
                 {"", "LWPOLYLINE", true}};
    for (const Case& c : cases) {
        EditDrawing drawing;
        // The first character of an empty string is its terminating zero, so the empty version
        // selects no header at all.
        const std::string header = *c.version ? dxf_text::Groups(dxf_text::Header(c.version)) : "";
        ASSERT_EQ(drawing.OpenText(header + dxf_text::EntitiesSection(dxf_text::Line(0, 0, 1, 0))), 0);
        ASSERT_EQ(Create(drawing, 7, 2, 0, {{0, 4, 4}, {0, 0, 3}, {0, 0, 0}, {0, 0.5, 0}, {1}, {3}}), 0);
        Entity* polyline = drawing.EntityRecords().GetTail();
        EXPECT_EQ(Text(polyline->m_common, 0), c.kind) << c.version;
        // Text answers "<absent>" for a group that is not there, so each side is a yes or no and
        // one line covers both the versions with markers and the one without.
        EXPECT_EQ(Text(polyline->m_common, 100) != "<absent>", c.subclasses) << c.version;
        EXPECT_EQ(Text(polyline->m_kind, 100) != "<absent>", c.subclasses) << c.version;
        const auto& vertices = polyline->m_kind.Children(kw::dxf::kVertexList);
        ASSERT_EQ(vertices.size(), 3u) << c.version;
        EXPECT_EQ(Text(vertices[1], 42), "0.5000000") << c.version;
        const bool old = std::string(c.kind) == "POLYLINE";
        EXPECT_EQ(polyline->m_kind.Children(kw::dxf::kSeqendList).size(), old ? 1u : 0u) << c.version;
        if (old) {
            // Group 66 announces that VERTEX records follow, which an old style POLYLINE needs for
            // its vertices to be read.
            EXPECT_EQ(Text(polyline->m_kind, 66), "1");
            EXPECT_EQ(Text(vertices[1], 8), "0");
            // The third argument counts repeats of a code from zero, so 2 asks for the vertex's
            // third marker. Finding it shows that the whole chain of markers was written, not just
            // the first.
            EXPECT_EQ(Text(vertices[1], 100, 2) != "<absent>", c.subclasses) << c.version;
        }
        edit_test::Values values = drawing.Query(polyline);
        // Only the type differs between the two forms. Count, closed flag, coordinates and bulge
        // below must be equal, so callers need not know how the drawing stored the polyline.
        EXPECT_EQ(values.type, old ? 7u : 6u) << c.version;
        ASSERT_EQ(values.count, 3u) << c.version;
        EXPECT_EQ(values.a[4][0], 1.0) << c.version; // closed
        EXPECT_DOUBLE_EQ(values.a[0][1], 4.0) << c.version;
        EXPECT_DOUBLE_EQ(values.a[3][1], 0.5) << c.version;
        const std::filesystem::path path = kwtest::FreshTestDirectory() / "polyline.dxf";
        ASSERT_EQ(drawing.Save(path.string().c_str()), 0);
        const std::string saved = kwtest::ReadFile(path);
        // The longer name is the one to search for, because "POLYLINE" is also part of
        // "LWPOLYLINE" and would be found in either case.
        EXPECT_EQ(saved.find("LWPOLYLINE") != std::string::npos, !old) << c.version;
        EXPECT_EQ(saved.find("\r\nSEQEND\r\n") != std::string::npos, old) << c.version;
        // This looks through the whole file, so for AC1009 a marker on any record would fail it,
        // including one on the line that was read.
        EXPECT_EQ(saved.find("AcDbEntity") != std::string::npos, c.subclasses) << c.version;
    }
}

// For a spline the arrays are flags, degree, knot count, knots, weights, control point count, the
// control points' x, y and z, and the fit point count. Flag 8 without 4 is not rational, so the
// weights 1, 2, 3 are lost and the query answers 1 for each.
TEST(CreateData, SplineTextsAndLostWeights) {
    EditDrawing drawing;
    std::vector<double> knots = {0, 0, 0, 1, 1, 1};
    std::vector<double> weights = {1, 2, 3, 1, 1, 1};
    ASSERT_EQ(
        Create(drawing, 8, 1, 0,
               {{8}, {2}, {6}, knots, weights, {3}, {0, 1, 2}, {0, 1.0 / 3, 0}, {0, 0, 0}, {0}, {}, {}, {}}),
        0);
    Entity* spline = drawing.EntityRecords().GetTail();
    const auto& kind = spline->m_kind;
    EXPECT_EQ(Text(kind, 100), "AcDbSpline");
    EXPECT_EQ(Text(kind, 70), "8");
    EXPECT_EQ(Text(kind, 71), "2");
    // Six knots fit three control points of degree 2: 3 + 2 + 1.
    EXPECT_EQ(Text(kind, 72), "6");
    EXPECT_EQ(Text(kind, 73), "3");
    EXPECT_EQ(Text(kind, 74), "0");
    // The tolerances are written with ten decimals; the seven used for other kinds' coordinates
    // would turn them into zero.
    for (int code : {42, 43, 44})
        EXPECT_EQ(Text(kind, code), "0.0000000001");
    const auto& knotRecords = kind.Children(kw::dxf::kKnotList);
    ASSERT_EQ(knotRecords.size(), 6u);
    // Knots and control points carry thirteen decimals, which the value 1/3 below makes visible.
    EXPECT_EQ(Text(knotRecords[3], 40), "1.0000000000000");
    EXPECT_EQ(Text(knotRecords[1], 41), "<absent>");
    const auto& controls = kind.Children(kw::dxf::kControlList);
    ASSERT_EQ(controls.size(), 3u);
    EXPECT_EQ(Text(controls[1], 20), "0.3333333333333");
    EXPECT_EQ(Text(controls[1], 30), "0.0000000000000");
    edit_test::Values values = drawing.Query(spline);
    // The count of a spline is its number of knots, 6, not its 3 control points.
    EXPECT_EQ(values.count, 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(values.a[4][i], 1.0) << i;
}

// A rational spline (flag 4) has one weight per control point, written as a block after the knots;
// another spline has none.
TEST(CreateData, OnlyARationalSplineWritesItsWeightsOnePerControlPoint) {
    const std::vector<double> knots = {0, 0, 0, 1, 1, 1};
    const std::vector<double> weights = {1, 0.5, 1, 7, 7, 7}; // as long as the knots; three are used
    // 12 is 8 + 4 and so has the rational flag; 8 alone does not. The same weights go in both
    // times, so the flag alone decides whether they are written.
    for (int flags : {12, 8}) {
        SCOPED_TRACE(flags);
        EditDrawing drawing;
        ASSERT_EQ(Create(drawing, 8, 1, 0,
                         {{static_cast<double>(flags)},
                          {2},
                          {6},
                          knots,
                          weights,
                          {3},
                          {0, 1, 2},
                          {0, 1, 0},
                          {0, 0, 0},
                          {0},
                          {},
                          {},
                          {}}),
                  0);
        const std::filesystem::path path = kwtest::FreshTestDirectory() / "spline.dxf";
        ASSERT_EQ(drawing.Save(path.string().c_str()), 0);
        // The codes of the knots, weights and control points in the order they were written.
        std::ifstream in(path);
        std::string code, value, order;
        // A DXF file alternates lines of code and value, so both are read in step. Reading single
        // lines would take values for codes. stoi skips the padding before a code and stops at a
        // carriage return after it.
        while (std::getline(in, code) && std::getline(in, value))
            if (int number = std::stoi(code); number == 40 || number == 41 || number == 10)
                order += std::to_string(number) + " ";
        // Every group 40, 41 or 10 in the file counts, so this also fails if one is written
        // outside the spline. The weights must stand as one block between knots and control
        // points, not alternate with either.
        EXPECT_EQ(order,
                  flags == 12 ? "40 40 40 40 40 40 41 41 41 10 10 10 " : "40 40 40 40 40 40 10 10 10 ");
        edit_test::Values values = drawing.Query(drawing.EntityRecords().GetTail());
        for (int i = 0; i < 3; ++i)
            EXPECT_DOUBLE_EQ(values.a[4][i], flags == 12 ? weights[static_cast<std::size_t>(i)] : 1.0) << i;
    }
}

TEST(CreateData, ArcCircleEllipseRayInsertTexts) {
    EditDrawing drawing;
    // For arcs and circles, arrays 0 to 2 are the centre, 3 and 4 the start and end angles in
    // degrees, and 6 the radius.
    ASSERT_EQ(Create(drawing, 2, 1, 0, {{1}, {2}, {0}, {30}, {120}, {0}, {4}}), 0);
    Entity* arc = drawing.EntityRecords().GetTail();
    // An arc has two markers: the centre and radius belong to AcDbCircle, the angles to AcDbArc,
    // so their order matters.
    EXPECT_EQ(Text(arc->m_kind, 100, 0), "AcDbCircle");
    EXPECT_EQ(Text(arc->m_kind, 100, 1), "AcDbArc");
    EXPECT_EQ(Text(arc->m_kind, 40), "4.0000000");
    EXPECT_EQ(Text(arc->m_kind, 50), "30.0000000");
    EXPECT_EQ(Text(arc->m_kind, 51), "120.0000000");

    ASSERT_EQ(Create(drawing, 3, 1, 0, {{1}, {2}, {0}, {0}, {360}, {0}, {4}}), 0);
    Entity* circle = drawing.EntityRecords().GetTail();
    EXPECT_EQ(Text(circle->m_common, 0), "CIRCLE");
    EXPECT_EQ(Text(circle->m_kind, 100), "AcDbCircle");
    // The box is the centre plus or minus the radius: 1 - 4 = -3 for the lowest x and 2 + 4 = 6
    // for the highest y.
    EXPECT_DOUBLE_EQ(circle->m_minimum[0], -3);
    EXPECT_DOUBLE_EQ(circle->m_maximum[1], 6);

    // Centre, end of the major axis relative to it, ratio of the axes, then the start and end
    // parameters, here 0 to a full turn in radians.
    ASSERT_EQ(Create(drawing, 5, 1, 0, {{0}, {0}, {0}, {2}, {0}, {0}, {0.5}, {0}, {6.283185307179586}}), 0);
    Entity* ellipse = drawing.EntityRecords().GetTail();
    EXPECT_EQ(Text(ellipse->m_kind, 100), "AcDbEllipse");
    EXPECT_EQ(Text(ellipse->m_kind, 42), "6.2831853");

    ASSERT_EQ(Create(drawing, 10, 1, 0, {{7}, {8}, {0}, {1}, {0}, {0}}), 0);
    Entity* ray = drawing.EntityRecords().GetTail();
    EXPECT_EQ(Text(ray->m_kind, 100), "AcDbRay");
    EXPECT_EQ(Text(ray->m_kind, 11), "1.0000000");
    // Only the base point widens the box.
    EXPECT_DOUBLE_EQ(ray->m_minimum[0], 7);
    // A box without extent along an axis ends 0.01 beyond its start, so 7 becomes 7.01.
    EXPECT_DOUBLE_EQ(ray->m_maximum[0], 7.01);

    // The texts are passed as char**, which a string literal cannot serve, so the name is a
    // writable array.
    char name[] = "PART-7";
    char* texts[1] = {name};
    ASSERT_EQ(Create(drawing, 11, 1, 0, {{5}, {6}, {0}}, texts), 0);
    Entity* insert = drawing.EntityRecords().GetTail();
    EXPECT_EQ(Text(insert->m_kind, 100), "AcDbBlockReference");
    EXPECT_EQ(Text(insert->m_kind, 2), "PART-7");
    EXPECT_EQ(Text(insert->m_kind, 10), "5.0000000");
    EXPECT_EQ(insert->m_minimum[0], DBL_MAX); // a reference widens nothing
}

// The unsupported 9 lies between the supported 8 and 10, so a check of the range alone would not
// refuse it. A refusal returns -1 and must leave no half-made entity in the list.
TEST(CreateData, UnsupportedTypesCreateNothing) {
    EditDrawing drawing;
    for (unsigned int type : {0u, 9u, 12u, 1000u})
        EXPECT_EQ(Create(drawing, type, 1, 5, {{0}}), -1) << type;
    EXPECT_TRUE(drawing.EntityRecords().IsEmpty());
}

TEST(CreateData, WidensEntityBoxAndDrawingExtents) {
    EditDrawing drawing;
    ASSERT_EQ(Create(drawing, 1, 1, 0, {{5}, {5}, {0}, {15}, {5}, {0}}), 0);
    Entity* line = drawing.EntityRecords().GetTail();
    EXPECT_DOUBLE_EQ(line->m_minimum[0], 5);
    EXPECT_DOUBLE_EQ(line->m_maximum[0], 15);
    EXPECT_DOUBLE_EQ(line->m_minimum[1], 5);
    // The line is level at y = 5, so its box gets the same 0.01 here, while x from 5 to 15 stays
    // exact.
    EXPECT_DOUBLE_EQ(line->m_maximum[1], 5.01);
    // From (-3, 20) to (0, 0). The extents must join both lines: lowest x and highest y come from
    // this one, highest x (15) still from the first. Indices 0 to 2 are the minimum and 3 to 5 the
    // maximum.
    ASSERT_EQ(Create(drawing, 1, 1, 0, {{-3}, {20}, {0}, {0}, {0}, {0}}), 0);
    EXPECT_DOUBLE_EQ(drawing.Extents()[0], -3);
    EXPECT_DOUBLE_EQ(drawing.Extents()[1], 0);
    EXPECT_DOUBLE_EQ(drawing.Extents()[3], 15);
    EXPECT_DOUBLE_EQ(drawing.Extents()[4], 20);
}

// Counts arrive as doubles, and converting NaN or 1e300 to an integer is undefined in C++, so they
// must be sorted out before the conversion. Creation still succeeds, with an empty list.
TEST(CreateData, CountsThatAreNotNumbersCreateEmptyLists) {
    EditDrawing drawing;
    double nan = std::numeric_limits<double>::quiet_NaN();
    ASSERT_EQ(Create(drawing, 6, 1, 0, {{0}, {0}, {0}, {0}, {0}, {nan}}), 0);
    EXPECT_TRUE(drawing.EntityRecords().GetTail()->m_kind.Children(kw::dxf::kVertexList).empty());
    // The knot count is -5 and the control point count 1e300, far beyond the eight doubles each
    // array holds here.
    ASSERT_EQ(Create(drawing, 8, 1, 0, {{0}, {3}, {-5}, {}, {}, {1e300}}), 0);
    EXPECT_TRUE(drawing.EntityRecords().GetTail()->m_kind.Children(kw::dxf::kKnotList).empty());
}

// The exact lines a created LINE and LWPOLYLINE are saved with.
TEST(CreateData, SavedTextsOfCreatedEntities) {
    EditDrawing drawing;
    ASSERT_EQ(Create(drawing, 1, 3, 0, {{1.5}, {-2}, {0}, {10.25}, {3}, {0}}), 0);
    ASSERT_EQ(
        Create(drawing, 6, static_cast<unsigned int>(-1), 0, {{0, 1}, {0, 0}, {0, 0}, {0, 0.5}, {0}, {2}}),
        0);
    const std::filesystem::path path = kwtest::FreshTestDirectory() / "created.dxf";
    ASSERT_EQ(drawing.Save(path.string().c_str()), 0);
    const std::string saved = kwtest::ReadFile(path);
    // A drawing without handles gets entities without handles.
    const std::string line = "  0\r\nLINE\r\n100\r\nAcDbEntity\r\n  8\r\n0\r\n 62\r\n3\r\n100\r\nAcDbLine\r\n"
                             " 10\r\n1.5000000\r\n 20\r\n-2.0000000\r\n 30\r\n0.0000000\r\n"
                             " 11\r\n10.2500000\r\n 21\r\n3.0000000\r\n 31\r\n0.0000000\r\n";
    const std::string polyline = "  0\r\nLWPOLYLINE\r\n100\r\nAcDbEntity\r\n  8\r\n0\r\n"
                                 "100\r\nAcDbPolyline\r\n 90\r\n2\r\n 70\r\n0\r\n"
                                 " 10\r\n0.0000000\r\n 20\r\n0.0000000\r\n 42\r\n0.0000000\r\n"
                                 " 10\r\n1.0000000\r\n 20\r\n0.0000000\r\n 42\r\n0.5000000\r\n";
    // Searching for both texts joined also proves that the entities are saved in order of creation
    // with nothing between them. Codes are padded to three characters, and the polyline has no
    // group 62 because its colour was negative.
    EXPECT_NE(saved.find(line + polyline), std::string::npos) << saved;
}

} // namespace
