// ERASE takes with an entity what only it owned and every reference to it: what the saved file holds
// afterwards, record by record, and that the changes come back out for undo and go in again for redo.
#include "helpers/DxfText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using dxf_text::Pairs;

namespace {

// The records the erase leaves or changes, by their handle and what they name.
Pairs Group(const std::string& handle, const std::string& name, const std::vector<std::string>& members) {
    Pairs pairs = {{0, "GROUP"}, {5, handle}, {330, "C0"}, {100, "AcDbGroup"},
                   {300, name},  {70, "0"},   {71, "1"}};
    for (const std::string& member : members)
        pairs.push_back({340, member});
    return pairs;
}

Pairs GroupDictionary(const std::vector<std::string>& groups) {
    Pairs pairs = {{0, "DICTIONARY"}, {5, "C0"}, {330, "0"}, {100, "AcDbDictionary"}};
    for (const std::string& group : groups)
        pairs.insert(pairs.end(), {{3, "G" + group.substr(1)}, {350, group}});
    return pairs;
}

Pairs SortTable(const std::vector<std::string>& entities) {
    Pairs pairs = {{0, "SORTENTSTABLE"}, {5, "D1"}, {330, "1F"}, {100, "AcDbSortentsTable"}, {330, "1F"}};
    for (const std::string& entity : entities)
        pairs.insert(pairs.end(), {{331, entity}, {5, "E" + entity.substr(1)}});
    return pairs;
}

Pairs DataRecord(const std::vector<std::string>& pointers) {
    Pairs pairs = {{0, "XRECORD"}, {5, "D2"}, {330, "0"}, {100, "AcDbXrecord"}};
    for (const std::string& pointer : pointers)
        pairs.push_back({330, pointer});
    return pairs;
}

// The second LINE, A2, with a reactor naming the HATCH and the first LINE (reactors as given).
Pairs SecondLine(const std::vector<std::string>& reactors) {
    Pairs pairs = {{0, "LINE"}, {5, "A2"}, {102, "{ACAD_REACTORS"}};
    for (const std::string& reactor : reactors)
        pairs.push_back({330, reactor});
    Pairs rest = {{102, "}"}, {330, "1F"}, {100, "AcDbEntity"}, {8, "0"},  {100, "AcDbLine"}, {10, "1"},
                  {20, "0"},  {30, "0"},   {11, "1"},           {21, "1"}, {31, "0"}};
    pairs.insert(pairs.end(), rest.begin(), rest.end());
    return pairs;
}

// A HATCH with one boundary path whose sources are the given entities, counted in a field of three.
Pairs Hatch(const std::vector<std::string>& sources) {
    Pairs pairs = {{0, "HATCH"}, {5, "A3"},
                   {330, "1F"},  {100, "AcDbEntity"},
                   {8, "0"},     {100, "AcDbHatch"},
                   {2, "SOLID"}, {71, "1"},
                   {91, "1"},    {92, "1"},
                   {93, "2"},    {72, "1"},
                   {10, "0"},    {20, "0"},
                   {11, "1"},    {21, "0"},
                   {72, "1"},    {10, "1"},
                   {20, "0"},    {11, "1"},
                   {21, "1"},    {97, "  " + std::to_string(sources.size())}};
    for (const std::string& source : sources)
        pairs.push_back({330, source});
    pairs.push_back({75, "0"});
    return pairs;
}

// Entity 1 (handle A1) has an extension dictionary holding an XRECORD; everything else refers to it.
Pairs FirstLine() {
    return {{0, "LINE"},         {5, "A1"},  {102, "{ACAD_XDICTIONARY"},
            {360, "B1"},         {102, "}"}, {330, "1F"},
            {100, "AcDbEntity"}, {8, "0"},   {100, "AcDbLine"},
            {10, "0"},           {20, "0"},  {30, "0"},
            {11, "1"},           {21, "0"},  {31, "0"}};
}

Pairs ExtensionDictionary() {
    return {{0, "DICTIONARY"}, {5, "B1"}, {330, "A1"}, {100, "AcDbDictionary"}, {3, "DATA"}, {360, "B2"},
            {0, "XRECORD"},    {5, "B2"}, {330, "B1"}, {100, "AcDbXrecord"},    {1, "kept"}};
}

// The drawing with this first entity (the one all others refer to) and the blocks.
Pairs Drawing(const Pairs& first = FirstLine(), const Pairs& blocks = {}) {
    return dxf_text::Join(
        {dxf_text::Header("AC1018"), blocks.empty() ? Pairs() : dxf_text::Section("BLOCKS", blocks),
         dxf_text::Section("ENTITIES",
                           dxf_text::Join({first, SecondLine({"A3", "A1"}), Hatch({"A1", "A2"})})),
         dxf_text::Section("OBJECTS",
                           dxf_text::Join({GroupDictionary({"C1", "C2"}), ExtensionDictionary(),
                                           Group("C1", "both", {"A1", "A2"}), Group("C2", "only", {"A1"}),
                                           SortTable({"A1", "A2"}), DataRecord({"A2", "A1"})})),
         dxf_text::End()});
}

Pairs PairsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    Pairs pairs;
    std::string code, value;
    auto trimmed = [](std::string text) {
        while (!text.empty() && (text.back() == '\r' || text.back() == ' '))
            text.pop_back();
        return text;
    };
    while (std::getline(in, code) && std::getline(in, value))
        pairs.push_back({std::stoi(code), trimmed(value)});
    return pairs;
}

