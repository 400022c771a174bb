// The colour each entity is drawn in: its own, its layer's from the LAYER table, or the colour of the
// INSERT that places it; the stored colour and the query's answer stay as they were.
#include "helpers/DxfText.h"

#include <gtest/gtest.h>

using namespace dxf_text;

namespace {

// Puts red in the low byte, green in the second and blue in the third, so Packed(255, 128, 0) is
// 0x0080FF. The true colours in group 420 run the other way, with red in the high byte.
constexpr unsigned long Packed(int red, int green, int blue) {
    return static_cast<unsigned long>(red) | static_cast<unsigned long>(green) << 8 |
           static_cast<unsigned long>(blue) << 16;
}
constexpr unsigned long kRed = Packed(255, 0, 0), kGreen = Packed(0, 255, 0), kBlue = Packed(0, 0, 255),
                        kWhite = Packed(255, 255, 255), kYellow = Packed(255, 255, 0);

Pairs Layer(const std::string& name, const std::string& color, const std::string& trueColor = "") {
    Pairs layer = {
        {0, "LAYER"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbLayerTableRecord"}, {2, name}, {70, "0"},
        {62, color}};
    // Without a true colour the group is left out entirely, not written blank, so the layer falls
    // back on its number in group 62.
    if (!trueColor.empty())
        layer.push_back({420, trueColor});
    layer.push_back({6, "CONTINUOUS"});
    return layer;
}

// Leaving out the colour writes no group 62. That differs in the file from an explicit 256, though
// both mean ByLayer, and the cases below cover the two forms.
Pairs Line(const std::string& layer, const std::string& color = "", const std::string& trueColor = "") {
    Pairs line = {{0, "LINE"}, {100, "AcDbEntity"}, {8, layer}};
    if (!color.empty())
        line.push_back({62, color});
    if (!trueColor.empty())
        line.push_back({420, trueColor});
    line.insert(line.end(),
                {{100, "AcDbLine"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "1"}, {21, "0"}, {31, "0"}});
    return line;
}

// Wraps the entities in a drawing with four layers. The minus sign on Off marks the layer as off
// while its colour stays number 5, blue. Warm has number 1 as well as 16744448, which is 0xFF8000:
// red 255, green 128, blue 0.
std::string ColourDrawing(const Pairs& entities) {
    Pairs layers = Join({{{0, "TABLE"}, {2, "LAYER"}, {70, "4"}},
                         Layer("0", "7"),
                         Layer("Green", "3"),
                         Layer("Off", "-5"),
                         Layer("Warm", "1", "16744448"),
                         {{0, "ENDTAB"}}});
    return Text(Join({Header("AC1018"), Section("TABLES", layers), Section("ENTITIES", entities), End()}));
}

TEST(DisplayColor, TopLevelEntitiesTakeTheirOwnOrTheirLayersColour) {
    struct Case {
        const char* what;
        Pairs line;
        unsigned long shown;
        unsigned long queried; // GetDataLineParams, unchanged
    };
    // The shown and queried colours part wherever the layer decides: the query answers white for
    // ByLayer, while the display colour looks the layer up. With an own true colour, 1122867 is
    // 0x112233 and is shown, while the query still answers from number 1, red.
    const Case cases[] = {
        {"own colour", Line("Green", "2"), kYellow, kYellow},
        {"ByLayer", Line("Green", "256"), kGreen, kWhite},
        {"no colour is ByLayer", Line("Green"), kGreen, kWhite},
        {"layer names without regard to case", Line("GREEN"), kGreen, kWhite},
        {"layer that is off", Line("Off"), kBlue, kWhite},
        {"layer with a true colour", Line("Warm", "256"), Packed(255, 128, 0), kWhite},
        {"layer missing from the table", Line("Nowhere"), kWhite, kWhite},
        {"own true colour over its number", Line("Green", "1", "1122867"), Packed(0x11, 0x22, 0x33), kRed},
        {"ByBlock at the top level", Line("Green", "0"), kWhite, kWhite},
        {"a number outside the palette", Line("Green", "300"), kWhite, kWhite},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        CKwDxf drawing;
        ASSERT_EQ(Open(drawing, ColourDrawing(test.line)), 0);
        drawing.SetDataHeadPosition();
        ASSERT_TRUE(drawing.IsDataAvailable());
        // The head position does not yet make an entity current; this step does, and the colour
        // calls below refer to the current entity.
        drawing.SetDataNextPosition();
        EXPECT_EQ(drawing.GetDataDisplayColor(), test.shown);
        CKwDxf::DrawParams params;
        ASSERT_EQ(drawing.GetDataDrawParams(params), 0);
        // The draw parameters carry the colour too, and it must be the resolved one and not the
        // query's.
        EXPECT_EQ(params.color, test.shown);
        unsigned int first = 0, second = 0;
        unsigned long queried = 0;
        drawing.GetDataLineParams(first, second, queried, nullptr);
        EXPECT_EQ(queried, test.queried);
    }
}

TEST(DisplayColor, BlockMembersTakeWhatTheInsertHandsDown) {
    // Members: ByBlock, ByLayer on layer 0, ByLayer on layer Off, and an INSERT (ByBlock, on layer 0)
    // of a block with a ByBlock member and a ByLayer member on layer 0.
    Pairs inner = {{0, "BLOCK"}, {8, "0"},  {2, "INNER"}, {70, "0"},
                   {10, "0"},    {20, "0"}, {30, "0"},    {3, "INNER"}};
    // INNER gets one ByBlock line and one ByLayer line on layer 0, the two kinds of member whose
    // colour depends on the placing INSERT.
    inner = Join({inner, Line("0", "0"), Line("0"), {{0, "ENDBLK"}, {8, "0"}}});
    Pairs outer = {{0, "BLOCK"}, {8, "0"},  {2, "OUTER"}, {70, "0"},
                   {10, "0"},    {20, "0"}, {30, "0"},    {3, "OUTER"}};
    outer = Join({outer,
                  Line("0", "0"),
                  Line("0"),
                  Line("Off"),
                  {{0, "INSERT"}, {8, "0"}, {62, "0"}, {2, "INNER"}, {10, "0"}, {20, "0"}, {30, "0"}},
                  {{0, "ENDBLK"}, {8, "0"}}});
    // The INSERT's own colour is red and its layer is green. Because the two differ, the result
    // shows which of them a member took.
    Pairs insert = {{0, "INSERT"}, {8, "Green"}, {62, "1"}, {2, "OUTER"}, {10, "0"}, {20, "0"}, {30, "0"}};
    Pairs layers = Join({{{0, "TABLE"}, {2, "LAYER"}, {70, "3"}},
                         Layer("0", "7"),
                         Layer("Green", "3"),
                         Layer("Off", "-5"),
                         {{0, "ENDTAB"}}});
    CKwDxf drawing;
    ASSERT_EQ(Open(drawing,
                   Text(Join({Header("AC1018"), Section("TABLES", layers),
                              Section("BLOCKS", Join({inner, outer})), Section("ENTITIES", insert), End()}))),
              0);
    drawing.SetDataHeadPosition();
    drawing.SetDataNextPosition();
    const CKwDxf::PlacingColors placing = drawing.GetDataPlacingColors();
    EXPECT_EQ(placing.byBlock, kRed);
    EXPECT_EQ(placing.layerZero, kGreen);
    ASSERT_EQ(drawing.SetBlocksName("OUTER"), 1);
    drawing.SetBlocksDataHeadPosition();
    std::vector<unsigned long> shown;
    CKwDxf::PlacingColors nested;
    while (drawing.IsBlocksDataAvailable()) {
        drawing.SetBlocksDataNextPosition();
        shown.push_back(drawing.GetBlocksDataDisplayColor(placing));
        // Overwritten at each step, so after the loop it holds the value for the last member, the
        // nested INSERT.
        nested = drawing.GetBlocksDataPlacingColors(placing);
    }
    drawing.ReleaseBlocksName("OUTER");
    // In member order: ByBlock takes the INSERT's red, ByLayer on layer 0 takes the INSERT's
    // layer, green, and ByLayer on Off keeps its own layer's blue whatever the INSERT says. The
    // nested INSERT is itself ByBlock and so red.
    EXPECT_EQ(shown, (std::vector<unsigned long>{kRed, kGreen, kBlue, kRed}));
    // The nested INSERT is ByBlock on layer 0: its members take the outer INSERT's colour and layer.
    EXPECT_EQ(nested.byBlock, kRed);
    EXPECT_EQ(nested.layerZero, kGreen);
    // Drawn on its own, a block shows ByBlock in the default colour and layer 0 in layer 0's.
    ASSERT_EQ(drawing.SetBlocksName("INNER"), 1);
    drawing.SetBlocksDataHeadPosition();
    shown.clear();
    while (drawing.IsBlocksDataAvailable()) {
        drawing.SetBlocksDataNextPosition();
        // Default placing colours stand for no INSERT at all. The ByBlock line gets the default
        // white, and the line on layer 0 gets that layer's number 7, also white.
        shown.push_back(drawing.GetBlocksDataDisplayColor(CKwDxf::PlacingColors{}));
    }
    drawing.ReleaseBlocksName("INNER");
    EXPECT_EQ(shown, (std::vector<unsigned long>{kWhite, kWhite}));
}

} // namespace
