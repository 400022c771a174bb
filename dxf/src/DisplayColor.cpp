// The colour each entity is drawn in: its own colour, or the colour it takes from its layer or from
// the block reference that places it. The stored colour numbers and the queries' answers stay as
// they are; only the drawing pass and the command line's "display_rgb" use these.
#include "KwDxf.h"
#include "Records.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

using namespace kw::dxf;

namespace {

constexpr int kByBlock = 0;
constexpr int kByLayer = 256;
constexpr int kDefaultColor = 7;
constexpr unsigned long kWhite = 0xffffff;

std::string Capitals(std::string_view name) {
    std::string key(name);
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return key;
}

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return std::toupper(x) == std::toupper(y); });
}

// Group 420 holds 0x00RRGGBB; packed colours hold red in the low byte.
unsigned long PackedTrueColor(std::string_view text) {
    auto value = static_cast<unsigned long>(TextToInteger(text)) & 0xffffff;
    return (value >> 16 & 0xff) | (value & 0xff00) | (value & 0xff) << 16;
}

bool TrueColorOf(const GroupRecord& record, unsigned long& color) {
    int slot = record.FindSlot(420);
    if (slot < 0 || !record.IsPresent(slot))
        return false;
    color = PackedTrueColor(record.Value(slot));
    return true;
}

std::string_view LayerOf(const GroupRecord& common) {
    return common.IsPresent(kCommonLayer) ? common.Value(kCommonLayer) : std::string_view("0");
}

int ColorNumberOf(const GroupRecord& common) {
    std::string_view text;
    return common.FindValue(kCommonColor, text) ? TextToInteger(text) : kByLayer;
}

} // namespace

unsigned long CKwDxf::PaletteColor(int number) const {
    if (!m_colorIndex || number < 1 || number > 255)
        return kWhite;
    const int* rgb = m_colorIndex[number];
    return static_cast<unsigned long>(rgb[0]) | static_cast<unsigned long>(rgb[1]) << 8 |
           static_cast<unsigned long>(rgb[2]) << 16;
}

void CKwDxf::BuildLayerColors() {
    m_layerColors.clear();
    m_lastLayerKnown = false;
    for (const auto& table : m_listTables) {
        if (table->table.ValueOfCode(2) != "LAYER")
            continue;
        for (const auto& entry : table->entries) {
            const GroupRecord& layer = entry->kind;
            unsigned long color;
            if (!TrueColorOf(layer, color)) {
                // A negative colour is a layer that is off; its entities still show, in that colour.
                int number = std::abs(TextToInteger(layer.ValueOfCode(62)));
                color = PaletteColor(number >= 1 && number <= 255 ? number : kDefaultColor);
            }
            std::string key = Capitals(layer.ValueOfCode(2));
            // The first entry of a name answers, as a search of the table finds it first.
            if (std::none_of(m_layerColors.begin(), m_layerColors.end(),
                             [&key](const auto& known) { return known.first == key; }))
                m_layerColors.emplace_back(std::move(key), color);
        }
    }
    std::sort(m_layerColors.begin(), m_layerColors.end());
}

unsigned long CKwDxf::LayerColor(std::string_view layer) {
    if (m_lastLayerKnown && layer == m_lastLayer)
        return m_lastLayerColor;
    std::string key = Capitals(layer);
    auto found =
        std::lower_bound(m_layerColors.begin(), m_layerColors.end(), key,
                         [](const auto& known, const std::string& name) { return known.first < name; });
    m_lastLayerColor =
        found != m_layerColors.end() && found->first == key ? found->second : PaletteColor(kDefaultColor);
    m_lastLayer.assign(layer);
    m_lastLayerKnown = true;
    return m_lastLayerColor;
}

unsigned long CKwDxf::DisplayColor(const GroupRecord& common, const PlacingColors& placing) {
    unsigned long color;
    if (TrueColorOf(common, color))
        return color;
    const int number = ColorNumberOf(common);
    if (number == kByBlock)
        return placing.inBlock ? placing.byBlock : PaletteColor(kDefaultColor);
    if (number == kByLayer) {
        std::string_view layer = LayerOf(common);
        return placing.inBlock && SameName(layer, "0") ? placing.layerZero : LayerColor(layer);
    }
    // A number outside the palette (negative, 257) shows in the default colour.
    return PaletteColor(number >= 1 && number <= 255 ? number : kDefaultColor);
}

CKwDxf::PlacingColors CKwDxf::PlacingColorsOf(const GroupRecord& common, const PlacingColors& placing) {
    PlacingColors members;
    members.inBlock = true;
    members.byBlock = DisplayColor(common, placing);
    std::string_view layer = LayerOf(common);
    members.layerZero = placing.inBlock && SameName(layer, "0") ? placing.layerZero : LayerColor(layer);
    return members;
}

unsigned long CKwDxf::GetDataDisplayColor() {
    return m_data.entity != nullptr ? DisplayColor(m_data.entity->m_common, PlacingColors{}) : kWhite;
}

unsigned long CKwDxf::GetBlocksDataDisplayColor(const PlacingColors& placing) {
    return m_blocks.entity != nullptr ? DisplayColor(m_blocks.entity->m_common, placing) : kWhite;
}

CKwDxf::PlacingColors CKwDxf::GetDataPlacingColors() {
    return m_data.entity != nullptr ? PlacingColorsOf(m_data.entity->m_common, PlacingColors{})
                                    : PlacingColors{};
}

CKwDxf::PlacingColors CKwDxf::GetBlocksDataPlacingColors(const PlacingColors& placing) {
    return m_blocks.entity != nullptr ? PlacingColorsOf(m_blocks.entity->m_common, placing) : placing;
}