// The pairs of one section, without its SECTION and name pairs and its ENDSEC.
Pairs SectionOf(const Pairs& pairs, const std::string& name) {
    Pairs section;
    for (std::size_t index = 0; index + 1 < pairs.size(); ++index)
        if (pairs[index] == std::pair<int, std::string>{0, "SECTION"} &&
            pairs[index + 1] == std::pair<int, std::string>{2, name}) {
            for (std::size_t at = index + 2;
                 at < pairs.size() && pairs[at] != std::pair<int, std::string>{0, "ENDSEC"}; ++at)
                section.push_back(pairs[at]);
            break;
        }
    return section;
}

Pairs Saved(CKwDxf& drawing) {
    dxf_text::TempFile file("");
    EXPECT_EQ(drawing.Save(file.Path().c_str()), 0);
    return PairsOf(file.Path());
}

TEST(EraseReferences, TheErasedEntityTakesWhatItOwnedAndEveryReferenceToIt) {
    CKwDxf drawing;
    ASSERT_EQ(dxf_text::Open(drawing, dxf_text::Text(Drawing())), 0);
    const Pairs before = Saved(drawing);
    ASSERT_EQ(drawing.ModifyDelete(1, true), 0);
    const Pairs after = Saved(drawing);
    // The reactor goes from the other LINE; the hatch boundary loses the source and counts one less,
    // written in the count's own width.
    EXPECT_EQ(SectionOf(after, "ENTITIES"), dxf_text::Join({SecondLine({"A3"}), Hatch({"A2"})}));
    // The extension dictionary and its XRECORD go; the group with only the erased member goes, and
    // with it its entry in the group dictionary; the other group, the sort table (the pair with its
    // sort handle) lose it; a pointer in data becomes the null handle.
    EXPECT_EQ(SectionOf(after, "OBJECTS"),
              dxf_text::Join({GroupDictionary({"C1"}), Group("C1", "both", {"A2"}), SortTable({"A2"}),
                              DataRecord({"A2", "0"})}));

    // Undo puts back every record as it was, redo takes the same out again.
    kw::dxf::ReferenceChangesPtr changes = drawing.TakeReferenceChanges();
    ASSERT_TRUE(changes);
    ASSERT_EQ(drawing.ApplyReferenceChanges(*changes, false), 0);
    const Pairs undone = Saved(drawing);
    EXPECT_EQ(SectionOf(undone, "OBJECTS"), SectionOf(before, "OBJECTS"));
    EXPECT_EQ(SectionOf(undone, "ENTITIES"), dxf_text::Join({SecondLine({"A3", "A1"}), Hatch({"A1", "A2"})}));
    ASSERT_EQ(drawing.ApplyReferenceChanges(*changes, true), 0);
    EXPECT_EQ(Saved(drawing), after);
}

