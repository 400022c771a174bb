// The offset over the public corpus: every drawing's polylines, lines, arcs, circles, ellipses and
// splines offset to both sides; the offsets end, the sources stay, and every created value is finite.
#include "EditTestDrawing.h"

#include "kwtest/CorpusFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace {

using namespace dxf_text;
using namespace edit_test;

bool Offsettable(unsigned int type) {
    return type == 1 || type == 2 || type == 3 || type == 5 || type == 6 || type == 8;
}

TEST(OffsetCorpus, EveryDrawingOffsetsToBothSides) {
    const auto files = kwtest::CorpusDrawings();
    if (files.empty())
        GTEST_SKIP() << "corpus not found";
    std::size_t created = 0;
    for (const auto& file : files) {
        for (double side : {1.0, -1.0}) {
            SCOPED_TRACE(file.string());
            EditDrawing drawing;
            if (drawing.Open(file.string().c_str()) != 0)
                continue;
            const std::size_t sources = drawing.m_listEntities.GetCount();
            double pickX = 0.0;
            double pickY = 0.0;
            bool picked = false;
            for (auto& entity : drawing.m_listEntities) {
                const Values values = drawing.Query(entity.get());
                entity->m_selected = Offsettable(values.type);
                if (entity->m_selected && !picked && values.count > 0) {
                    pickX = values.a[0][0] + side * 0.37;
                    pickY = values.a[1][0] - side * 0.21;
                    picked = true;
                }
            }
            if (!picked)
                continue;
            EXPECT_EQ(drawing.ModifyOffset(0.5, pickX, pickY, 0, 0, 0, nullptr, 0), 0);
            auto all = drawing.QueryAll(drawing.m_listEntities);
            ASSERT_GE(all.size(), sources);
            for (std::size_t i = sources; i < all.size(); ++i) {
                ++created;
                for (unsigned int k = 0; k < std::max(all[i].count, 1u); ++k)
                    for (int array = 0; array < 2; ++array)
                        EXPECT_TRUE(std::isfinite(all[i].a[array][k])) << all[i].type;
            }
        }
    }
    EXPECT_GT(created, 100u);
}

} // namespace
