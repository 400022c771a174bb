// The settings records and the two managers that read and write them as INI files.
#pragma once

#include <cstdint>
#include <string>

namespace quadrel {

// Option.ini, section USER.
struct OptionData {
    std::int32_t unitsCode = 4;
    std::int32_t unitless = 0;
    std::int32_t splineTolerance = 50;
    std::int32_t splineLine = 10;
    std::int32_t splineRadius = 500;
    std::int32_t splineMethod = 0;
    std::int32_t splineShow = 1;
    // How NC programs are read: one of kNcDialectAuto, kNcDialectMachine, kNcDialectStandard.
    std::int32_t ncDialect = 0;
};

// The NC_DIALECT choices, numbered as the NC reader numbers its dialects.
inline constexpr std::int32_t kNcDialectAuto = 0;
inline constexpr std::int32_t kNcDialectMachine = 1;
inline constexpr std::int32_t kNcDialectStandard = 2;

// Custom.ini, section INTERFACE. Colours are packed red | green << 8 | blue << 16.
struct CustomData {
    std::int32_t topColor = PackColor(0, 0, 50);
    std::int32_t bottomColor = PackColor(0, 75, 25);
    std::int32_t language = 0;
    std::int32_t kwikToolsShown = 1;
    std::int32_t commandBarShown = 1;
    std::int32_t splineBarShown = 1;
    std::int32_t benderBarShown = 0;
    std::int32_t channelBenderBarShown = 0;
    std::int32_t counterBarShown = 0;
    std::int32_t laserBarShown = 0;
    std::int32_t samplerBarShown = 0;
    std::int32_t previewOn = 0;

    static constexpr std::int32_t PackColor(int red, int green, int blue) {
        return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
    }
};

inline int RedOf(std::int32_t color) {
    return color & 0xFF;
}
inline int GreenOf(std::int32_t color) {
    return (color >> 8) & 0xFF;
}
inline int BlueOf(std::int32_t color) {
    return (color >> 16) & 0xFF;
}

// Option.ini, section NC_EXPORT: the settings of the last NC program export.
struct NcExportData {
    // kNcDialectMachine or kNcDialectStandard.
    std::int32_t dialect = kNcDialectMachine;
    double toolRadius = 0.0;
    // 0 auto, 1 outside, 2 inside, 3 on the line.
    std::int32_t side = 0;
    // Comma-separated layer names; empty for every layer.
    std::string layers;
    double joinTolerance = 0.001;
    std::int32_t closedOnly = 0;
    double lead = 0.0;
    std::int32_t decimals = 4;
    double feed = 0.0;
    // 1: only the selected entities.
    std::int32_t selectionOnly = 0;
};

inline constexpr const char* kOptionSection = "USER";
inline constexpr const char* kNcExportSection = "NC_EXPORT";
inline constexpr const char* kCustomSection = "INTERFACE";

class CDataOptionManager {
public:
    void Read(OptionData& data, const std::string& path);
    void Write(const OptionData& data, const std::string& path);
};

class CDataNcExportManager {
public:
    // Values out of range are read as their defaults.
    void Read(NcExportData& data, const std::string& path);
    void Write(const NcExportData& data, const std::string& path);
};

class CDataCustomManager {
public:
    // Fields whose key is missing get the key's default, whatever the record held.
    void Read(CustomData& data, const std::string& path);
    void Write(const CustomData& data, const std::string& path);
};

} // namespace quadrel
