// The editor's string table: every text a user sees is looked up here by its number, so that a
// language library can replace the texts without touching the code that shows them.
#pragma once

#include <cstddef>
#include <string>

extern "C" {
// One entry of a table, in the plain form a language library exports.
struct QuadrelStringEntry {
    unsigned int number;
    const char* text;
};

// A language library exports this function; it answers its table and the number of entries.
typedef const QuadrelStringEntry* (*QuadrelLanguageStringsFunction)(unsigned int* count);
}

namespace quadrel {

inline constexpr const char* kLanguageEntryPoint = "QuadrelLanguageStrings";
// The language library, looked for only in Language/ below the program's own directory.
inline constexpr const char* kLanguageDirectory = "Language";
inline constexpr const char* kLanguageLibraryName = "Quadrel_Korean.so";

// The text of a string number: the language library's when it has one, else the program's own,
// else an empty text. The pointer stays valid until the language library is released.
const char* StringText(unsigned int number);
std::string LoadString(unsigned int number);
bool HasString(unsigned int number);

// Number of entries of the program's own table.
std::size_t BuiltInStringCount();

// Loads Language/Quadrel_Korean.so from the program's directory (a build tree) or else from the
// installed tree's library directory (PREFIX/lib/quadrel beside PREFIX/bin), and makes its texts
// replace the program's. programDirectory must be absolute: a library is never searched in the
// current directory or on the loader's path. Answers whether a table was installed; a missing or
// malformed library leaves the program's own texts in use.
bool LoadLanguageLibrary(const std::string& programDirectory);
// Loads a library by absolute path (the same rules).
bool LoadLanguageLibraryFile(const std::string& absolutePath);
void ReleaseLanguageLibrary();
bool IsLanguageLibraryLoaded();

// String numbers the code names.
namespace strings {
inline constexpr unsigned int kOleInitFailed = 100;
inline constexpr unsigned int kDocumentTemplate = 129;
inline constexpr unsigned int kReady = 57345;
inline constexpr unsigned int kIndicatorCaps = 59137;
inline constexpr unsigned int kIndicatorNum = 59138;
inline constexpr unsigned int kIndicatorScroll = 59139;
inline constexpr unsigned int kMenuBar = 64000;
inline constexpr unsigned int kStandardBar = 64001;
inline constexpr unsigned int kCommandPane = 64002;
inline constexpr unsigned int kKwikToolsPane = 64003;
inline constexpr unsigned int kSplineConverterBar = 64004;
inline constexpr unsigned int kSplineToleranceLabel = 64030;
inline constexpr unsigned int kSplineLineLabel = 64031;
inline constexpr unsigned int kSplineRadiusLabel = 64032;
inline constexpr unsigned int kSplineMethodLabel = 64033;
inline constexpr unsigned int kSplineShowLabel = 64034;
inline constexpr unsigned int kSplineMethod3Points = 64035;
inline constexpr unsigned int kIdlePrompt = 64040;
inline constexpr unsigned int kErase = 64417;
inline constexpr unsigned int kExplode = 64419;
inline constexpr unsigned int kOffset = 64452;
inline constexpr unsigned int kFirstUnitName = 65020;
// Menu popup titles.
inline constexpr unsigned int kMenuFile = 63001;
inline constexpr unsigned int kMenuEdit = 63002;
inline constexpr unsigned int kMenuView = 63003;
inline constexpr unsigned int kMenuType = 63004;
inline constexpr unsigned int kMenuTool = 63005;
inline constexpr unsigned int kMenuDraw = 63006;
inline constexpr unsigned int kMenuDimension = 63007;
inline constexpr unsigned int kMenuModify = 63008;
inline constexpr unsigned int kMenuExpert = 63009;
inline constexpr unsigned int kMenuWindow = 63010;
inline constexpr unsigned int kMenuHelp = 63011;
inline constexpr unsigned int kMenuZoom = 63012;
inline constexpr unsigned int kMenuPan = 63013;
inline constexpr unsigned int kMenuSpline = 63014;
inline constexpr unsigned int kMenuWorkSpace = 63015;
inline constexpr unsigned int kMenuDrawOrder = 63016;
inline constexpr unsigned int kMenuInformation = 63017;
inline constexpr unsigned int kMenuRecentFile = 63018;
// Dialog and message texts.
inline constexpr unsigned int kAboutTitle = 63100;
inline constexpr unsigned int kAboutVersion = 63101;
inline constexpr unsigned int kOpenFilter = 63102;
inline constexpr unsigned int kNcNotSaved = 63103;
inline constexpr unsigned int kOpenTitle = 63104;
inline constexpr unsigned int kSaveAsFilter = 63105;
inline constexpr unsigned int kUnknownFileKind = 63106;
inline constexpr unsigned int kCannotOpenFile = 63107;
inline constexpr unsigned int kNoDrawControl = 63108;
inline constexpr unsigned int kSaveFailed = 63109;
inline constexpr unsigned int kNcBadArcs = 63110;
inline constexpr unsigned int kFolderNotDrawing = 63111;
inline constexpr unsigned int kEmptyFile = 63112;
inline constexpr unsigned int kDwgFile = 63113;
inline constexpr unsigned int kNoDxfSection = 63114;
inline constexpr unsigned int kBinarySavedAsAscii = 63115;
inline constexpr unsigned int kDrawingCutShort = 63116;
inline constexpr unsigned int kOpeningProgress = 63117;
inline constexpr unsigned int kOpeningProgressUnsized = 63118;
inline constexpr unsigned int kOpeningCancelled = 63119;
inline constexpr unsigned int kSavingProgress = 63120;
inline constexpr unsigned int kExplodingProgress = 63121;
inline constexpr unsigned int kOffsettingProgress = 63122;
inline constexpr unsigned int kPreviewReading = 63123;
inline constexpr unsigned int kPreviewReadingUnsized = 63124;
inline constexpr unsigned int kSavingCancelled = 63125;
inline constexpr unsigned int kExportReadingProgress = 63126;
inline constexpr unsigned int kExportTracingProgress = 63127;
inline constexpr unsigned int kExportPlanningProgress = 63128;
inline constexpr unsigned int kExportWritingProgress = 63129;
inline constexpr unsigned int kExplodingCancelled = 63130;
inline constexpr unsigned int kOffsettingCancelled = 63131;
// The NC program export dialog.
inline constexpr unsigned int kNcExportTitle = 63200;
inline constexpr unsigned int kNcExportFile = 63201;
inline constexpr unsigned int kNcExportFilter = 63202;
inline constexpr unsigned int kNcExportDialect = 63203;
inline constexpr unsigned int kNcExportDialectMachine = 63204;
inline constexpr unsigned int kNcExportDialectStandard = 63205;
inline constexpr unsigned int kNcExportToolRadius = 63206;
inline constexpr unsigned int kNcExportSide = 63207;
inline constexpr unsigned int kNcExportSideAuto = 63208;
inline constexpr unsigned int kNcExportSideOutside = 63209;
inline constexpr unsigned int kNcExportSideInside = 63210;
inline constexpr unsigned int kNcExportSideOn = 63211;
inline constexpr unsigned int kNcExportLayers = 63212;
inline constexpr unsigned int kNcExportJoinTolerance = 63213;
inline constexpr unsigned int kNcExportClosedOnly = 63214;
inline constexpr unsigned int kNcExportSelectionOnly = 63215;
inline constexpr unsigned int kNcExportLead = 63216;
inline constexpr unsigned int kNcExportDecimals = 63217;
inline constexpr unsigned int kNcExportFeed = 63218;
inline constexpr unsigned int kNcExportSkipped = 63219;
inline constexpr unsigned int kNcExportFailed = 63220;
inline constexpr unsigned int kNcExportNoFile = 63221;
// The side bar's panes.
inline constexpr unsigned int kSideBarDimension = 64050;
inline constexpr unsigned int kSideBarLayer = 64051;
inline constexpr unsigned int kSideBarText = 64052;
inline constexpr unsigned int kSideBarDraw = 64053;
inline constexpr unsigned int kSideBarModify = 64054;
inline constexpr unsigned int kSideBarView = 64055;
inline constexpr unsigned int kSideBarProperty = 64056;
// The file dialog's preview and the drawing facts it lists.
inline constexpr unsigned int kFilePreview = 65041;
inline constexpr unsigned int kFileVersion = 65042;
inline constexpr unsigned int kFileUnits = 65043;
inline constexpr unsigned int kFileMeasurement = 65044;
inline constexpr unsigned int kFileDrawSize = 65045;
inline constexpr unsigned int kFileAngleDirection = 65046;
// The option dialog: its title, pages, categories and settings.
inline constexpr unsigned int kOptionTitle = 65110;
inline constexpr unsigned int kOptionUserBasicPage = 65047;
inline constexpr unsigned int kOptionUnitsPage = 65048;
inline constexpr unsigned int kOptionUnitsCategory = 65049;
inline constexpr unsigned int kOptionNoUnits = 65050;
inline constexpr unsigned int kOptionDifferentUnits = 65051;
inline constexpr unsigned int kOptionDrawUnits = 65052;
inline constexpr unsigned int kOptionUnitsTranslate = 65053;
inline constexpr unsigned int kOptionNoUnitsTranslate = 65054;
inline constexpr unsigned int kOptionSplinePage = 65055;
inline constexpr unsigned int kOptionSplineCategory = 65056;
inline constexpr unsigned int kOptionSplineTolerance = 65057;
inline constexpr unsigned int kOptionLineTolerance = 65058;
inline constexpr unsigned int kOptionRadiusTolerance = 65059;
inline constexpr unsigned int kOptionSplineMethod = 65060;
inline constexpr unsigned int kOptionShowPolyline = 65068;
inline constexpr unsigned int kOptionNcPage = 65100;
inline constexpr unsigned int kOptionNcReading = 65101;
inline constexpr unsigned int kOptionNcDialect = 65102;
inline constexpr unsigned int kOptionNcDialectAuto = 65103;
inline constexpr unsigned int kOptionNcDialectMachine = 65104;
inline constexpr unsigned int kOptionNcDialectStandard = 65105;
// The customize dialog: its title, pages, categories and settings.
inline constexpr unsigned int kCustomizeTitle = 65111;
inline constexpr unsigned int kCustomizeInterfacePage = 65071;
inline constexpr unsigned int kCustomizeDisplayPage = 65072;
inline constexpr unsigned int kCustomizeBackground = 65073;
inline constexpr unsigned int kCustomizeBackgroundTop = 65074;
inline constexpr unsigned int kCustomizeBackgroundBottom = 65075;
inline constexpr unsigned int kCustomizeToolPage = 65076;
inline constexpr unsigned int kCustomizeKwikToolsShown = 65077;
inline constexpr unsigned int kCustomizeCommandBarShown = 65078;
inline constexpr unsigned int kCustomizeSplineBarShown = 65079;
inline constexpr unsigned int kCustomizeBenderBarShown = 65080;
inline constexpr unsigned int kCustomizeChannelBenderBarShown = 65081;
inline constexpr unsigned int kCustomizeCounterBarShown = 65082;
inline constexpr unsigned int kCustomizeLaserBarShown = 65083;
inline constexpr unsigned int kCustomizeSamplerBarShown = 65084;
inline constexpr unsigned int kCustomizeLanguage = 65095;
inline constexpr unsigned int kCustomizeLanguageAuto = 65096;
inline constexpr unsigned int kCustomizeLanguageKorean = 65097;
inline constexpr unsigned int kCustomizeLanguageEnglish = 65098;
// The buttons of the settings dialogs.
inline constexpr unsigned int kDialogOk = 65112;
inline constexpr unsigned int kDialogCancel = 65113;
inline constexpr unsigned int kDialogApply = 65114;
} // namespace strings

} // namespace quadrel
