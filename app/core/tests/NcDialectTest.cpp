// The NC_DIALECT setting: its round trip through Option.ini and the reading it gives a document.
#include "TestDirectory.h"
#include "quadrel/DataService.h"
#include "quadrel/QuadrelDoc.h"
#include "quadrel/Services.h"
#include "quadrel/Settings.h"

#include <KwNC.h>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

using kwtest::FreshTestDirectory;
using kwtest::WriteFile;
using quadrel::CDataOptionManager;
using quadrel::CQuadrelDoc;
using quadrel::OptionData;
using quadrel::testing::LogTexts;

// Single-digit codes and a modal line: only the standard reading finds its two lines.
constexpr const char* kStandardProgram = "G1 X5\nY5\n";
// The machine dialect's own codes: every reading gives the same two lines (the rapid to the origin moves
// nowhere).
constexpr const char* kMachineProgram = "G90\nG00 X0 Y0\nG01 X10 Y0\nG01 X10 Y10\n";
// A radius-form arc whose start equals its end cannot be cut; it is drawn as a line and counted.
constexpr const char* kBadArcProgram = "G2 X0 Y0 R5\nG1 X10\n";

// The field is set to 2 beforehand, so the result comes from Read and not from the default of
// OptionData. The key that is there, UNITS_UINTS=1, must still reach unitsCode.
TEST(NcDialectSetting, MissingKeyGivesAuto) {
    std::string path = (FreshTestDirectory() / "Option.ini").string();
    WriteFile(path, "[USER]\nUNITS_UINTS=1\n");
    OptionData data;
    data.ncDialect = 2;
    CDataOptionManager().Read(data, path);
    EXPECT_EQ(data.ncDialect, quadrel::kNcDialectAuto);
    EXPECT_EQ(data.unitsCode, 1);
}

TEST(NcDialectSetting, EveryChoiceSurvivesARoundTrip) {
    std::string path = (FreshTestDirectory() / "Option.ini").string();
    for (int dialect : {quadrel::kNcDialectMachine, quadrel::kNcDialectStandard, quadrel::kNcDialectAuto}) {
        OptionData data;
        data.ncDialect = dialect;
        CDataOptionManager().Write(data, path);
        OptionData back;
        // With -5 in place first, the default of a fresh OptionData cannot pass for a value read
        // from the file, which matters most for the auto choice.
        back.ncDialect = -5;
        CDataOptionManager().Read(back, path);
        EXPECT_EQ(back.ncDialect, dialect);
    }
}

// Covers a number too high, a negative one and a word that is no number at all; each is read as
// auto rather than kept or refused.
TEST(NcDialectSetting, ANumberThatNamesNoDialectReadsAsAuto) {
    std::string path = (FreshTestDirectory() / "Option.ini").string();
    for (const char* text : {"7", "-1", "standard"}) {
        WriteFile(path, std::string("[USER]\nNC_DIALECT=") + text + "\n");
        OptionData data;
        CDataOptionManager().Read(data, path);
        EXPECT_EQ(data.ncDialect, quadrel::kNcDialectAuto) << text;
    }
}

// The chosen dialect lives in the shared data service, not in the document, so a test calls
// ChooseDialect before it opens a program. SetUp points the service at a fresh directory and
// TearDown destroys the services, so neither a setting nor a log carries over to the next test.
class NcDialectDocument : public testing::Test {
protected:
    void SetUp() override {
        directory = FreshTestDirectory();
        quadrel::GetDataService()->InitDataPaths(directory.string() + "/");
    }
    void TearDown() override { quadrel::DestroyServices(); }
    void ChooseDialect(int dialect) {
        OptionData option;
        option.ncDialect = dialect;
        quadrel::GetDataService()->SetDataOption(option);
    }
    // Each call overwrites the same cut.nc and opens it in a new document, so nothing of an
    // earlier reading is counted. A failed open is recorded but does not end the test, as
    // EXPECT_TRUE goes on.
    int EntitiesOf(const char* program) {
        fs::path file = directory / "cut.nc";
        WriteFile(file, program);
        CQuadrelDoc document;
        EXPECT_TRUE(document.OnOpenDocument(file.string(), nullptr));
        return document.EntityCount();
    }
    // The log is closed before its file is read, so that the lines written so far are all in it.
    std::vector<std::string> Log() {
        quadrel::GetDataService()->CloseLog();
        return LogTexts(directory / "Data/Log/Log.txt");
    }
    fs::path directory;
};

TEST_F(NcDialectDocument, WithoutOptionFileAProgramOfAnotherCamSystemShowsItsToolpath) {
    EXPECT_EQ(EntitiesOf(kStandardProgram), 2);
}

// The machine reading of the standard program is the row that tells the dialects apart: it finds 0
// entities where the other two find 2. The open itself must still succeed there, since EntitiesOf
// expects it for every program.
TEST_F(NcDialectDocument, TheSettingChoosesTheReading) {
    struct Case {
        int dialect;
        int standardEntities;
        int machineEntities;
    };
    for (Case c : {Case{quadrel::kNcDialectMachine, 0, 2}, Case{quadrel::kNcDialectStandard, 2, 2},
                   Case{quadrel::kNcDialectAuto, 2, 2}}) {
        ChooseDialect(c.dialect);
        EXPECT_EQ(EntitiesOf(kStandardProgram), c.standardEntities) << c.dialect;
        EXPECT_EQ(EntitiesOf(kMachineProgram), c.machineEntities) << c.dialect;
    }
}

// The arc starts at the origin and ends at X0 Y0, so it is the one bad arc. It still counts as an
// entity, and with the line to X10 that makes 2. The count is logged after the path, which is why
// the path is the last line but one.
TEST_F(NcDialectDocument, BadArcsAreCountedAndLogged) {
    fs::path file = directory / "cut.nc";
    WriteFile(file, kBadArcProgram);
    CQuadrelDoc document;
    ASSERT_TRUE(document.OnOpenDocument(file.string(), nullptr));
    EXPECT_EQ(document.BadArcCount(), 1);
    EXPECT_EQ(document.EntityCount(), 2);
    auto texts = Log();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[texts.size() - 2], "Open " + file.string());
    EXPECT_EQ(texts.back(), "Open Nc Bad Arcs = 1");
}

TEST_F(NcDialectDocument, AProgramWithoutBadArcsLogsNoCount) {
    EXPECT_EQ(EntitiesOf(kMachineProgram), 2);
    EXPECT_EQ(Log().back(), "Open " + (directory / "cut.nc").string());
}

} // namespace
