// What the Property panel of the Kwik Tools side bar shows: the common values of the shown entity,
// its kind's values and the view's visible box, as categories of items a property grid displays.
// Kept free of any toolkit so the values can be checked without a window.
#pragma once

#include <string>
#include <vector>

namespace quadrel {

class CQuadrelDoc;

// Colour: number holds a packed red, green, blue (red in the low byte).
enum class PropertyKind { Number, Text, Decimal, Colour };

struct PropertyItem {
    std::string caption;
    std::string description;
    PropertyKind kind = PropertyKind::Decimal;
    double number = 0;
    std::string text;
};

struct PropertyCategory {
    std::string title;
    std::vector<PropertyItem> items;
};

// The values the view gives the panel for the shown entity; they stay until the next call.
struct PropertyCommon {
    int show = 0;
    int colorNumber = 0;
    // The colour the view draws the entity in (its layer's for ByLayer, ...), when the entity has one.
    bool hasDisplayColor = false;
    unsigned long displayColor = 0;
    std::string layer = "UnKnown";
    std::string lineType = "UnKnown";
    double lineScale = 0;
    double lineWeight = 0;
    double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0;
};

// The first element of each of the value arrays a0 to a8 of one entity, with its kind and colour.
struct EntityValues {
    unsigned type = 0;
    int colorNumber = 0;
    bool hasDisplayColor = false;
    unsigned long displayColor = 0;
    std::string layer;
    double a[9] = {};
};

class CSideBarPropertyModel {
public:
    static constexpr std::size_t kMaximumLayerLength = 127;

    // Stores the values; the line type is always "UnKnown" and the layer is cut to 127 characters.
    void SetPropertyCommon(int show, int colorNumber, double lineScale, double lineWeight, double x0,
                           double y0, double z0, double x1, double y1, const std::string& layer);
    // The categories for an entity of type (0 for none): "Common" (with the display colour after the
    // colour number when there is one), then "Configuration" for types 1 to 11, then "View".
    std::vector<PropertyCategory> ShowEntityProperties(unsigned type, int colorNumber,
                                                       const double a[9]) const;

    // The colour the view draws the shown entity in, kept until the next call; none for an NC program.
    void SetDisplayColor(bool known, unsigned long packed) {
        common_.hasDisplayColor = known;
        common_.displayColor = packed;
    }
    const PropertyCommon& Common() const { return common_; }

private:
    PropertyCommon common_;
};

// Finds the entity with identifier id in the document (the drawing or the program, by its kind)
// and reads its values; false when there is no such entity.
bool ReadEntityValues(CQuadrelDoc& document, unsigned long id, EntityValues& values);

// A caption string "Caption\nDescription" split at its line break.
void SplitCaption(const std::string& text, std::string& caption, std::string& description);

} // namespace quadrel
