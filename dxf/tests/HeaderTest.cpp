// HEADER variables, the version number and CLASSES.
#include "helpers/DxfText.h"

#include <gtest/gtest.h>

using namespace dxf_text;

namespace {

// Finds a variable by name, occurrence 0 being the first, and gives null when there are fewer. The
// record stays owned by the drawing, so the pointer must not be used after it.
const kw::dxf::HeaderRecord* Variable(const CKwDxf& drawing, const std::string& name, int occurrence = 0) {
    // The count goes down only on a matching name, because && stops before it otherwise. For
    // occurrence 1 the first match compares 1 with 0 and lowers it, and the second match is
    // returned.
    for (const auto& record : drawing.HeaderList())
        if (record->name == name && occurrence-- == 0)
            return record.get();
    return nullptr;
}

// A small table placed after a section with missing groups: if it is still counted, the reader
// found its way out of that section.
const Pairs kLayerTable = {{0, "TABLE"},
                           {2, "LAYER"},
                           {70, "1"},
                           {0, "LAYER"},
                           {100, "AcDbSymbolTableRecord"},
                           {100, "AcDbLayerTableRecord"},
                           {2, "0"},
                           {70, "0"},
                           {0, "ENDTAB"}};

// The variables as the file gives them: known, unknown, repeated and with unexpected codes, in their
// order; the table of known variables gives their numbers.
TEST(Header, EveryVariableIsKeptInOrderWithItsGroups) {
    Pairs header = {{9, "$ACADVER"},
                    {1, "AC1015"},
                    {9, "$NOSUCHVARIABLE"},
                    {40, "2.0"},
                    {41, "3.0"},
                    {9, "$INSUNITS"},
                    {70, "4"},
                    {9, "$INSUNITS"},
                    {70, "6"},
                    {9, "$INSBASE"},
                    {10, "1"},
                    {20, "2"},
                    {9, "$SHADOWPLANELOCATION"},
                    {40, "1.0"},
                    {9, "$SHADOWPLANELOCATION"},
                    {40, "2.0"}};
    CKwDxf drawing;
    ASSERT_EQ(Open(drawing, Text(Join({Section("HEADER", header), End()}))), 0);
    EXPECT_EQ(drawing.DxfVersion(), 5);
    std::vector<std::string> names;
    for (const auto& record : drawing.HeaderList())
        names.push_back(record->name);
    EXPECT_EQ(names, (std::vector<std::string>{"$ACADVER", "$NOSUCHVARIABLE", "$INSUNITS", "$INSUNITS",
                                               "$INSBASE", "$SHADOWPLANELOCATION", "$SHADOWPLANELOCATION"}));
    const auto* unknown = Variable(drawing, "$NOSUCHVARIABLE");
    // A name outside the table of known variables has no number there, so its index is -1, but its
    // codes and values are kept side by side like those of a known one.
    EXPECT_EQ(unknown->index, -1);
    EXPECT_EQ(unknown->codes, (std::vector<int>{40, 41}));
    EXPECT_EQ(unknown->values, (std::vector<std::string>{"2.0", "3.0"}));
    EXPECT_EQ(Variable(drawing, "$INSUNITS", 0)->values[0], "4");
    EXPECT_EQ(Variable(drawing, "$INSUNITS", 1)->values[0], "6");
    // The file gives only the codes 10 and 20 of this point, and the count is of those two groups.
    EXPECT_EQ(Variable(drawing, "$INSBASE")->groupCount, 2);
    EXPECT_EQ(Variable(drawing, "$INSBASE")->valueType, 4);
    EXPECT_EQ(Variable(drawing, "$ACADVER")->valueType, 5);
    EXPECT_EQ(Variable(drawing, "$SHADOWPLANELOCATION", 1)->values[0], "2.0");
    // The units query answers the first occurrence.
    std::string units;
    // $INSUNITS stands twice, as 4 and as 6; the word for 4 is expected.
    drawing.GetUnits(units);
    EXPECT_EQ(units, "Milimeters");
}

struct VersionCase {
    const char* acadVersion;
    int number;
};

class HeaderVersion : public testing::TestWithParam<VersionCase> {};

// Open succeeds for each version text, even an unknown one; only the number tells them apart, -1
// meaning that the text is not in the table.
TEST_P(HeaderVersion, MapsAcadVersion) {
    CKwDxf drawing;
    ASSERT_EQ(Open(drawing, Text(Join({Header(GetParam().acadVersion), End()}))), 0);
    EXPECT_EQ(drawing.DxfVersion(), GetParam().number);
}

// The last three rows show that the text must match exactly: a trailing space or small letters
// already give -1. The known versions are numbered from 1 to 10 without a gap.
INSTANTIATE_TEST_SUITE_P(Table, HeaderVersion,
                         testing::Values(VersionCase{"AC1006", 1}, VersionCase{"AC1009", 2},
                                         VersionCase{"AC1012", 3}, VersionCase{"AC1014", 4},
                                         VersionCase{"AC1015", 5}, VersionCase{"AC1018", 6},
                                         VersionCase{"AC1021", 7}, VersionCase{"AC1024", 8},
                                         VersionCase{"AC1027", 9}, VersionCase{"AC1032", 10},
                                         VersionCase{"AC1015 ", -1}, VersionCase{"ac1015", -1},
                                         VersionCase{"AC2000", -1}));

// The values stand in the order of the groups, so 10, 20 and 30 are found at 0, 1 and 2.
TEST(Header, PointVariableKeepsItsThreeValues) {
    Pairs header = {{9, "$ACADVER"}, {1, "AC1015"}, {9, "$INSBASE"}, {10, "1.5"}, {20, "2.5"}, {30, "3.5"}};
    CKwDxf drawing;
    ASSERT_EQ(Open(drawing, Text(Join({Section("HEADER", header), End()}))), 0);
    const auto* insbase = Variable(drawing, "$INSBASE");
    ASSERT_NE(insbase, nullptr);
    EXPECT_TRUE(insbase->present);
    EXPECT_EQ(insbase->values[0], "1.5");
    EXPECT_EQ(insbase->values[1], "2.5");
    EXPECT_EQ(insbase->values[2], "3.5");
}

// $INSBASE lacks its code 30, so the reader meets the next code 9 where a third coordinate could
// stand. It must leave that pair to $INSUNITS: the three variables, the table and the entity are
// counted to show that nothing after the gap was lost.
TEST(Header, VariableWithOtherCodesKeepsTheHeaderAndTheTables) {
    Pairs header = {{9, "$ACADVER"}, {1, "AC1015"},    {9, "$INSBASE"}, {10, "1"},
                    {20, "2"},       {9, "$INSUNITS"}, {70, "4"}};
    Pairs line = {{0, "LINE"}, {8, "0"}, {10, "1"}, {20, "2"}, {11, "3"}, {21, "4"}};
    CKwDxf drawing;
    ASSERT_EQ(Open(drawing, Text(Join({Section("HEADER", header), Section("TABLES", kLayerTable),
                                       Section("ENTITIES", line), End()}))),
              0);
    EXPECT_EQ(drawing.HeaderList().GetCount(), 3u);
    EXPECT_EQ(drawing.DxfVersion(), 5);
    EXPECT_EQ(drawing.TableList().GetCount(), 1u);
    ASSERT_EQ(drawing.EntityRecords().GetCount(), 1u);
    EXPECT_EQ(Entities(drawing)[0]->m_kind.ValueOfCode(10), "1");
}

// $ACADMAINTVER comes with code 90 and $XCLIPFRAME with 280. The record has to keep the code that
// the file used, and the variable after them must still be read.
TEST(Header, CodesOfVersionsAfter2007AreAcceptedAndKept) {
    Pairs header = {{9, "$ACADVER"},    {1, "AC1032"}, {9, "$ACADMAINTVER"}, {90, "55"},
                    {9, "$XCLIPFRAME"}, {280, "2"},    {9, "$INSUNITS"},     {70, "4"}};
    CKwDxf drawing;
    ASSERT_EQ(Open(drawing, Text(Join({Section("HEADER", header), End()}))), 0);
    EXPECT_EQ(drawing.DxfVersion(), 10);
    EXPECT_EQ(Variable(drawing, "$ACADMAINTVER")->values[0], "55");
    EXPECT_EQ(Variable(drawing, "$ACADMAINTVER")->codes[0], 90);
    EXPECT_EQ(Variable(drawing, "$XCLIPFRAME")->codes[0], 280);
    EXPECT_EQ(Variable(drawing, "$INSUNITS")->values[0], "4");
}

// The tests rely on the order of these pairs: index 1 is the name they replace, and the last pair,
// code 281, is the one they drop.
const Pairs kClass = {{0, "CLASS"},
                      {1, "ACDBDICTIONARYWDFLT"},
                      {2, "AcDbDictionaryWithDefault"},
                      {3, "ObjectDBX Classes"},
                      {90, "0"},
                      {91, "1"},
                      {280, "0"},
                      {281, "0"}};

TEST(Classes, TwoClassesInFileOrder) {
    Pairs second = kClass;
    second[1].second = "XRECORD";
    CKwDxf drawing;
    ASSERT_EQ(
        Open(drawing, Text(Join({Header("AC1015"), Section("CLASSES", Join({kClass, second})), End()}))), 0);
    ASSERT_EQ(drawing.ClassList().GetCount(), 2u);
    EXPECT_EQ(drawing.ClassList().GetHead()->Value(1), "ACDBDICTIONARYWDFLT");
    EXPECT_EQ(drawing.ClassList().GetTail()->Value(1), "XRECORD");
    // Value counts positions from the 0/CLASS pair, not group codes: position 7 is the pair with
    // code 281.
    EXPECT_EQ(drawing.ClassList().GetTail()->Value(7), "0");
}

// Both classes lack their code 281. The first is followed by the next CLASS and the second by the
// end of the section, so in both places the reader meets a code 0 where it could expect the last
// group, and has to leave it for what follows. Otherwise the second class or the TABLES section
// would be missing.
TEST(Classes, ClassWithoutItsLastGroupDoesNotSwallowTheNextClassOrSection) {
    Pairs first = kClass;
    first.pop_back();
    Pairs second = kClass;
    second[1].second = "XRECORD";
    second.pop_back();
    CKwDxf drawing;
    ASSERT_EQ(Open(drawing, Text(Join({Header("AC1015"), Section("CLASSES", Join({first, second})),
                                       Section("TABLES", kLayerTable), End()}))),
              0);
    ASSERT_EQ(drawing.ClassList().GetCount(), 2u);
    EXPECT_EQ(drawing.ClassList().GetTail()->Value(1), "XRECORD");
    EXPECT_EQ(drawing.TableList().GetCount(), 1u);
}

} // namespace
