// TABLES with their version-dependent entry kinds, and BLOCKS with their entities.
#include "helpers/DxfText.h"

#include <gtest/gtest.h>

using namespace dxf_text;

namespace {

// Builds a table with a single entry, whose kind name is the table's own name. The caller's groups
// follow the entry's handle and general marker, so they begin with the marker of the specific
// record. The count in group 70 is fixed at 1, and the handles are the same in each table built
// here.
Pairs Table(const std::string& name, const Pairs& entryGroups) {
    Pairs pairs = {{0, "TABLE"}, {2, name}, {5, "2"}, {100, "AcDbSymbolTable"}, {70, "1"}};
    pairs.push_back({0, name});
    pairs.push_back({5, "10"});
    pairs.push_back({100, "AcDbSymbolTableRecord"});
    pairs.insert(pairs.end(), entryGroups.begin(), entryGroups.end());
    pairs.push_back({0, "ENDTAB"});
    return pairs;
}

// These are the groups of a LAYER table, not the template kw::dxf::kLayer that the tests compare
// against.
const Pairs kLayer =
    Table("LAYER", {{100, "AcDbLayerTableRecord"}, {2, "Cut"}, {70, "0"}, {62, "1"}, {6, "CONTINUOUS"}});
const Pairs kLType = Table("LTYPE", {{100, "AcDbLinetypeTableRecord"},
                                     {2, "CONTINUOUS"},
                                     {70, "0"},
                                     {3, "Solid line"},
                                     {72, "65"},
                                     {73, "0"},
                                     {40, "0.0"}});
const Pairs kStyle =
    Table("STYLE", {{100, "AcDbTextStyleTableRecord"}, {2, "Standard"}, {70, "0"}, {40, "0.0"}, {41, "1.0"}});

TEST(Tables, ThreeTablesWithTheirEntriesInFileOrder) {
    CKwDxf drawing;
    ASSERT_EQ(Open(drawing,
                   Text(Join({Header("AC1015"), Section("TABLES", Join({kLayer, kLType, kStyle})), End()}))),
              0);
    // The counts are checked with ASSERT because the GetHead calls below need lists that hold
    // something.
    ASSERT_EQ(drawing.TableList().GetCount(), 3u);
    std::vector<std::string> names;
    for (const auto& table : drawing.TableList()) {
        names.emplace_back(table->table.Value(2));
        ASSERT_EQ(table->entries.GetCount(), 1u);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"LAYER", "LTYPE", "STYLE"}));
    const auto* layer = drawing.TableList().GetHead()->entries.GetHead();
    // Value takes a slot number and ValueOfCode a group code. The entry has no group of code 1:
    // slot 1 holds the text of its code 0 group.
    EXPECT_EQ(layer->entry.Value(1), "LAYER");
    // Templates are told apart by address, so the entry must point at this very object and not at
    // an equal one.
    EXPECT_EQ(layer->kind.Template(), &kw::dxf::kLayer);
    EXPECT_EQ(layer->kind.ValueOfCode(2), "Cut");
    EXPECT_EQ(layer->kind.ValueOfCode(62), "1");
}

TEST(Tables, EntryKindFollowsTheVersion) {
    // The same groups are read under three version headers, so the header alone decides the
    // template: AC1015 gives kVPort5, while AC1018 and AC1032 both give kVPort6.
    Pairs vport = Table("VPORT", {{100, "AcDbViewportTableRecord"}, {2, "*ACTIVE"}, {70, "0"}});
    for (auto [version, kind] :
         {std::pair{"AC1015", &kw::dxf::kVPort5}, std::pair{"AC1018", &kw::dxf::kVPort6},
          std::pair{"AC1032", &kw::dxf::kVPort6}}) {
        CKwDxf drawing;
        ASSERT_EQ(Open(drawing, Text(Join({Header(version), Section("TABLES", vport), End()}))), 0);
        ASSERT_EQ(drawing.TableList().GetCount(), 1u) << version;
        EXPECT_EQ(drawing.TableList().GetHead()->entries.GetHead()->kind.Template(), kind) << version;
    }
}

