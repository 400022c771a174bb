// Facts about the drawing as words (version, units, measurement, angle direction), its size, and the
// colour table that turns colour numbers into red, green and blue.
#include "KwDxf.h"
#include "Records.h"

#include <cmath>
#include <string_view>

using namespace kw::dxf;

namespace {

// Answers questions about the drawing from two sources: header records, read through
// GetHeaderParam_int1 and worded by Lookup, and members such as m_version and m_extents. A setting
// missing from the header travels as kAbsent, which lies beyond every name list here, so it comes
// out as "Unknown" without a separate test. The colour table has a life of its own:
// Alloc_ColorIndex builds it, GetRGBColor reads it and Release_ColorIndex drops it, and colours
// asked for while there is no table come back white.
constexpr unsigned int kAbsent = 20000;

std::string_view Lookup(unsigned int value, std::initializer_list<std::string_view> names) {
    return value < names.size() ? names.begin()[value] : std::string_view("Unknown");
}

} // namespace

// The first present record with the name wins. The result is 0 whether or not one was found, so
// callers tell a missing setting by the value kAbsent. Negative text wraps to a huge unsigned
// number, which Lookup also words as "Unknown".
int CKwDxf::GetHeaderParam_int1(kw::PtrList<HeaderRecord>& list, const char* name, unsigned int& value) {
    value = kAbsent;
    for (const auto& record : list)
        if (record->present && record->name == name) {
            value = static_cast<unsigned int>(TextToInteger(record->Value(0)));
            break;
        }
    return 0;
}

int CKwDxf::GetVersion(std::string& text) {
    static constexpr std::string_view kNames[] = {"R10",  "R12",  "R13",  "R14",  "2000",
                                                  "2004", "2007", "2010", "2013", "2018"};
    // Versions count from 1 and the array from 0: version 5 reads kNames[4], "2000".
    text = m_version >= 1 && m_version <= 10 ? kNames[m_version - 1] : "Unknown";
    return 0;
}

int CKwDxf::GetUnits(std::string& text) {
    unsigned int units;
    GetHeaderParam_int1(m_listHeader, "$INSUNITS", units);
    // The position in the list is the code itself, from 0 "Unitless" to 20 "Parsecs", so inserting
    // or reordering names changes the meaning of every later code.
    text = Lookup(units,
                  {"Unitless",     "Inches",      "Feet",        "Miles",      "Milimeters",  "Centimeters",
                   "Meters",       "Kilometers",  "Microinches", "Mils",       "Yards",       "Angstroms",
                   "Nanometers",   "Microns",     "Decimeters",  "Decameters", "Hectometers", "Gigameters",
                   "Astronomical", "Light years", "Parsecs"});
    return 0;
}

int CKwDxf::GetMeasuerment(std::string& text) {
    unsigned int measurement;
    GetHeaderParam_int1(m_listHeader, "$MEASUREMENT", measurement);
    text = Lookup(measurement, {"English", "Metric"});
    return 0;
}

int CKwDxf::GetAngleDirection(std::string& text) {
    unsigned int direction;
    GetHeaderParam_int1(m_listHeader, "$ANGDIR", direction);
    text = Lookup(direction, {"Counterclockwise", "Clockwise angles"});
    return 0;
}

int CKwDxf::GetDrawSize(double& width, double& height) {
    // Elements 0 and 1 hold the lower x and y, 3 and 4 the upper ones; extents stored the other
    // way round give a negative size.
    width = m_extents[3] - m_extents[0];
    height = m_extents[4] - m_extents[1];
    return 0;
}

// The result is 1 for the white fallback too, so it does not tell whether the colour was found.
int CKwDxf::GetRGBColor(int color, int& red, int& green, int& blue) {
    if (!m_colorIndex || color < 0 || color > 255) {
        red = green = blue = 255;
        return 1;
    }
    red = m_colorIndex[color][0];
    green = m_colorIndex[color][1];
    blue = m_colorIndex[color][2];
    return 1;
}

int CKwDxf::Alloc_ColorIndex() {
    Release_ColorIndex();
    auto table = std::make_unique<int[][3]>(256);
    auto set = [&table](int index, int red, int green, int blue) {
        table[index][0] = red;
        table[index][1] = green;
        table[index][2] = blue;
    };
    set(0, 255, 255, 255);
    const int basic[9][3] = {{255, 0, 0},   {255, 255, 0},   {0, 255, 0},     {0, 255, 255},  {0, 0, 255},
                             {255, 0, 255}, {255, 255, 255}, {128, 128, 128}, {192, 192, 192}};
    for (int i = 0; i < 9; ++i)
        set(i + 1, basic[i][0], basic[i][1], basic[i][2]);
    // Hues every 15 degrees round the colour wheel, each in five brightness levels, full and pale.
    const double levels[10] = {255, 255, 204, 204, 153, 153, 127, 127, 76, 76};
    // Each branch moves one component while the others stay at 0 or 1: red at hue 0, yellow at 4,
    // green at 8, cyan at 12, blue at 16, magenta at 20.
    for (int hue = 0; hue < 24; ++hue) {
        double fraction[3];
        if (hue <= 4) {
            fraction[0] = 1, fraction[1] = hue / 4.0, fraction[2] = 0;
        } else if (hue <= 8) {
            fraction[0] = (8 - hue) / 4.0, fraction[1] = 1, fraction[2] = 0;
        } else if (hue <= 12) {
            fraction[0] = 0, fraction[1] = 1, fraction[2] = (hue - 8) / 4.0;
        } else if (hue <= 16) {
            fraction[0] = 0, fraction[1] = (16 - hue) / 4.0, fraction[2] = 1;
        } else if (hue <= 20) {
            fraction[0] = (hue - 16) / 4.0, fraction[1] = 0, fraction[2] = 1;
        } else {
            fraction[0] = 1, fraction[1] = 0, fraction[2] = (24 - hue) / 4.0;
        }
        for (int variant = 0; variant < 10; ++variant) {
            double level = levels[variant];
            int rgb[3];
            for (int component = 0; component < 3; ++component) {
                double full = level * fraction[component];
                // Odd variants go halfway from the full colour towards the level. Hue 2 has
                // fractions 1, 0.5, 0, so at level 255 index 30 becomes 255, 127, 0 and index 31
                // becomes 255, 191, 127.
                double value = variant % 2 == 0 ? full : full + (level - full) / 2;
                rgb[component] = static_cast<int>(std::floor(value));
            }
            set(10 + 10 * hue + variant, rgb[0], rgb[1], rgb[2]);
        }
    }
    // The hues end at 10 + 230 + 9 = 249, which leaves 250 to 255 for the greys.
    const int greys[6] = {51, 91, 132, 173, 214, 255};
    for (int i = 0; i < 6; ++i)
        set(250 + i, greys[i], greys[i], greys[i]);
    // The member takes the table only once all 256 rows are filled.
    m_colorIndex = std::move(table);
    return 1;
}

int CKwDxf::Release_ColorIndex() {
    m_colorIndex.reset();
    return 1;
}
