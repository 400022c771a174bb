// The Property panel's content: which items each entity kind shows and where their values come from.
#include "quadrel/SideBarProperties.h"

#include "quadrel/DisplayText.h"
#include "quadrel/QuadrelDoc.h"
#include "quadrel/Strings.h"

#include <KwDxf.h>
#include <KwNC.h>
#include <iterator>
#include <kw/EntityValues.h>

namespace quadrel {

namespace {

// Taken from the library's own text size because GetDataParams is handed the layer buffer without
// a length.
constexpr std::size_t kNameSize = kw::ValueBuffers::kTextSize;

constexpr unsigned kCategoryCommon = 64100;
constexpr unsigned kItemColor = 64101;
constexpr unsigned kItemLayer = 64102;
constexpr unsigned kItemDisplayColor = 64103;
constexpr unsigned kCategoryView = 64106;
// The order must match the box array in ShowEntityProperties: X0, Y0, X1, Y1, then Z0.
constexpr unsigned kViewItems[] = {64107, 64108, 64109, 64110, 64111};
constexpr unsigned kCategoryConfiguration = 64112;
constexpr unsigned kItemEntity = 64113;
// Entity names of types 1 to 11 follow one another from this number.
constexpr unsigned kFirstEntityName = 64114;

// One value item: its caption string and the array whose first element it shows.
struct ValueItem {
    unsigned caption;
    int array;
};

using Line = kw::LineValues;
using Arc = kw::ArcValues;
using Point = kw::PointValues;
using Ellipse = kw::EllipseValues;
// Each row ties a caption to an index into the nine values of an entity. Captions are shared
// between kinds: 64161 to 64163 also serve points, and 64164 to 64166 also serve the ellipse.
constexpr ValueItem kLineItems[] = {{64161, Line::kStartX}, {64162, Line::kStartY}, {64163, Line::kStartZ},
                                    {64164, Line::kEndX},   {64165, Line::kEndY},   {64166, Line::kEndZ}};
constexpr ValueItem kArcItems[] = {{64167, Arc::kCentreX},    {64168, Arc::kCentreY},
                                   {64169, Arc::kCentreZ},    {64170, Arc::kRadius},
                                   {64171, Arc::kStartAngle}, {64172, Arc::kEndAngle}};
// The arc's rows without the two angles.
constexpr ValueItem kCircleItems[] = {
    {64167, Arc::kCentreX}, {64168, Arc::kCentreY}, {64169, Arc::kCentreZ}, {64170, Arc::kRadius}};
constexpr ValueItem kPointItems[] = {{64161, Point::kX}, {64162, Point::kY}, {64163, Point::kZ}};
// For an ellipse X1 to Z1 are the major-axis vector, R the axis ratio and the angles its parameters.
constexpr ValueItem kEllipseItems[] = {
    {64167, Ellipse::kCentreX}, {64168, Ellipse::kCentreY},        {64169, Ellipse::kCentreZ},
    {64164, Ellipse::kMajorX},  {64165, Ellipse::kMajorY},         {64166, Ellipse::kMajorZ},
    {64170, Ellipse::kRatio},   {64171, Ellipse::kStartParameter}, {64172, Ellipse::kEndParameter}};

// A view of one of the constant tables above. Those live as long as the program, so the pointer
// can be returned freely.
struct KindItems {
    const ValueItem* items;
    std::size_t count;
};

// A type without a table gives a null pointer with count 0. The caller's loop then runs zero times
// and the panel shows only the entity's name.
KindItems ItemsOf(unsigned type) {
    switch (type) {
    case kw::kTypeLine:
        return {kLineItems, std::size(kLineItems)};
    case kw::kTypeArc:
        return {kArcItems, std::size(kArcItems)};
    case kw::kTypeCircle:
        return {kCircleItems, std::size(kCircleItems)};
    case kw::kTypePoint:
        return {kPointItems, std::size(kPointItems)};
    case kw::kTypeEllipse:
        return {kEllipseItems, std::size(kEllipseItems)};
    default:
        return {nullptr, 0};
    }
}

// One string resource supplies both caption and description. Text items pass 0 as their number,
// and numeric items leave the text empty.
PropertyItem Item(unsigned captionNumber, PropertyKind kind, double number, const std::string& text = {}) {
    PropertyItem item;
    SplitCaption(LoadString(captionNumber), item.caption, item.description);
    item.kind = kind;
    item.number = number;
    item.text = text;
    return item;
}

// Serves both document kinds, since they share the same iteration calls. It searches linearly from
// the head and moves the source's own read position, so it must not be called from inside another
// loop over the same source.
template <class Source>
bool FindAndRead(Source& source, unsigned long wanted, EntityValues& values) {
    kw::ValueBuffers buffers;
    source.SetDataHeadPosition();
    while (source.IsDataAvailable()) {
        // Advancing at the top of the loop is what lets the continue below skip an entity; placed
        // after it, a mismatch would read the same entity forever.
        source.SetDataNextPosition();
        // Fresh and zeroed for each entity, so no characters of an earlier, longer layer name can
        // remain.
        char layer[kNameSize] = {};
        unsigned type = 0, count = 0;
        unsigned long id = 0;
        bool selected = false;
        source.GetDataParams(layer[0], type, id, count, selected);
        if (id != wanted)
            continue;
        // The arrays must be sized for this entity's count before QueryValues writes into them.
        buffers.Fit(count);
        unsigned colorNumber = 0;
        kw::QueryValues(source, &Source::GetDataValue, type, &colorNumber, buffers);
        // Forces an end to the text before it is converted to a string, in case the name fills the
        // whole buffer.
        layer[kNameSize - 1] = '\0';
        values.type = type;
        values.colorNumber = static_cast<int>(colorNumber);
        values.layer = layer;
        // Decided at compile time: only a source type that offers GetDataDisplayColor gets a
        // display colour and a decoded layer name. For the other type this block is not compiled,
        // and hasDisplayColor keeps its reset value.
        if constexpr (requires { source.GetDataDisplayColor(); }) {
            values.hasDisplayColor = true;
            values.displayColor = source.GetDataDisplayColor();
            values.layer = DrawingTextDecoder(source)(values.layer);
        }
        // Only the first element of each array is kept, so an entity with several values per array
        // is represented by its first.
        for (std::size_t i = 0; i < std::size(values.a); ++i)
            values.a[i] = buffers.a(static_cast<int>(i))[0];
        return true;
    }
    return false;
}

} // namespace

// Splits at the first line break only: "Radius\nSize of arc" gives "Radius" and "Size of arc".
// Without a break, find returns npos, so substr takes the whole text as caption and the
// description is empty.
void SplitCaption(const std::string& text, std::string& caption, std::string& description) {
    std::size_t lineBreak = text.find('\n');
    caption = text.substr(0, lineBreak);
    description = lineBreak == std::string::npos ? std::string() : text.substr(lineBreak + 1);
}

// Stores what the next ShowEntityProperties call will show; nothing is displayed here. The display
// colour is not among the arguments and is left as it was.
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
    // Longer names are cut without notice.
    common_.layer = layer.substr(0, kMaximumLayerLength);
    common_.lineType = "UnKnown";
}