// Drawings before version 5 keep their tables like later ones (their entries without subclass
// markers), and a table kind without a template keeps its entries whole.
TEST(Tables, FileBelowVersion5KeepsItsTablesBlocksAndEntities) {
    // Neither the table nor its entry has a handle or a subclass marker, unlike those made by
    // Table.
    Pairs layers = {{0, "TABLE"}, {2, "LAYER"}, {70, "1"},     {0, "LAYER"}, {2, "WALLS"},
                    {70, "0"},    {62, "3"},    {6, "DASHED"}, {0, "ENDTAB"}};
    Pairs other = {{0, "TABLE"}, {2, "NEWTABLE"}, {70, "1"},    {0, "NEWTABLE"},
                   {2, "X"},     {40, "1.5"},     {0, "ENDTAB"}};
    Pairs block = {{0, "BLOCK"}, {8, "0"}, {2, "B"}, {70, "0"}, {10, "0"}, {20, "0"}, {0, "ENDBLK"}};
    Pairs line = {{0, "LINE"}, {8, "0"}, {10, "1"}, {20, "2"}, {11, "3"}, {21, "4"}};
    CKwDxf drawing;
    ASSERT_EQ(Open(drawing, Text(Join({Header("AC1009"), Section("TABLES", Join({layers, other})),
                                       Section("BLOCKS", block), Section("ENTITIES", line), End()}))),
              0);
    EXPECT_EQ(drawing.DxfVersion(), 2);
    ASSERT_EQ(drawing.TableList().GetCount(), 2u);
    // The layer ends up with the same template and slots as one with handle and markers: slot 1 is
    // still the kind name although group 5 is absent.
    const auto& layer = *drawing.TableList().GetHead()->entries.GetHead();
    EXPECT_EQ(layer.entry.Value(1), "LAYER");
    EXPECT_EQ(layer.kind.Template(), &kw::dxf::kLayer);
    EXPECT_EQ(layer.kind.ValueOfCode(2), "WALLS");
    EXPECT_EQ(layer.kind.ValueOfCode(62), "3");
    // No template is named for NEWTABLE, so its entry falls back to the general kOther instead of
    // being dropped.
    const auto& entry = *drawing.TableList().GetTail()->entries.GetHead();
    EXPECT_EQ(entry.kind.Template(), &kw::dxf::kOther);
    EXPECT_EQ(drawing.BlockList().GetCount(), 1u);
    EXPECT_EQ(drawing.EntityRecords().GetCount(), 1u);
}

TEST(Tables, EmptyTableIsKept) {
    // ENDTAB follows the table's own groups at once. The layer table after it shows that reading
    // goes on at the right place and that the empty one is not merged with it.
    Pairs empty = {{0, "TABLE"}, {2, "UCS"}, {5, "7"}, {100, "AcDbSymbolTable"}, {70, "0"}, {0, "ENDTAB"}};
    CKwDxf drawing;
    ASSERT_EQ(Open(drawing, Text(Join({Header("AC1015"), Section("TABLES", Join({empty, kLayer})), End()}))),
              0);
    ASSERT_EQ(drawing.TableList().GetCount(), 2u);
    EXPECT_EQ(drawing.TableList().GetHead()->entries.GetCount(), 0u);
}

// Keep the order of these pairs: the numbering test renames a copy through index 5, which is the
// name in group 2.
const Pairs kBlockBegin = {{0, "BLOCK"}, {5, "20"}, {100, "AcDbEntity"}, {8, "0"},  {100, "AcDbBlockBegin"},
                           {2, "B"},     {70, "0"}, {10, "0"},           {20, "0"}, {30, "0"},
                           {3, "B"},     {1, ""}};
