// The Property panel's categories and items for the shown entity.
#include "quadrel/SideBarProperties.h"
#include "TestDirectory.h"
#include "quadrel/DataService.h"
#include "quadrel/QuadrelDoc.h"
#include "quadrel/Services.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

using kwtest::FreshTestDirectory;
using kwtest::WriteFile;
using quadrel::CQuadrelDoc;
using quadrel::CSideBarPropertyModel;
using quadrel::EntityValues;
using quadrel::PropertyCategory;
using quadrel::PropertyKind;

// An arc from (10,0) around (0,0) with radius 10 to (0,10) on layer CUT with colour 1, then a line.
constexpr const char* kArcAndLine =
    "  0\nSECTION\n  2\nENTITIES\n"
    "  0\nARC\n  8\nCUT\n 62\n1\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 40\n10.0\n 50\n0.0\n 51\n90.0\n"
    "  0\nLINE\n  8\n0\n 10\n1.0\n 20\n2.0\n 30\n0.0\n 11\n4.0\n 21\n6.0\n 31\n0.0\n"
    "  0\nENDSEC\n  0\nEOF\n";

// Returns the first item with the caption, or nullptr. The pointer leads into the category's own
// items, so it must not outlive the category or a change to that vector.
const quadrel::PropertyItem* Find(const PropertyCategory& category, const std::string& caption) {
    for (const auto& item : category.items)
        if (item.caption == caption)
            return &item;
    return nullptr;
}

// Reduces the categories to their titles, so one comparison checks both which ones are there and
// their order.
std::vector<std::string> Titles(const std::vector<PropertyCategory>& categories) {
    std::vector<std::string> titles;
    for (const auto& category : categories)
        titles.push_back(category.title);
    return titles;
}

// Opens the arc and line drawing for each test. Entities are asked for by number in file order: 1
// is the arc, 2 the line. GoogleTest runs TearDown before it destroys the fixture, so the document
// is still alive when the services go and its destructor runs after them.
class SideBarProperties : public testing::Test {
protected:
    void SetUp() override {
        directory = FreshTestDirectory();
        quadrel::GetDataService()->InitDataPaths(directory.string() + "/");
        WriteFile(directory / "part.dxf", kArcAndLine);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a
        // document that did not open.
        ASSERT_TRUE(document.OnOpenDocument((directory / "part.dxf").string(), nullptr));
    }
    void TearDown() override { quadrel::DestroyServices(); }
    fs::path directory;
    CQuadrelDoc document;
};

TEST_F(SideBarProperties, AnArcShowsItsCentreRadiusAndAngles) {
    EntityValues values;
    ASSERT_TRUE(quadrel::ReadEntityValues(document, 1, values));
    EXPECT_EQ(values.type, 2u);
    EXPECT_EQ(values.layer, "CUT");
    CSideBarPropertyModel model;
    model.SetPropertyCommon(1, values.colorNumber, 1, 0, -5, -6, 0, 50, 60, values.layer);
    // The shown colour is handed over apart from the common values and before the categories are
    // built, since the Shown Color item is expected among them.
    model.SetDisplayColor(values.hasDisplayColor, values.displayColor);
    auto categories = model.ShowEntityProperties(values.type, values.colorNumber, values.a);
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    ASSERT_EQ(Titles(categories), (std::vector<std::string>{"Common", "Configuration", "View"}));

    EXPECT_EQ(Find(categories[0], "Color")->kind, PropertyKind::Number);
    EXPECT_EQ(Find(categories[0], "Color")->number, 1);
    EXPECT_EQ(Find(categories[0], "Layer")->text, "CUT");
    ASSERT_NE(Find(categories[0], "Shown Color"), nullptr);
    EXPECT_EQ(Find(categories[0], "Shown Color")->kind, PropertyKind::Colour);
    // Colour number 1 is red in DXF, and red sits in the low byte, hence 0x0000ff.
    EXPECT_EQ(Find(categories[0], "Shown Color")->number, 0x0000ff);

    const PropertyCategory& configuration = categories[1];
    EXPECT_EQ(Find(configuration, "Entity")->text, "Arc");
    std::vector<std::pair<std::string, double>> expected = {{"CX", 0}, {"CY", 0},      {"CZ", 0},
                                                            {"R", 10}, {"S Angle", 0}, {"E Angle", 90}};
    // The Entity item comes first and is not in the expected list, hence one item more here and
    // the shift by one in the loop: CX is items[1], E Angle is items[6].
    ASSERT_EQ(configuration.items.size(), expected.size() + 1);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(configuration.items[i + 1].caption, expected[i].first);
        EXPECT_DOUBLE_EQ(configuration.items[i + 1].number, expected[i].second) << expected[i].first;
    }
    EXPECT_EQ(Find(configuration, "R")->description, "Radius");
    EXPECT_EQ(Find(configuration, "S Angle")->description, "Start Angle");
}

