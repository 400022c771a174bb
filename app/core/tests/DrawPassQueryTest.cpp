// The drawing pass's queries of a drawing answer what the general queries answer, for every entity of
// corpus drawings of every entity type the pass draws.
#include "KwDxf.h"
#include "kw/EntityValues.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Walks a corpus drawing entity by entity and reads each one twice, through the general queries
// and through the drawing pass's, then compares the two answers. Parameters are compared first,
// for block references too; values follow, read into two sets of arrays of equal size. Both
// readings concern the entity the cursor stands on, so the cursor must not move between them.
class DrawPassQueryTest : public ::testing::TestWithParam<const char*> {};

TEST_P(DrawPassQueryTest, DrawingPassQueriesAnswerWhatTheGeneralQueriesAnswer) {
    const auto path = std::filesystem::path(KW_CORPUS_DIR) / "dxf" / GetParam();
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "corpus missing";
    CKwDxf drawing;
    ASSERT_EQ(drawing.Open(path.string().c_str()), 0);
    int compared = 0;
    drawing.SetDataHeadPosition();
    while (drawing.IsDataAvailable()) {
        drawing.SetDataNextPosition();
        char layer[260] = {};
        unsigned type = 0, count = 0, first = 0, second = 0;
        unsigned long id = 0, colour = 0;
        bool selected = false;
        char text[260] = {};
        drawing.GetDataParams(layer[0], type, id, count, selected);
        drawing.GetDataLineParams(first, second, colour, text);
        CKwDxf::DrawParams params;
        ASSERT_EQ(drawing.GetDataDrawParams(params), 0);
        EXPECT_EQ(params.type, type);
        EXPECT_EQ(params.count, count);
        EXPECT_EQ(params.id, id);
        // The pass draws in the display colour (the layer's for ByLayer), not the stored number's.
        EXPECT_EQ(params.color, drawing.GetDataDisplayColor());
        EXPECT_EQ(params.selected, selected);
        if (type == kw::kTypeInsert)
            continue;

        // Both sets start at -1, so a slot neither query writes compares equal, while one written
        // by a single query shows up unless it was given -1. The extra element keeps the pointers
        // usable when count is 0.
        std::vector<std::vector<double>> general(13, std::vector<double>(count + 1, -1.0));
        std::vector<std::vector<double>> pass(13, std::vector<double>(count + 1, -1.0));
        std::vector<std::array<char, 260>> texts(count + 1);
        std::vector<char*> textPointers;
        for (auto& buffer : texts)
            textPointers.push_back(buffer.data());
        // The loops below index these by kValueArrays, which must therefore not exceed 13.
        double* a[13];
        double* b[13];
        for (int i = 0; i < 13; ++i) {
            a[i] = general[i].data();
            b[i] = pass[i].data();
        }
        unsigned colourNumber = 0;
        drawing.GetDataValue(type, &colourNumber, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9],
                             a[10], a[11], a[12], textPointers.data());
        drawing.GetDataDrawValues(type, count, b);
        // Splines are compared over whole arrays, count + 1 slots each, so a stray write past the
        // filled rows fails too.
        if (type == kw::kTypeSpline) {
            for (int i = 0; i < kw::kValueArrays; ++i)
                EXPECT_EQ(pass[i], general[i]) << "entity " << id << " array " << i;
        } else if (count > 0) {
            // For other types the comparison stops at each array's filled length; differences
            // beyond it go unreported.
            const kw::ValueLengths filled = kw::FilledLengths(type, count);
            for (int i = 0; i < kw::kValueArrays; ++i)
                for (unsigned k = 0; k < filled.of[static_cast<std::size_t>(i)]; ++k)
                    EXPECT_EQ(pass[i][k], general[i][k]) << "entity " << id << " array " << i << " row " << k;
        }
        ++compared;
    }
    // Block references never reach the counter, so a drawing that is empty or holds nothing else
    // fails here instead of passing with no values compared.
    EXPECT_GT(compared, 0);
}

// Lines, arcs, circles and polylines; splines and ellipses; points, rays and block references.
INSTANTIATE_TEST_SUITE_P(Corpus, DrawPassQueryTest,
                         ::testing::Values("dxf2gcode/Teile.dxf", "dxf2gcode/Inkscape_kreis_splines.dxf",
                                           "netdxf/sample_2004.dxf", "ezdxf/POLI-ALL210_12.DXF"));

} // namespace