const Pairs kBlockEnd = {{0, "ENDBLK"}, {5, "21"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbBlockEnd"}};
const Pairs kLine = {{0, "LINE"}, {5, "22"}, {100, "AcDbEntity"}, {8, "0"},  {100, "AcDbLine"}, {10, "1"},
                     {20, "2"},   {30, "0"}, {11, "3"},           {21, "4"}, {31, "0"}};

TEST(Blocks, EmptyBlockHasNoEntities) {
    CKwDxf drawing;
    ASSERT_EQ(Open(drawing,
                   Text(Join({Header("AC1015"), Section("BLOCKS", Join({kBlockBegin, kBlockEnd})), End()}))),
              0);
    ASSERT_EQ(drawing.BlockList().GetCount(), 1u);
    const auto* block = drawing.BlockList().GetHead();
    EXPECT_EQ(block->Name(), "B");
    EXPECT_EQ(block->entities.GetCount(), 0u);
    // ENDBLK is kept as the block's own end record and not as an entity. Its handle 21 tells it
    // from the 20 of BLOCK.
    EXPECT_EQ(block->endBlock.Value(0), "ENDBLK");
    EXPECT_EQ(block->endBlock.ValueOfCode(5), "21");
}

TEST(Blocks, BodyEntitiesAreNumberedFromOneInEveryBlock) {
    Pairs second = kBlockBegin;
    // Only the name in group 2 becomes C. Group 3 of the copy still says B.
    second[5].second = "C";
    CKwDxf drawing;
    ASSERT_EQ(Open(drawing, Text(Join({Header("AC1015"),
                                       Section("BLOCKS", Join({kBlockBegin, kLine, kLine, kBlockEnd, second,
                                                               kLine, kBlockEnd})),
                                       Section("ENTITIES", kLine), End()}))),
              0);
    ASSERT_EQ(drawing.BlockList().GetCount(), 2u);
    const auto& first = drawing.BlockList().GetHead()->entities;
    ASSERT_EQ(first.GetCount(), 2u);
    // The ids count from 1 within each block, so an id alone does not identify an entity across
    // the drawing.
    EXPECT_EQ(first.GetHead()->m_id, 1u);
    EXPECT_EQ(first.GetTail()->m_id, 2u);
    EXPECT_EQ(drawing.BlockList().GetTail()->entities.GetHead()->m_id, 1u);
    // Entities in blocks and in the ENTITIES section count together: 2 in B, 1 in C and 1 outside
    // make 4. The BLOCK and ENDBLK records are not counted.
    EXPECT_EQ(drawing.GetDataCount(), 4);
}

TEST(Blocks, TwoBlocksOfOneNameAreBothKept) {
    CKwDxf drawing;
    ASSERT_EQ(
        Open(drawing,
             Text(Join({Header("AC1015"),
                        Section("BLOCKS", Join({kBlockBegin, kBlockEnd, kBlockBegin, kLine, kBlockEnd})),
                        End()}))),
        0);
    ASSERT_EQ(drawing.BlockList().GetCount(), 2u);
    // Only the second block has a LINE, so a count of 1 at the tail shows that it was neither
    // merged into the first nor discarded in its favour.
    EXPECT_EQ(drawing.BlockList().GetTail()->entities.GetCount(), 1u);
}

TEST(Blocks, WithoutSubclassMarkersTheNextBlockKeepsItsName) {
    // ENDBLK without groups of its own ends at the next BLOCK, which must not be read past.
    Pairs blocks = {{0, "BLOCK"}, {8, "0"},      {2, "A"},     {70, "0"},    {10, "0"}, {20, "0"},
                    {30, "0"},    {0, "LINE"},   {8, "0"},     {10, "0"},    {20, "0"}, {11, "1"},
                    {21, "1"},    {0, "ENDBLK"}, {0, "BLOCK"}, {8, "L"},     {2, "B"},  {70, "0"},
                    {10, "0"},    {20, "0"},     {30, "0"},    {0, "ENDBLK"}};
    CKwDxf drawing;
    ASSERT_EQ(Open(drawing, Text(Join({Header("AC1009"), Section("BLOCKS", blocks), End()}))), 0);
    ASSERT_EQ(drawing.BlockList().GetCount(), 2u);
    const auto* second = drawing.BlockList().GetTail();
    // If the first ENDBLK took the groups after it for its own, the second block would lose its
    // start. Layer L occurs only there, so finding it proves that these groups went to block B and
    // not to the end record before it.
    EXPECT_EQ(second->block.Value(0), "BLOCK");
    EXPECT_EQ(second->block.ValueOfCode(8), "L");
    EXPECT_EQ(second->Name(), "B");
    EXPECT_EQ(drawing.BlockList().GetHead()->entities.GetCount(), 1u);
}

TEST(Blocks, BlockWithoutEndKeepsItsEntities) {
    CKwDxf drawing;
    // No ENDBLK follows the LINE, so the block has to be closed where its section ends. Both the
    // block and the entity read so far must be kept, and Open still reports success with 0.
    ASSERT_EQ(
        Open(drawing, Text(Join({Header("AC1015"), Section("BLOCKS", Join({kBlockBegin, kLine})), End()}))),
        0);
    ASSERT_EQ(drawing.BlockList().GetCount(), 1u);
    EXPECT_EQ(drawing.BlockList().GetHead()->entities.GetCount(), 1u);
}

} // namespace