TEST_F(SideBarProperties, ALineShowsItsEndPoints) {
    EntityValues values;
    ASSERT_TRUE(quadrel::ReadEntityValues(document, 2, values));
    CSideBarPropertyModel model;
    // SetPropertyCommon is not called here. The Configuration items come from the arguments of
    // this call, so the test can do without the stored values.
    auto categories = model.ShowEntityProperties(values.type, values.colorNumber, values.a);
    const PropertyCategory& configuration = categories[1];
    EXPECT_EQ(Find(configuration, "Entity")->text, "Line");
    // Whole numbers such as 1.0 and 6.0 are exact in a double, so plain equality is enough.
    EXPECT_EQ(Find(configuration, "X0")->number, 1.0);
    EXPECT_EQ(Find(configuration, "Y0")->number, 2.0);
    EXPECT_EQ(Find(configuration, "X1")->number, 4.0);
    EXPECT_EQ(Find(configuration, "Y1")->number, 6.0);
    EXPECT_EQ(Find(configuration, "X1")->description, "End Point X");
}

TEST_F(SideBarProperties, NothingShownLeavesOutConfigurationButKeepsTheStoredValues) {
    CSideBarPropertyModel model;
    model.SetPropertyCommon(0, 3, 1, 0, -5, -6, 7, 50, 60, "CUT");
    // Type 0 means nothing is shown, and a null value array is accepted with it.
    auto categories = model.ShowEntityProperties(0, 3, nullptr);
    ASSERT_EQ(Titles(categories), (std::vector<std::string>{"Common", "View"}));
    EXPECT_EQ(Find(categories[0], "Layer")->text, "CUT");
    // With Configuration left out, View moves up from index 2 to index 1.
    const PropertyCategory& view = categories[1];
    // The items come in another order than the arguments: SetPropertyCommon takes Z (7) between
    // the two points, while the view lists it last.
    std::vector<std::pair<std::string, double>> expected = {
        {"X0", -5}, {"Y0", -6}, {"X1", 50}, {"Y1", 60}, {"Z", 7}};
    ASSERT_EQ(view.items.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(view.items[i].caption, expected[i].first);
        EXPECT_EQ(view.items[i].number, expected[i].second);
        EXPECT_EQ(view.items[i].kind, PropertyKind::Decimal);
    }
}

TEST_F(SideBarProperties, AnUnknownIdentifierFindsNothing) {
    EntityValues values;
    EXPECT_FALSE(quadrel::ReadEntityValues(document, 0, values));
    EXPECT_FALSE(quadrel::ReadEntityValues(document, 99, values));
    // Both failed calls leave the type at its initial 0, which stands for nothing shown.
    EXPECT_EQ(values.type, 0u);
}

TEST(SideBarPropertyModel, InitialValuesAndALongLayerName) {
    CSideBarPropertyModel model;
    EXPECT_EQ(model.Common().show, 0);
    EXPECT_EQ(model.Common().layer, "UnKnown");
    EXPECT_EQ(model.Common().lineType, "UnKnown");
    // A layer name of 300 letters is cut to the maximum length, not refused, and the line type
    // keeps its initial text.
    model.SetPropertyCommon(1, 0, 1, 0, 0, 0, 0, 0, 0, std::string(300, 'L'));
    EXPECT_EQ(model.Common().layer.size(), CSideBarPropertyModel::kMaximumLayerLength);
    EXPECT_EQ(model.Common().lineType, "UnKnown");
}

TEST(SideBarPropertyModel, KindsWithoutValueItemsShowOnlyTheirName) {
    const double a[9] = {};
    CSideBarPropertyModel model;
    std::vector<std::pair<unsigned, std::string>> kinds = {{3, "Circle"},     {4, "Point"},    {5, "Ellipse"},
                                                           {6, "LWPolyline"}, {7, "Polyline"}, {8, "Spline"},
                                                           {9, "MLine"},      {10, "Ray"},     {11, "Block"}};
    // The counts include the Entity item: a circle has 1 + 4, a point 1 + 3, an ellipse 1 + 9, and
    // the kinds with 1 show their name alone.
    std::vector<std::size_t> itemCounts = {5, 4, 10, 1, 1, 1, 1, 1, 1};
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        auto categories = model.ShowEntityProperties(kinds[i].first, 0, a);
        ASSERT_EQ(categories.size(), 3u);
        EXPECT_EQ(categories[1].items[0].text, kinds[i].second);
        EXPECT_EQ(categories[1].items.size(), itemCounts[i]) << kinds[i].second;
    }
    // Type 12 lies past the last kind in the list and gets no Configuration category, so Common
    // and View remain.
    EXPECT_EQ(model.ShowEntityProperties(12, 0, a).size(), 2u);
}

TEST(SideBarCaption, SplitsAtTheLineBreak) {
    std::string caption, description;
    quadrel::SplitCaption("S Angle\nStart Angle", caption, description);
    EXPECT_EQ(caption, "S Angle");
    EXPECT_EQ(description, "Start Angle");
    // Reuses the strings of the first call, so the empty description below proves that
    // SplitCaption clears the old text when there is no line break.
    quadrel::SplitCaption("Color", caption, description);
    EXPECT_EQ(caption, "Color");
    EXPECT_EQ(description, "");
}

} // namespace
