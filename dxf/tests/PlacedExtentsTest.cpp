// Where entities are answered, measured and boxed when they are not given in world coordinates: the
// members of block references (base point, scales, rotation, array cells) and entities of extrusion
// -Z (given in object coordinates mirrored in X). ezdxf decides the general case on the corpus
// (cli/tests/ezdxf_explode_placed_check.py); these show each part.
#include "EditTestDrawing.h"

#include <gtest/gtest.h>

#include <string>

using edit_test::EditDrawing;
using edit_test::Values;

namespace {

constexpr double kClose = 1e-9;

struct FitCase {
    const char* what;
    std::string text;
    double minX, minY, maxX, maxY;
};

const std::string kMinusZ = "210\n0\n220\n0\n230\n-1\n";

TEST(PlacedExtents, TheDrawingFitHoldsEntitiesWhereTheyAreDrawn) {
    const std::string bar = dxf_text::BlockAt("B", 1, 0, dxf_text::Line(1, 0, 2, 0));
    const FitCase cases[] = {
        {"a circle of extrusion -Z",
         dxf_text::EntitiesSection("  0\nCIRCLE\n  8\n0\n 10\n10\n 20\n5\n 30\n0\n 40\n1\n" + kMinusZ), -11,
         4, -9, 6},
        {"a reference scaled and turned about its base point",
         dxf_text::BlocksAndEntities(bar, dxf_text::Insert("B", 10, 10, " 41\n2\n 42\n2\n 50\n90\n")), 10, 10,
         10, 12},
        {"every cell of an array reference",
         dxf_text::BlocksAndEntities(bar, dxf_text::Insert("B", 0, 0, " 70\n3\n 44\n5\n 71\n2\n 45\n-4\n")),
         0, -4, 11, 0},
        {"a reference of extrusion -Z",
         dxf_text::BlocksAndEntities(bar, dxf_text::Insert("B", 10, 5, kMinusZ)), -11, 5, -10, 5},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.what);
        EditDrawing drawing;
        ASSERT_EQ(drawing.OpenText(c.text), 0);
        double fit[6] = {};
        ASSERT_EQ(drawing.GetDrawFit(fit[0], fit[1], fit[2], fit[3], fit[4], fit[5]), 0);
        EXPECT_NEAR(fit[0], c.minX, kClose);
        EXPECT_NEAR(fit[1], c.minY, kClose);
        EXPECT_NEAR(fit[3], c.maxX, kClose);
        EXPECT_NEAR(fit[4], c.maxY, kClose);
    }
}

TEST(PlacedExtents, ValuesOfExtrudedEntitiesAreAnsweredInTheWorld) {
    EditDrawing drawing;
    ASSERT_EQ(drawing.OpenText(dxf_text::EntitiesSection(
                  "  0\nARC\n  8\n0\n 10\n10\n 20\n5\n 30\n0\n 40\n1\n 50\n0\n 51\n90\n" + kMinusZ +
                  // The extrusion after the vertices, where files give it.
                  dxf_text::LWPolyLine({{0, 0, 1}, {2, 0, 0}}, 0) + kMinusZ)),
              0);
    const std::vector<Values> entities = edit_test::QueryEntities(drawing);
    ASSERT_EQ(entities.size(), 2u);
    using A = kw::ArcValues;
    // The quarter from 0 to 90 degrees mirrored in X: from 90 to 180, counter-clockwise.
    EXPECT_NEAR(entities[0].a[A::kCentreX][0], -10, kClose);
    EXPECT_NEAR(entities[0].a[A::kCentreY][0], 5, kClose);
    EXPECT_NEAR(entities[0].a[A::kStartAngle][0], 90, kClose);
    EXPECT_NEAR(entities[0].a[A::kEndAngle][0], 180, kClose);
    using P = kw::PolylineValues;
    // Vertices mirrored, the bulge turning the other way.
    EXPECT_NEAR(entities[1].a[P::kX][1], -2, kClose);
    EXPECT_NEAR(entities[1].a[P::kBulge][0], -1, kClose);
}

} // namespace
