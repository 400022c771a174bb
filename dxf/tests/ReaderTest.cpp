// The pair reader and the section dispatcher: line ends, long lines, end of file, version rules.
#include "helpers/DxfText.h"

#include <gtest/gtest.h>

using namespace dxf_text;
using kw::dxf::kCommonLayer;

namespace {

// Builds small DXF texts in memory from lists of code and value pairs, opens them with CKwDxf and
// checks what the drawing then holds. Text() turns the pairs into file text with a chosen line
// end, Open() returns the reader's result, and Entities() gives the records to index. Tests share
// no drawing, only this constant LINE, which some copy and change by position: index 3 is the
// layer, 5 the first x and 9 the second y. Where a record is indexed, an ASSERT on the count or on
// Open usually comes first, because a failed ASSERT leaves the test before the indexing.
const Pairs kLine = {{0, "LINE"},       {5, "2A"},    {100, "AcDbEntity"}, {8, "Cut"},
                     {100, "AcDbLine"}, {10, "1.5"},  {20, "2.5"},         {30, "0.0"},
                     {11, "10.0"},      {21, "20.0"}, {31, "0.0"}};

// Walks the present slots only, in slot order, and copies each value into its own string, so that
// two records from different drawings can be compared as plain lists.
std::vector<std::string> LineValues(const kw::dxf::Entity& entity) {
    std::vector<std::string> values;
    for (int i = 0; i < entity.m_kind.PresentCount(); ++i)
        values.emplace_back(entity.m_kind.PresentValue(i));
    return values;
}

TEST(Reader, MissingFileFailsAndKeepsTheDrawing) {
    CKwDxf drawing;
    ASSERT_EQ(Open(drawing, Text(Join({Header("AC1015"), Section("ENTITIES", kLine), End()}))), 0);
    // A file that cannot be opened must fail before the drawing is cleared: the one entity and
    // version 5 (AC1015) from the first Open are still there afterwards.
    EXPECT_EQ(drawing.Open("no/such/file.dxf"), -1);
    EXPECT_EQ(drawing.EntityRecords().GetCount(), 1u);
    EXPECT_EQ(drawing.DxfVersion(), 5);
}

// Version -1 stands for no known version, both in a new drawing and after Clear. Clearing a
// drawing that is already empty succeeds with 0.
TEST(Reader, NewAndClearedDrawingsAreEmpty) {
    CKwDxf drawing;
    EXPECT_EQ(drawing.DxfVersion(), -1);
    EXPECT_EQ(drawing.GetDataCount(), 0);
    EXPECT_EQ(drawing.Clear(), 0);
    EXPECT_EQ(drawing.DxfVersion(), -1);
    ASSERT_EQ(Open(drawing, Text(Join({Header("AC1015"), Section("ENTITIES", kLine), End()}))), 0);
    drawing.Clear();
    EXPECT_EQ(drawing.DxfVersion(), -1);
    EXPECT_EQ(drawing.GetDataCount(), 0);
    EXPECT_EQ(drawing.HeaderList().GetCount(), 0u);
}

TEST(Reader, CarriageReturnLineFeedReadsLikeLineFeed) {
    Pairs pairs = Join({Header("AC1015"), Section("ENTITIES", kLine), End()});
    CKwDxf unix, windows;
    ASSERT_EQ(Open(unix, Text(pairs, "\n")), 0);
    ASSERT_EQ(Open(windows, Text(pairs, "\r\n")), 0);
    // Stops the test here if the entity is missing, since the lines below index element 0.
    ASSERT_EQ(windows.EntityRecords().GetCount(), 1u);
    EXPECT_EQ(windows.DxfVersion(), 5);
    // A carriage return left on the values would make these lists differ, for example "1.5\r"
    // against "1.5".
    EXPECT_EQ(LineValues(*Entities(windows)[0]), LineValues(*Entities(unix)[0]));
    EXPECT_EQ(Entities(windows)[0]->m_common.Value(kCommonLayer), "Cut");
}

TEST(Reader, LastLineWithoutLineEndIsRead) {
    std::string text = Text(Join({Header("AC1015"), Section("ENTITIES", kLine)}));
    // The closing pair is added by hand without a final line end, so the last value is ended by
    // the end of the file alone.
    text += "0\nEOF";
    CKwDxf drawing;
    ASSERT_EQ(Open(drawing, text), 0);
    EXPECT_EQ(drawing.EntityRecords().GetCount(), 1u);
}

TEST(Reader, FileEndingInsideAnEntityKeepsWhatWasRead) {
    // The section is opened by hand and nothing follows the entity, so the file has neither a
    // section end nor an EOF pair.
    Pairs pairs = Join({Header("AC1015"), {{0, "SECTION"}, {2, "ENTITIES"}}, kLine});
    // Cuts codes 11, 21 and 31, leaving 30 as the last pair. The open still succeeds and the
    // half-read entity is stored with its first point.
    pairs.resize(pairs.size() - 3);
    CKwDxf drawing;
    ASSERT_EQ(Open(drawing, Text(pairs)), 0);
    ASSERT_EQ(drawing.EntityRecords().GetCount(), 1u);
    EXPECT_EQ(Entities(drawing)[0]->m_kind.ValueOfCode(10), "1.5");
}

TEST(Reader, LongValueKeepsItsFirst255Characters) {
    std::string layer(5000, 'L');
    // Marks the front of the value, so the check below can tell that the first 255 of the 5000
    // characters are kept and not some later stretch.
    layer.replace(0, 3, "abc");
    Pairs line = kLine;
    line[3].second = layer;
    CKwDxf drawing;
    ASSERT_EQ(Open(drawing, Text(Join({Header("AC1015"), Section("ENTITIES", line), End()}))), 0);
    ASSERT_EQ(drawing.EntityRecords().GetCount(), 1u);
    std::string_view kept = Entities(drawing)[0]->m_common.Value(kCommonLayer);
    EXPECT_EQ(kept.size(), 255u);
    EXPECT_EQ(kept.substr(0, 3), "abc");
    // The long line was one line: the pairs after it are still pairs.
    EXPECT_EQ(Entities(drawing)[0]->m_kind.ValueOfCode(31), "0.0");
}

TEST(Reader, LineLongerThanTheReadBufferIsOneLine) {
    Pairs line = kLine;
    // 3 << 20 is 3,145,728 characters in one layer value. Code 21 comes after it, so reading
    // "20.0" there shows that codes and values did not get out of step.
    line[3].second = std::string(3u << 20, 'x');
    CKwDxf drawing;
    ASSERT_EQ(Open(drawing, Text(Join({Header("AC1015"), Section("ENTITIES", line), End()}), "\r\n")), 0);
    ASSERT_EQ(drawing.EntityRecords().GetCount(), 1u);
    EXPECT_EQ(Entities(drawing)[0]->m_kind.ValueOfCode(21), "20.0");
}

TEST(Reader, PairsAcrossReadBufferBoundariesAreWhole) {
    // Several megabytes: many pairs straddle the ends of the reader's buffer.
    Pairs entities;
    constexpr int kLines = 40000;
    for (int i = 0; i < kLines; ++i) {
        Pairs line = kLine;
        // Gives each entity its own numbers, so a lost, repeated or shifted pair shows at the
        // entity where it happens: number 7 has "7.25" for code 10 and "-7" for code 21. The
        // growing length of the numbers also varies where pairs fall in the buffer.
        line[5].second = std::to_string(i) + ".25";
        line[9].second = std::to_string(-i);
        entities.insert(entities.end(), line.begin(), line.end());
    }
    // The second line end adds one byte to each line, which moves the pairs to other places
    // relative to the buffer ends.
    for (const char* lineEnd : {"\n", "\r\n"}) {
        CKwDxf drawing;
        ASSERT_EQ(
            Open(drawing, Text(Join({Header("AC1015"), Section("ENTITIES", entities), End()}), lineEnd)), 0);
        auto records = Entities(drawing);
        ASSERT_EQ(records.size(), static_cast<std::size_t>(kLines));
        for (int i = 0; i < kLines; ++i) {
            // ASSERT instead of EXPECT stops at the first wrong entity, whose number is printed,
            // instead of reporting up to 40000 failures.
            ASSERT_EQ(records[i]->m_kind.ValueOfCode(10), std::to_string(i) + ".25") << i;
            ASSERT_EQ(records[i]->m_kind.ValueOfCode(21), std::to_string(-i)) << i;
            ASSERT_EQ(records[i]->m_common.Value(kCommonLayer), "Cut") << i;
        }
    }
}

TEST(Reader, ApplicationGroupInTheCommonPartIsDropped) {
    Pairs line = {{0, "LINE"},         {5, "2A"},  {102, "{ACAD_REACTORS"},
                  {330, "1F"},         {102, "}"}, {330, "1F"},
                  {100, "AcDbEntity"}, {8, "0"},   {100, "AcDbLine"},
                  {10, "1"},           {20, "2"},  {30, "0"},
                  {11, "3"},           {21, "4"},  {31, "0"}};
    CKwDxf drawing;
    ASSERT_EQ(Open(drawing, Text(Join({Header("AC1015"), Section("ENTITIES", line), End()}))), 0);
    ASSERT_EQ(drawing.EntityRecords().GetCount(), 1u);
    const auto& common = Entities(drawing)[0]->m_common;
    EXPECT_EQ(common.ValueOfCode(330), "1F");
    // The layer stands after the closing 102 "}" pair, so its value shows that reading of the
    // common part went on beyond the group.
    EXPECT_EQ(common.ValueOfCode(8), "0");
}

TEST(Reader, RepeatedGroupKeepsTheFirst) {
    // Code 8 appears twice within the same subclass part; the second value must not overwrite the
    // first.
    Pairs line = {{0, "LINE"}, {100, "AcDbEntity"}, {8, "first"}, {8, "second"}, {100, "AcDbLine"},
                  {10, "1"},   {20, "2"},           {11, "3"},    {21, "4"}};
    CKwDxf drawing;
    ASSERT_EQ(Open(drawing, Text(Join({Header("AC1015"), Section("ENTITIES", line), End()}))), 0);
    EXPECT_EQ(Entities(drawing)[0]->m_common.Value(kCommonLayer), "first");
}

// A record's texts are stored as they are read; groups that come after a later group of the same
// record, or in a second part read after the record's sub-records, keep their texts and their
// place in slot order like the others.
TEST(Reader, GroupsOutOfTemplateOrderKeepTheirTexts) {
    // The second point comes before the first, so the slots are filled out of order. "7 bolts" and
    // the 20-digit number must come back as written, although one is no plain number and the other
    // has more digits than a double can hold.
    const Pairs line = {
        {0, "LINE"},     {100, "AcDbEntity"},         {8, "Cut"},  {100, "AcDbLine"},
        {11, "3.25"},    {21, "1708.5808636977204"},  {31, "0.0"}, {10, "-0.1773376661000015"},
        {20, "7 bolts"}, {30, "12345678901234567890"}};
    // Codes 90 and 70 come before the two vertices and 210 to 230 after them, so the polyline's
    // own groups arrive in two parts with the sub-records between.
    const Pairs polyline = {{0, "LWPOLYLINE"}, {100, "AcDbEntity"}, {8, "0"},    {100, "AcDbPolyline"},
                            {90, "2"},         {70, "1"},           {10, "1"},   {20, "2"},
                            {10, "3.5"},       {20, "4.25"},        {42, "0.5"}, {210, "0"},
                            {220, "0.0"},      {230, "1.0"}};
    CKwDxf drawing;
    ASSERT_EQ(
        Open(drawing, Text(Join({Header("AC1015"), Section("ENTITIES", Join({line, polyline})), End()}))), 0);
    auto records = Entities(drawing);
    ASSERT_EQ(records.size(), 2u);
    const kw::dxf::GroupRecord& kind = records[0]->m_kind;
    const std::pair<int, const char*> expected[] = {{10, "-0.1773376661000015"},  {20, "7 bolts"},
                                                    {30, "12345678901234567890"}, {11, "3.25"},
                                                    {21, "1708.5808636977204"},   {31, "0.0"}};
    for (const auto& [code, text] : expected)
        EXPECT_EQ(kind.ValueOfCode(code), text) << code;
    // Strictly rising slot numbers prove both the order and that no slot is listed twice.
    for (int i = 1; i < kind.PresentCount(); ++i)
        EXPECT_LT(kind.PresentSlot(i - 1), kind.PresentSlot(i));
    EXPECT_DOUBLE_EQ(kind.RealValue(kind.FindSlot(21)), 1708.5808636977204);

    const kw::dxf::GroupRecord& lightweight = records[1]->m_kind;
    EXPECT_EQ(lightweight.ValueOfCode(90), "2");
    EXPECT_EQ(lightweight.ValueOfCode(70), "1");
    EXPECT_EQ(lightweight.ValueOfCode(220), "0.0");
    EXPECT_EQ(lightweight.ValueOfCode(230), "1.0");
    ASSERT_EQ(lightweight.Children(kw::dxf::kVertexList).size(), 2u);
    // The second vertex keeps its own y, 4.25, although more groups of the polyline were stored
    // after it.
    EXPECT_EQ(lightweight.Children(kw::dxf::kVertexList)[1].ValueOfCode(20), "4.25");
}

TEST(Reader, NoHeaderReadsEverySectionWithoutSubclassRules) {
    // Has no 100 markers at all. Without a version the coordinates must be accepted anyway, so all
    // six are checked as present.
    Pairs line = {{0, "LINE"}, {8, "0"}, {10, "1"}, {20, "2"}, {30, "0"}, {11, "3"}, {21, "4"}, {31, "0"}};
    Pairs block = {{0, "BLOCK"}, {8, "0"},  {2, "B"}, {70, "0"},     {10, "0"},
                   {20, "0"},    {30, "0"}, {3, "B"}, {0, "ENDBLK"}, {8, "0"}};
    CKwDxf drawing;
    ASSERT_EQ(Open(drawing, Text(Join({Section("BLOCKS", block), Section("ENTITIES", line), End()}))), 0);
    EXPECT_EQ(drawing.DxfVersion(), -1);
    EXPECT_EQ(drawing.BlockList().GetCount(), 1u);
    ASSERT_EQ(drawing.EntityRecords().GetCount(), 1u);
    const auto& kind = Entities(drawing)[0]->m_kind;
    for (int code : {10, 20, 30, 11, 21, 31})
        EXPECT_TRUE(kind.IsPresent(kind.FindSlot(code))) << code;
}

TEST(Reader, UnknownNewVersionKeepsEverySection) {
    Pairs block = {{0, "BLOCK"}, {2, "B"}, {0, "ENDBLK"}};
    Pairs objects = {{0, "DICTIONARY"}, {5, "C"}, {100, "AcDbDictionary"}, {281, "1"}};
    CKwDxf drawing;
    ASSERT_EQ(Open(drawing, Text(Join({Header("AC1099"), Section("BLOCKS", block),
                                       Section("OBJECTS", objects), Section("ENTITIES", kLine), End()}))),
              0);
    // The unknown version text gives -1, the same number as a file with no header, yet blocks,
    // objects and entities are all kept.
    EXPECT_EQ(drawing.DxfVersion(), -1);
    EXPECT_EQ(drawing.BlockList().GetCount(), 1u);
    EXPECT_EQ(drawing.ObjectList().GetCount(), 1u);
    EXPECT_EQ(drawing.EntityRecords().GetCount(), 1u);
}

// Current programs write versions after AC1021 with the same structure for every kept kind.
struct NewVersion {
    // Goes into the header; the drawing must turn it into the other two fields, for example
    // "AC1024" into 8 and "2010".
    const char* acadVersion;
    int number;
    const char* text;
};

// Adds no state of its own; it only carries the parameter, so the test below runs once for each
// version listed in the instantiation.
class ReaderNewVersion : public testing::TestWithParam<NewVersion> {};

TEST_P(ReaderNewVersion, IsReadWithSubclassRulesAndKeepsEverySection) {
    Pairs tables = {{0, "TABLE"},
                    {2, "LAYER"},
                    {5, "2"},
                    {100, "AcDbSymbolTable"},
                    {70, "1"},
                    {0, "LAYER"},
                    {5, "10"},
                    {100, "AcDbSymbolTableRecord"},
                    {100, "AcDbLayerTableRecord"},
                    {2, "0"},
                    {70, "0"},
                    {62, "7"},
                    {6, "CONTINUOUS"},
                    {0, "ENDTAB"}};
    Pairs block = {{0, "BLOCK"},
                   {5, "20"},
                   {100, "AcDbEntity"},
                   {8, "0"},
                   {100, "AcDbBlockBegin"},
                   {2, "B"},
                   {70, "0"},
                   {10, "0"},
                   {20, "0"},
                   {30, "0"},
                   {3, "B"},
                   {1, ""},
                   {0, "ENDBLK"},
                   {5, "21"},
                   {100, "AcDbEntity"},
                   {8, "0"},
                   {100, "AcDbBlockEnd"}};
    Pairs insert = {{0, "INSERT"}, {5, "30"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbBlockReference"},
                    {2, "B"},      {10, "5"}, {20, "6"},           {30, "0"}};
    CKwDxf drawing;
    ASSERT_EQ(Open(drawing, Text(Join({Header(GetParam().acadVersion), Section("TABLES", tables),
                                       Section("BLOCKS", block), Section("ENTITIES", insert), End()}))),
              0);
    EXPECT_EQ(drawing.DxfVersion(), GetParam().number);
    std::string version;
    drawing.GetVersion(version);
    EXPECT_EQ(version, GetParam().text);
    ASSERT_EQ(drawing.TableList().GetCount(), 1u);
    // One entry, because the ENDTAB record closes the table and does not count as a layer.
    EXPECT_EQ(drawing.TableList().GetHead()->entries.GetCount(), 1u);
    EXPECT_EQ(drawing.BlockList().GetCount(), 1u);
    ASSERT_EQ(drawing.EntityRecords().GetCount(), 1u);
    const auto& kind = Entities(drawing)[0]->m_kind;
    // The entity has two 100 groups. "AcDbEntity" belongs to the common part, so the kind record
    // must show the second one.
    EXPECT_EQ(kind.ValueOfCode(100), "AcDbBlockReference");
    EXPECT_EQ(kind.ValueOfCode(2), "B");
}

INSTANTIATE_TEST_SUITE_P(Versions, ReaderNewVersion,
                         testing::Values(NewVersion{"AC1024", 8, "2010"}, NewVersion{"AC1027", 9, "2013"},
                                         NewVersion{"AC1032", 10, "2018"}));

TEST(Reader, OpenStartsFromAClearedDrawing) {
    CKwDxf drawing;
    ASSERT_EQ(Open(drawing, Text(Join({Header("AC1015"), Section("ENTITIES", Join({kLine, kLine})), End()}))),
              0);
    EXPECT_EQ(drawing.EntityRecords().GetCount(), 2u);
    // The second file has no header and no entities, so anything left from the first would show as
    // a count of 2 or as version 5.
    ASSERT_EQ(Open(drawing, Text(Join({Section("ENTITIES", {}), End()}))), 0);
    EXPECT_EQ(drawing.EntityRecords().GetCount(), 0u);
    EXPECT_EQ(drawing.DxfVersion(), -1);
}

TEST(Reader, ArbitraryBytesNeverCrash) {
    std::string bytes;
    unsigned int state = 12345;
    for (int i = 0; i < 200000; ++i) {
        // A linear congruential generator with a fixed start, so each run tests the same bytes.
        // Unsigned overflow wraps by definition, and the shift by 16 skips the low bits, which
        // repeat after short periods.
        state = state * 1103515245u + 12345u;
        unsigned char c = static_cast<unsigned char>(state >> 16);
        // Turns multiples of 7 into line ends, 37 of the 256 byte values, and 10 is a line end
        // already. That gives lines of about six characters, so many pairs are tried. Zero is a
        // multiple of 7, so the text holds no null bytes.
        bytes.push_back(c % 7 == 0 ? '\n' : static_cast<char>(c));
    }
    // Seeded with the words readers react to.
    std::string seeded = Text(Join({Header("AC1015"),
                                    {{0, "SECTION"},
                                     {2, "ENTITIES"},
                                     {0, "SPLINE"},
                                     {72, "99999999"},
                                     {73, "-5"},
                                     {0, "LWPOLYLINE"},
                                     {90, "2147483647"}}})) +
                         bytes;
    // The same drawing is used for both opens, so a failed read must leave it fit for the next
    // one. The seeded text begins with valid pairs and returns 0 despite the noise, while its
    // counts are huge or negative and must not be relied on for sizes.
    CKwDxf drawing;
    EXPECT_EQ(Open(drawing, bytes), -1);
    EXPECT_EQ(Open(drawing, seeded), 0);
}

} // namespace
