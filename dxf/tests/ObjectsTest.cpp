// OBJECTS: the kept kinds with their sub-records, the skipped kinds, and unknown ones.
#include "helpers/DxfText.h"

#include <gtest/gtest.h>

using namespace dxf_text;

namespace {

// Builds OBJECTS sections from group code and value pairs, opens them as text and checks how each
// object is split into a common part, `object`, and a list of sub-records, `kinds`. The constants
// are shared by the tests, so a changed value or group alters the counts and slots expected
// further down. Here the 330 inside the reactors braces comes before the owner's 330, so a reader
// that took the first 330 it met would report "1" as owner instead of "0".
const Pairs kDictionary = {
    {0, "DICTIONARY"},       {5, "C"},   {102, "{ACAD_REACTORS"}, {330, "1"}, {102, "}"},         {330, "0"},
    {100, "AcDbDictionary"}, {281, "1"}, {3, "ACAD_GROUP"},       {350, "D"}, {3, "ACAD_LAYOUT"}, {350, "1A"},
    {3, "ACAD_MLINESTYLE"},  {350, "17"}};
const Pairs kGroup = {{0, "GROUP"}, {5, "E"},  {330, "C"}, {100, "AcDbGroup"},
                      {300, ""},    {70, "1"}, {71, "1"}};
const Pairs kVariable = {{0, "DICTIONARYVAR"},         {5, "F"},   {330, "C"},
                         {100, "DictionaryVariables"}, {280, "0"}, {1, "2"}};

// The pointers are borrowed from the drawing, so they are valid only while it lives and keeps its
// objects.
std::vector<const kw::dxf::ObjectRecord*> Objects(const CKwDxf& drawing) {
    std::vector<const kw::dxf::ObjectRecord*> objects;
    for (const auto& object : drawing.ObjectList())
        objects.push_back(object.get());
    return objects;
}

TEST(Objects, DictionaryWithThreeEntries) {
    CKwDxf drawing;
    ASSERT_EQ(Open(drawing, Text(Join({Header("AC1015"), Section("OBJECTS", kDictionary), End()}))), 0);
    auto objects = Objects(drawing);
    // A fatal check, because the lines after it index into the list.
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]->object.Value(0), "DICTIONARY");
    EXPECT_EQ(objects[0]->object.Value(2), "0");
    // One record for the subclass data with code 281, then one for each pair of 3 and 350: 1 + 3 =
    // 4.
    ASSERT_EQ(objects[0]->kinds.size(), 4u);
    EXPECT_EQ(objects[0]->kinds[0].ValueOfCode(281), "1");
    EXPECT_EQ(objects[0]->kinds[3].Value(0), "ACAD_MLINESTYLE");
    EXPECT_EQ(objects[0]->kinds[3].Value(1), "17");
}

TEST(Objects, KindsWithoutTemplateAreKeptWholeAndDoNotDisturbTheNextObject) {
    Pairs unknown = {{0, "SOMETHINGNEW"}, {5, "99"}, {330, "C"}, {100, "AcDbNew"}, {90, "1"}};
    CKwDxf drawing;
    ASSERT_EQ(
        Open(drawing, Text(Join({Header("AC1015"),
                                 Section("OBJECTS", Join({kGroup, kVariable, unknown, kVariable})), End()}))),
        0);
    // A DICTIONARYVAR follows each kind without a template, so groups read past the end of either
    // one would spoil the variable after it.
    auto objects = Objects(drawing);
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_EQ(objects[0]->object.Value(0), "GROUP");
    EXPECT_EQ(objects[2]->object.Value(0), "SOMETHINGNEW");
    for (const auto* object : {objects[0], objects[2]}) {
        ASSERT_EQ(object->kinds.size(), 1u);
        // Compares addresses: the record must point at the shared kOther template itself, not at
        // an equal copy.
        EXPECT_EQ(object->kinds[0].Template(), &kw::dxf::kOther);
        EXPECT_NE(object->kinds[0].Layout(), nullptr);
    }
    for (const auto* object : {objects[1], objects[3]}) {
        EXPECT_EQ(object->object.Value(0), "DICTIONARYVAR");
        ASSERT_EQ(object->kinds.size(), 1u);
        EXPECT_EQ(object->kinds[0].ValueOfCode(1), "2");
    }
}

TEST(Objects, UnknownVersionKeepsItsObjects) {
    CKwDxf drawing;
    ASSERT_EQ(Open(drawing, Text(Join({Header("AC9999"), Section("OBJECTS", kDictionary), End()}))), 0);
    EXPECT_EQ(drawing.ObjectList().GetCount(), 1u);
}

TEST(Objects, LayoutKeepsPlotSettingsAndLayoutRecords) {
    // Codes 1 and 70 occur under both subclass markers and 330 in both the common part and the
    // second subclass, so a value filed under the wrong record shows up as "", "0" or "1A".
    Pairs layout = {{0, "LAYOUT"}, {5, "1E"},  {330, "1A"}, {100, "AcDbPlotSettings"},
                    {1, ""},       {40, "0"},  {70, "0"},   {100, "AcDbLayout"},
                    {1, "Model"},  {70, "1"},  {71, "0"},   {10, "0"},
                    {20, "0"},     {330, "1F"}};
    CKwDxf drawing;
    ASSERT_EQ(
        Open(drawing, Text(Join({Header("AC1015"), Section("OBJECTS", Join({layout, kVariable})), End()}))),
        0);
    auto objects = Objects(drawing);
    ASSERT_EQ(objects.size(), 2u);
    ASSERT_EQ(objects[0]->kinds.size(), 2u);
    EXPECT_EQ(objects[0]->kinds[0].Template(), &kw::dxf::kLayoutPlotSettings);
    EXPECT_EQ(objects[0]->kinds[0].ValueOfCode(100), "AcDbPlotSettings");
    EXPECT_EQ(objects[0]->kinds[1].ValueOfCode(1), "Model");
    EXPECT_EQ(objects[0]->kinds[1].ValueOfCode(330), "1F");
}

TEST(Objects, XRecordSlotsOfHandleCodesMatchNothing) {
    const kw::dxf::GroupTemplate& xrecord = kw::dxf::kXRecord;
    ASSERT_EQ(xrecord.count, 369);
    EXPECT_EQ(xrecord.FindSlot(5), -1);
    EXPECT_EQ(xrecord.FindSlot(105), -1);
    // With 369 slots the last index is 368, so code 367 takes the final slot.
    EXPECT_EQ(xrecord.FindSlot(367), 368);
    EXPECT_EQ(kw::dxf::kMaterial.count, 183);
}

} // namespace
