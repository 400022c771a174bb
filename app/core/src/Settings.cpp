// Option.ini and Custom.ini: their keys, defaults and the order in which keys are written.
#include "quadrel/Settings.h"

#include <KwIOFile.h>

namespace quadrel {

namespace {

// Every read passes this size, for the numbers and the LAYERS string alike.
constexpr int kValueSize = 32;

// Groups the three keys of one colour so that the same read and write helpers serve both the top
// and the bottom colour.
struct ColorKeys {
    const char* red;
    const char* green;
    const char* blue;
};

constexpr ColorKeys kTopKeys = {"DISPLAY_TOP_R", "DISPLAY_TOP_G", "DISPLAY_TOP_B"};
constexpr ColorKeys kBottomKeys = {"DISPLAY_BOTTOM_R", "DISPLAY_BOTTOM_G", "DISPLAY_BOTTOM_B"};

// The default is split into its channels first, so each channel falls back by itself: a file that
// lacks only the green key keeps its own red and blue and takes green from the default.
std::int32_t ReadColor(CKwIniFile& ini, const ColorKeys& keys, std::int32_t defaultColor, const char* path) {
    int red = ini.ReadValueInt(kCustomSection, keys.red, RedOf(defaultColor), kValueSize, path);
    int green = ini.ReadValueInt(kCustomSection, keys.green, GreenOf(defaultColor), kValueSize, path);
    int blue = ini.ReadValueInt(kCustomSection, keys.blue, BlueOf(defaultColor), kValueSize, path);
    return CustomData::PackColor(red, green, blue);
}

// The counterpart of ReadColor: the packed value is stored as three separate numbers, and the keys
// must stay the same in both directions.
void WriteColor(CKwIniFile& ini, const ColorKeys& keys, std::int32_t color, const char* path) {
    ini.WriteValueInt(kCustomSection, keys.red, RedOf(color), path);
    ini.WriteValueInt(kCustomSection, keys.green, GreenOf(color), path);
    ini.WriteValueInt(kCustomSection, keys.blue, BlueOf(color), path);
}

} // namespace

// Fallbacks come from a default-constructed OptionData, not from what the caller's data held
// before, so old values of these fields do not survive a read. Only the dialect is range-checked;
// the other numbers are taken as they are read.
void CDataOptionManager::Read(OptionData& data, const std::string& path) {
    const OptionData defaults;
    CKwIniFile ini;
    const char* file = path.c_str();
    // The key is spelled exactly as Write spells it. Changing it on one side, or correcting it on
    // both, would make values in existing files go unread.
    data.unitsCode = ini.ReadValueInt(kOptionSection, "UNITS_UINTS", defaults.unitsCode, kValueSize, file);
    data.unitless = ini.ReadValueInt(kOptionSection, "UNITS_UINTLESS", defaults.unitless, kValueSize, file);
    data.splineTolerance =
        ini.ReadValueInt(kOptionSection, "SPLINE_TOLERANCE", defaults.splineTolerance, kValueSize, file);
    data.splineLine = ini.ReadValueInt(kOptionSection, "SPLINE_LINE", defaults.splineLine, kValueSize, file);
    data.splineRadius =
        ini.ReadValueInt(kOptionSection, "SPLINE_RADIUS", defaults.splineRadius, kValueSize, file);
    data.splineMethod =
        ini.ReadValueInt(kOptionSection, "SPLINE_METHOD", defaults.splineMethod, kValueSize, file);
    data.splineShow = ini.ReadValueInt(kOptionSection, "SPLINE_SHOW", defaults.splineShow, kValueSize, file);
    data.ncDialect = ini.ReadValueInt(kOptionSection, "NC_DIALECT", defaults.ncDialect, kValueSize, file);
    // A number that names no dialect is read as the default rather than passed on to the reader.
    if (data.ncDialect < kNcDialectAuto || data.ncDialect > kNcDialectStandard)
        data.ncDialect = defaults.ncDialect;
}

// Reads go by key, so the order here shapes the file and not the result of Read. Values are
// written unchecked.
void CDataOptionManager::Write(const OptionData& data, const std::string& path) {
    CKwIniFile ini;
    const char* file = path.c_str();
    ini.WriteValueInt(kOptionSection, "UNITS_UINTLESS", data.unitless, file);
    ini.WriteValueInt(kOptionSection, "UNITS_UINTS", data.unitsCode, file);
    ini.WriteValueInt(kOptionSection, "SPLINE_TOLERANCE", data.splineTolerance, file);
    ini.WriteValueInt(kOptionSection, "SPLINE_LINE", data.splineLine, file);
    ini.WriteValueInt(kOptionSection, "SPLINE_RADIUS", data.splineRadius, file);
    ini.WriteValueInt(kOptionSection, "SPLINE_METHOD", data.splineMethod, file);
    ini.WriteValueInt(kOptionSection, "SPLINE_SHOW", data.splineShow, file);
    ini.WriteValueInt(kOptionSection, "NC_DIALECT", data.ncDialect, file);
}

// Unlike the option read, each number here passes a range check, because the two helpers below
// combine reading and checking. Only the layer text is taken without one.
void CDataNcExportManager::Read(NcExportData& data, const std::string& path) {
    const NcExportData defaults;
    CKwIniFile ini;
    const char* file = path.c_str();
    // A value outside the closed range is replaced by the fallback, not moved to the nearest
    // bound: a TOOL_RADIUS of -1 gives the default radius, not 0. A NaN fails both comparisons and
    // so also ends as the fallback.
    auto number = [&](const char* key, double fallback, double low, double high) {
        const double value = ini.ReadValueDouble(kNcExportSection, key, fallback, kValueSize, file);
        return value >= low && value <= high ? value : fallback;
    };
    // The integer twin of the helper above, with the same rule: DECIMALS = 12 gives the default
    // count, not 9.
    auto whole = [&](const char* key, std::int32_t fallback, std::int32_t low, std::int32_t high) {
        const int value = ini.ReadValueInt(kNcExportSection, key, fallback, kValueSize, file);
        return value >= low && value <= high ? value : fallback;
    };
    // The range starts at kNcDialectMachine, whereas NC_DIALECT in the options starts at
    // kNcDialectAuto.
    data.dialect = whole("DIALECT", defaults.dialect, kNcDialectMachine, kNcDialectStandard);
    // The lower bound is inclusive, so a stored zero is kept; only negative or huge values fall
    // back. The same bounds serve the join tolerance, the lead and the feed.
    data.toolRadius = number("TOOL_RADIUS", defaults.toolRadius, 0.0, 1e9);
    data.side = whole("SIDE", defaults.side, 0, 3);
    data.layers = ini.ReadValueString(kNcExportSection, "LAYERS", defaults.layers.c_str(), kValueSize, file);
    data.joinTolerance = number("JOIN_TOLERANCE", defaults.joinTolerance, 0.0, 1e9);
    // Flags are kept as integers and only 0 and 1 count, so a stored 2 gives the default rather
    // than being treated as true.
    data.closedOnly = whole("CLOSED_ONLY", defaults.closedOnly, 0, 1);
    data.lead = number("LEAD", defaults.lead, 0.0, 1e9);
    data.decimals = whole("DECIMALS", defaults.decimals, 0, 9);
    data.feed = number("FEED", defaults.feed, 0.0, 1e9);
    data.selectionOnly = whole("SELECTION_ONLY", defaults.selectionOnly, 0, 1);
}

// Stores the values as they are held. The range check happens in Read, so an out-of-range value is
// written here without complaint and comes back as the default on the next read.
void CDataNcExportManager::Write(const NcExportData& data, const std::string& path) {
    CKwIniFile ini;
    const char* file = path.c_str();
    ini.WriteValueInt(kNcExportSection, "DIALECT", data.dialect, file);
    ini.WriteValueDouble(kNcExportSection, "TOOL_RADIUS", data.toolRadius, file);
    ini.WriteValueInt(kNcExportSection, "SIDE", data.side, file);
    ini.WriteValueString(kNcExportSection, "LAYERS", data.layers.c_str(), file);
    ini.WriteValueDouble(kNcExportSection, "JOIN_TOLERANCE", data.joinTolerance, file);
    ini.WriteValueInt(kNcExportSection, "CLOSED_ONLY", data.closedOnly, file);
    ini.WriteValueDouble(kNcExportSection, "LEAD", data.lead, file);
    ini.WriteValueInt(kNcExportSection, "DECIMALS", data.decimals, file);
    ini.WriteValueDouble(kNcExportSection, "FEED", data.feed, file);
    ini.WriteValueInt(kNcExportSection, "SELECTION_ONLY", data.selectionOnly, file);
}

// Colours, language and bar flags share one section. The numbers are not range-checked here, so
// whoever uses them must cope with whatever integer the file holds.
void CDataCustomManager::Read(CustomData& data, const std::string& path) {
    const CustomData defaults;
    CKwIniFile ini;
    const char* file = path.c_str();
    // Fixes the section, size and path, so that each line below states only a key and its default.
    auto value = [&](const char* key, std::int32_t fallback) {
        return ini.ReadValueInt(kCustomSection, key, fallback, kValueSize, file);
    };
    data.topColor = ReadColor(ini, kTopKeys, defaults.topColor, file);
    data.bottomColor = ReadColor(ini, kBottomKeys, defaults.bottomColor, file);
    data.language = value("DISPLAY_LANGUAGE", defaults.language);
    data.kwikToolsShown = value("TOOL_KWIK", defaults.kwikToolsShown);
    data.commandBarShown = value("TOOL_COMMAND", defaults.commandBarShown);
    data.splineBarShown = value("TOOL_SPLINE", defaults.splineBarShown);
    data.benderBarShown = value("TOOL_BENDER", defaults.benderBarShown);
    data.channelBenderBarShown = value("TOOL_CBENDER", defaults.channelBenderBarShown);
    data.counterBarShown = value("TOOL_COUNTER", defaults.counterBarShown);
    data.laserBarShown = value("TOOL_LASER", defaults.laserBarShown);
    data.samplerBarShown = value("TOOL_SAMPLER", defaults.samplerBarShown);
    data.previewOn = value("TOOL_PREVIEW", defaults.previewOn);
}

// A new setting needs its key both here and in Read, spelled alike; otherwise it is saved but
// never restored, or stays at its default.
void CDataCustomManager::Write(const CustomData& data, const std::string& path) {
    CKwIniFile ini;
    const char* file = path.c_str();
    auto write = [&](const char* key, std::int32_t value) {
        ini.WriteValueInt(kCustomSection, key, value, file);
    };
    WriteColor(ini, kTopKeys, data.topColor, file);
    WriteColor(ini, kBottomKeys, data.bottomColor, file);
    write("DISPLAY_LANGUAGE", data.language);
    // Written next to the language although Read fetches it last; the lookup by key makes the
    // difference harmless.
    write("TOOL_PREVIEW", data.previewOn);
    write("TOOL_KWIK", data.kwikToolsShown);
    write("TOOL_COMMAND", data.commandBarShown);
    write("TOOL_SPLINE", data.splineBarShown);
    write("TOOL_BENDER", data.benderBarShown);
    write("TOOL_CBENDER", data.channelBenderBarShown);
    write("TOOL_COUNTER", data.counterBarShown);
    write("TOOL_LASER", data.laserBarShown);
    write("TOOL_SAMPLER", data.samplerBarShown);
}

} // namespace quadrel