// EXPLODE removes its originals as ERASE removes entities: for each kind it takes apart, the same
// first entity (handle A1, its extension dictionary, named by groups, reactors, a hatch, a sort table
// and data) leaves the same records behind, and undo and redo of those changes give them back.
TEST(EraseReferences, ExplodeTakesWithItsOriginalsWhatTheyOwnedAndEveryReferenceToThem) {
    const Pairs owned = {{5, "A1"},   {102, "{ACAD_XDICTIONARY"}, {360, "B1"}, {102, "}"},
                         {330, "1F"}, {100, "AcDbEntity"},        {8, "0"}};
    struct Case {
        const char* kind;
        Pairs rest; // the groups after the common ones, sub-records included
    };
    const Case cases[] = {
        {"LWPOLYLINE",
         {{100, "AcDbPolyline"}, {90, "2"}, {70, "0"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "0"}}},
        {"POLYLINE", {{100, "AcDb2dPolyline"}, {66, "1"}, {10, "0"}, {20, "0"}, {30, "0"}, {70, "0"},
                      {0, "VERTEX"},           {5, "A5"}, {8, "0"},  {10, "0"}, {20, "0"}, {30, "0"},
                      {0, "VERTEX"},           {5, "A6"}, {8, "0"},  {10, "1"}, {20, "0"}, {30, "0"},
                      {0, "SEQEND"},           {5, "A7"}, {8, "0"}}},
        {"INSERT", {{100, "AcDbBlockReference"}, {2, "K"}, {10, "5"}, {20, "5"}, {30, "0"}}},
    };
    const Pairs block = {{0, "BLOCK"}, {8, "0"},  {2, "K"},    {70, "0"}, {10, "0"},     {20, "0"},
                         {30, "0"},    {3, "K"},  {0, "LINE"}, {8, "0"},  {10, "0"},     {20, "0"},
                         {30, "0"},    {11, "1"}, {21, "1"},   {31, "0"}, {0, "ENDBLK"}, {8, "0"}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.kind);
        Pairs first = {{0, test.kind}};
        first.insert(first.end(), owned.begin(), owned.end());
        first.insert(first.end(), test.rest.begin(), test.rest.end());
        CKwDxf drawing;
        ASSERT_EQ(dxf_text::Open(drawing, dxf_text::Text(Drawing(first, block))), 0);
        const Pairs before = Saved(drawing);
        ASSERT_EQ(drawing.SetDataSelected(1), 0);
        ASSERT_EQ(drawing.ModifyExplode(0.01, 0.01, 1000, 0), 0);
        const Pairs after = Saved(drawing);
        const Pairs entities = SectionOf(after, "ENTITIES");
        const Pairs kept = dxf_text::Join({SecondLine({"A3"}), Hatch({"A2"})});
        ASSERT_GT(entities.size(), kept.size()) << "the pieces follow the entities that stay";
        EXPECT_EQ(Pairs(entities.begin(), entities.begin() + static_cast<std::ptrdiff_t>(kept.size())), kept);
        EXPECT_EQ(SectionOf(after, "OBJECTS"),
                  dxf_text::Join({GroupDictionary({"C1"}), Group("C1", "both", {"A2"}), SortTable({"A2"}),
                                  DataRecord({"A2", "0"})}));
        kw::dxf::ReferenceChangesPtr changes = drawing.TakeReferenceChanges();
        ASSERT_TRUE(changes);
        ASSERT_EQ(drawing.ApplyReferenceChanges(*changes, false), 0);
        EXPECT_EQ(SectionOf(Saved(drawing), "OBJECTS"), SectionOf(before, "OBJECTS"));
        ASSERT_EQ(drawing.ApplyReferenceChanges(*changes, true), 0);
        EXPECT_EQ(Saved(drawing), after);
    }
}

TEST(EraseReferences, AnEntityNothingRefersToChangesNoOtherRecord) {
    CKwDxf drawing;
    ASSERT_EQ(dxf_text::Open(drawing, dxf_text::Text(Drawing())), 0);
    // The HATCH (entity 3): only the reactor of the second LINE names it.
    ASSERT_EQ(drawing.ModifyDelete(3, true), 0);
    EXPECT_TRUE(drawing.TakeReferenceChanges());
    CKwDxf plain;
    ASSERT_EQ(
        dxf_text::Open(
            plain, dxf_text::Text(dxf_text::Join(
                       {dxf_text::Header("AC1018"),
                        dxf_text::Section(
                            "ENTITIES",
                            {{0, "LINE"}, {5, "A1"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}}),
                        dxf_text::End()}))),
        0);
    ASSERT_EQ(plain.ModifyDelete(1, true), 0);
    EXPECT_FALSE(plain.TakeReferenceChanges());
}

} // namespace
