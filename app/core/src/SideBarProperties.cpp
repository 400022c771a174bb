// The Property panel's content: which items each entity kind shows and where their values come from.
#include "quadrel/SideBarProperties.h"

#include "DrawPassBuffers.h"
#include "quadrel/DisplayText.h"
#include "quadrel/QuadrelDoc.h"
#include "quadrel/Strings.h"

#include <KwDxf.h>
#include <KwNC.h>
#include <iterator>

namespace quadrel {

namespace {

constexpr std::size_t kNameSize = ValueBuffers::kTextSize;

constexpr unsigned kCategoryCommon = 64100;
constexpr unsigned kItemColor = 64101;
constexpr unsigned kItemLayer = 64102;
constexpr unsigned kItemDisplayColor = 64103;
constexpr unsigned kCategoryView = 64106;
constexpr unsigned kViewItems[] = {64107, 64108, 64109, 64110, 64111};
constexpr unsigned kCategoryConfiguration = 64112;
constexpr unsigned kItemEntity = 64113;
// Entity names of types 1 to 11 follow one another from this number.
constexpr unsigned kFirstEntityName = 64114;
constexpr unsigned kLastType = 11;

// One value item: its caption string and the array whose first element it shows.
struct ValueItem {
    unsigned caption;
    int array;
};

constexpr ValueItem kLineItems[] = {{64161, 0}, {64162, 1}, {64163, 2}, {64164, 3}, {64165, 4}, {64166, 5}};
constexpr ValueItem kArcItems[] = {{64167, 0}, {64168, 1}, {64169, 2}, {64170, 6}, {64171, 3}, {64172, 4}};
constexpr ValueItem kCircleItems[] = {{64167, 0}, {64168, 1}, {64169, 2}, {64170, 6}};
constexpr ValueItem kPointItems[] = {{64161, 0}, {64162, 1}, {64163, 2}};
// For an ellipse X1 to Z1 are the major-axis vector, R the axis ratio and the angles its parameters.
constexpr ValueItem kEllipseItems[] = {{64167, 0}, {64168, 1}, {64169, 2}, {64164, 3}, {64165, 4},
                                       {64166, 5}, {64170, 6}, {64171, 7}, {64172, 8}};

struct KindItems {
    const ValueItem* items;
    std::size_t count;
};

KindItems ItemsOf(unsigned type) {
    switch (type) {
    case 1:
        return {kLineItems, std::size(kLineItems)};
    case 2:
        return {kArcItems, std::size(kArcItems)};
    case 3:
        return {kCircleItems, std::size(kCircleItems)};
    case 4:
        return {kPointItems, std::size(kPointItems)};
    case 5:
        return {kEllipseItems, std::size(kEllipseItems)};
    default:
        return {nullptr, 0};
    }
}

PropertyItem Item(unsigned captionNumber, PropertyKind kind, double number, const std::string& text = {}) {
    PropertyItem item;
    SplitCaption(LoadString(captionNumber), item.caption, item.description);
    item.kind = kind;
    item.number = number;
    item.text = text;
    return item;
}

template <class Source>
bool FindAndRead(Source& source, unsigned long wanted, EntityValues& values) {
    ValueBuffers buffers;
    source.SetDataHeadPosition();
    while (source.IsDataAvailable()) {
        source.SetDataNextPosition();
        char layer[kNameSize] = {};
        unsigned type = 0, count = 0;
        unsigned long id = 0;
        bool selected = false;
        source.GetDataParams(layer[0], type, id, count, selected);
        if (id != wanted)
            continue;
        buffers.Fit(count);
        unsigned colorNumber = 0;
        source.GetDataValue(type, &colorNumber, buffers.a(0), buffers.a(1), buffers.a(2), buffers.a(3),
                            buffers.a(4), buffers.a(5), buffers.a(6), buffers.a(7), buffers.a(8),
                            buffers.a(9), buffers.a(10), buffers.a(11), buffers.a(12),
                            buffers.textPointers.data());
        layer[kNameSize - 1] = '\0';
        values.type = type;
        values.colorNumber = static_cast<int>(colorNumber);
        values.layer = layer;
        if constexpr (requires { source.GetDataDisplayColor(); }) {
            values.hasDisplayColor = true;
            values.displayColor = source.GetDataDisplayColor();
            values.layer = DrawingTextDecoder(source)(values.layer);
        }
        for (int i = 0; i < 9; ++i)
            values.a[i] = buffers.a(i)[0];
        return true;
    }
    return false;
}

} // namespace

void SplitCaption(const std::string& text, std::string& caption, std::string& description) {
    std::size_t lineBreak = text.find('\n');
    caption = text.substr(0, lineBreak);
    description = lineBreak == std::string::npos ? std::string() : text.substr(lineBreak + 1);
}

void CSideBarPropertyModel::SetPropertyCommon(int show, int colorNumber, double lineScale, double lineWeight,
                                              double x0, double y0, double z0, double x1, double y1,
                                              const std::string& layer) {
    common_.show = show;
    common_.colorNumber = colorNumber;
    common_.lineScale = lineScale;
    common_.lineWeight = lineWeight;
    common_.x0 = x0;
    common_.y0 = y0;
    common_.z0 = z0;
    common_.x1 = x1;
    common_.y1 = y1;
    common_.layer = layer.substr(0, kMaximumLayerLength);
    common_.lineType = "UnKnown";
}

std::vector<PropertyCategory> CSideBarPropertyModel::ShowEntityProperties(unsigned type, int colorNumber,
                                                                          const double a[9]) const {
    std::vector<PropertyCategory> categories;
    PropertyCategory common{LoadString(kCategoryCommon), {}};
    common.items.push_back(Item(kItemColor, PropertyKind::Number, colorNumber));
    if (common_.hasDisplayColor)
        common.items.push_back(
            Item(kItemDisplayColor, PropertyKind::Colour, static_cast<double>(common_.displayColor)));
    common.items.push_back(Item(kItemLayer, PropertyKind::Text, 0, common_.layer));
    categories.push_back(std::move(common));

    if (type >= 1 && type <= kLastType) {
        PropertyCategory configuration{LoadString(kCategoryConfiguration), {}};
        configuration.items.push_back(
            Item(kItemEntity, PropertyKind::Text, 0, LoadString(kFirstEntityName + type - 1)));
        KindItems kind = ItemsOf(type);
        for (std::size_t i = 0; i < kind.count; ++i)
            configuration.items.push_back(
                Item(kind.items[i].caption, PropertyKind::Decimal, a ? a[kind.items[i].array] : 0.0));
        categories.push_back(std::move(configuration));
    }

    PropertyCategory view{LoadString(kCategoryView), {}};
    const double box[] = {common_.x0, common_.y0, common_.x1, common_.y1, common_.z0};
    for (std::size_t i = 0; i < std::size(kViewItems); ++i)
        view.items.push_back(Item(kViewItems[i], PropertyKind::Decimal, box[i]));
    categories.push_back(std::move(view));
    return categories;
}

bool ReadEntityValues(CQuadrelDoc& document, unsigned long id, EntityValues& values) {
    values = EntityValues{};
    if (id == 0)
        return false;
    if (document.Kind() == kDocumentDxf)
        return FindAndRead(document.Drawing(), id, values);
    if (document.Kind() == kDocumentNc)
        return FindAndRead(document.Program(), id, values);
    return false;
}

} // namespace quadrel