// Builds the categories in panel order: common, configuration, view. The configuration part
// appears only for a known entity type. A null array is allowed and shows each value as 0.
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

    // The range check also protects the unsigned arithmetic below, where names are numbered from
    // the first type: type 3 gives 64114 + 3 - 1 = 64116.
    if (type >= kw::kFirstEntityType && type <= kw::kLastEntityType) {
        PropertyCategory configuration{LoadString(kCategoryConfiguration), {}};
        configuration.items.push_back(Item(kItemEntity, PropertyKind::Text, 0,
                                           LoadString(kFirstEntityName + type - kw::kFirstEntityType)));
        KindItems kind = ItemsOf(type);
        for (std::size_t i = 0; i < kind.count; ++i)
            configuration.items.push_back(
                Item(kind.items[i].caption, PropertyKind::Decimal, a ? a[kind.items[i].array] : 0.0));
        categories.push_back(std::move(configuration));
    }

    PropertyCategory view{LoadString(kCategoryView), {}};
    // Z0 comes last to follow kViewItems. The loop is bounded by that table, so both arrays need
    // the same length.
    const double box[] = {common_.x0, common_.y0, common_.x1, common_.y1, common_.z0};
    for (std::size_t i = 0; i < std::size(kViewItems); ++i)
        view.items.push_back(Item(kViewItems[i], PropertyKind::Decimal, box[i]));
    categories.push_back(std::move(view));
    return categories;
}

// The result is reset first, so after a false return the caller holds default values and not those
// of an earlier entity. Id 0 means no entity and is refused before any search.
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
