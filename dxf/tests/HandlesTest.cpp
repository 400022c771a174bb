// Handles of created entities: above every handle the drawing holds and its $HANDSEED, and a save
// raises $HANDSEED above them while they are in the drawing.
#include "helpers/DxfText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

using dxf_text::Pairs;

namespace {

Pairs Drawing(const std::optional<std::string>& seed) {
    Pairs header = {{9, "$ACADVER"}, {1, "AC1018"}};
    if (seed)
        header.insert(header.end(), {{9, "$HANDSEED"}, {5, *seed}});
    return dxf_text::Join({dxf_text::Section("HEADER", header),
                           dxf_text::Section("ENTITIES", {{0, "LWPOLYLINE"},
                                                          {5, "1F0"},
                                                          {100, "AcDbEntity"},
                                                          {8, "0"},
                                                          {100, "AcDbPolyline"},
                                                          {90, "2"},
                                                          {70, "0"},
                                                          {10, "0"},
                                                          {20, "0"},
                                                          {10, "1"},
                                                          {20, "0"},
                                                          {0, "LINE"},
                                                          {5, "2A"},
                                                          {100, "AcDbEntity"},
                                                          {8, "0"},
                                                          {100, "AcDbLine"},
                                                          {10, "0"},
                                                          {20, "1"},
                                                          {11, "1"},
                                                          {21, "1"}}),
                           dxf_text::Section("OBJECTS", {{0, "DICTIONARY"}, {5, "C"}, {330, "0"}}),
                           dxf_text::End()});
}

// The saved drawing's pairs.
Pairs Saved(CKwDxf& drawing) {
    dxf_text::TempFile file("");
    EXPECT_EQ(drawing.Save(file.Path().c_str()), 0);
    std::ifstream in(file.Path(), std::ios::binary);
    Pairs pairs;
    std::string code, value;
    while (std::getline(in, code) && std::getline(in, value)) {
        while (!value.empty() && (value.back() == '\r' || value.back() == ' '))
            value.pop_back();
        pairs.push_back({std::stoi(code), value});
    }
    return pairs;
}

// The value of the pair after the first (code, text) pair, or "<none>".
std::string After(const Pairs& pairs, int code, const std::string& text) {
    for (std::size_t index = 0; index + 1 < pairs.size(); ++index)
        if (pairs[index].first == code && pairs[index].second == text)
            return pairs[index + 1].second;
    return "<none>";
}

TEST(Handles, CreatedEntitiesTakeHandlesAboveEveryOneOfTheDrawingAndItsSeed) {
    struct Case {
        std::optional<std::string> seed;
        const char* created;   // the handle of the LINE the explode makes
        const char* savedSeed; // $HANDSEED while it is in the drawing
    };
    const Case cases[] = {
        {"400", "400", "401"},           // the seed promises every handle from 400 on
        {"20", "1F1", "1F2"},            // a seed below the drawing's handles is raised above them
        {std::nullopt, "1F1", "<none>"}, // no seed is written where the drawing had none
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.seed.value_or("no seed"));
        CKwDxf drawing;
        ASSERT_EQ(dxf_text::Open(drawing, dxf_text::Text(Drawing(test.seed))), 0);
        const Pairs before = Saved(drawing);
        ASSERT_EQ(drawing.SetDataSelected(1), 0);
        ASSERT_EQ(drawing.ModifyExplode(0.01, 0.01, 1000, 0), 0);
        const Pairs after = Saved(drawing);
        // The pieces follow the LINE that stays: the first LINE after it is the one made.
        Pairs pieces;
        for (std::size_t index = 0; index + 1 < after.size(); ++index)
            if (after[index] == std::pair<int, std::string>{0, "LINE"} && after[index + 1].first == 5)
                pieces.push_back(after[index + 1]);
        ASSERT_EQ(pieces.size(), 2u);
        EXPECT_EQ(pieces[0].second, "2A");
        EXPECT_EQ(pieces[1].second, test.created);
        EXPECT_EQ(After(after, 9, "$HANDSEED"), test.savedSeed);
        // Without the made entity, the seed is the one read again, and the file the one before.
        ASSERT_EQ(drawing.ModifyDelete(3, false), 0);
        ASSERT_EQ(drawing.EntityCount(), 1u);
        EXPECT_EQ(After(Saved(drawing), 9, "$HANDSEED"), After(before, 9, "$HANDSEED"));
    }
}

} // namespace
