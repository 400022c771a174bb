/*
 * Opens and saves drawings and NC programs through the document class and checks what a user or a
 * later step would see: the kind, the entity count, the message, the notice and the lines in the
 * log. Each test writes its own files into a fresh directory, where the data service also keeps
 * its log, and then opens them with a new document. Refused files and failed saves are checked for
 * what must stay as it was, such as the bytes on disk and the document's path. The last test opens
 * the corpus drawings, if there are any.
 */
#include "quadrel/QuadrelDoc.h"
#include "TestDirectory.h"
#include "kwtest/CorpusFiles.h"
#include "quadrel/DataService.h"
#include "quadrel/Services.h"
#include "quadrel/Strings.h"

#include <KwDxf.h>
#include <KwNC.h>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

using kwtest::FreshTestDirectory;
using kwtest::ReadFile;
using kwtest::WriteFile;
using quadrel::CQuadrelDoc;
using quadrel::testing::LogTexts;

// One line from 0,0 to 10,5 in an ENTITIES section and nothing else, the least that gives an
// entity count above 0.
constexpr const char* kSmallDrawing =
    "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n"
    " 11\n10.0\n 21\n5.0\n 31\n0.0\n  0\nENDSEC\n  0\nEOF\n";
constexpr const char* kSmallProgram = "G90\nG00 X0 Y0\nG01 X10 Y0\nG01 X10 Y10\n";

// InitDataPaths must run before a document is opened, because the log read by these tests is
// expected below the test's own directory. Destroying the services afterwards lets the next test
// begin with a new log.
class QuadrelDoc : public testing::Test {
protected:
    void SetUp() override {
        directory = FreshTestDirectory();
        quadrel::GetDataService()->InitDataPaths(directory.string() + "/");
    }
    void TearDown() override { quadrel::DestroyServices(); }
    // Closes the log first so that its file is complete when read; tests therefore call this after
    // the opens they want to see.
    std::vector<std::string> Log() {
        quadrel::GetDataService()->CloseLog();
        return LogTexts(directory / "Data/Log/Log.txt");
    }
    fs::path directory;
};

struct KindCase {
    const char* name;
    const char* content;
    quadrel::DocumentKind kind;
};

// Takes its directory and services from QuadrelDoc and adds only the parameter, so the cases run
// under the same set-up as the plain tests.
class QuadrelDocKinds : public QuadrelDoc, public testing::WithParamInterface<KindCase> {};

TEST_P(QuadrelDocKinds, ExtensionDecidesWithoutRegardToCase) {
    fs::path file = directory / GetParam().name;
    WriteFile(file, GetParam().content);
    CQuadrelDoc document;
    std::string message;
    ASSERT_TRUE(document.OnOpenDocument(file.string(), &message)) << message;
    EXPECT_EQ(document.Kind(), GetParam().kind);
    EXPECT_GT(document.EntityCount(), 0);
    EXPECT_EQ(document.PathName(), file.string());
}

INSTANTIATE_TEST_SUITE_P(Extensions, QuadrelDocKinds,
                         testing::Values(KindCase{"part.Dxf", kSmallDrawing, quadrel::kDocumentDxf},
                                         KindCase{"part.DXF", kSmallDrawing, quadrel::kDocumentDxf},
                                         KindCase{"cut.TXT", kSmallProgram, quadrel::kDocumentNc},
                                         KindCase{"cut.nc", kSmallProgram, quadrel::kDocumentNc}));

// A drawing adds two lines, the path and then the result, so the path is last but one. The size is
// asserted first because the index size() - 2 would wrap round on a shorter log.
TEST_F(QuadrelDoc, OpeningADrawingLogsThePathAndTheResult) {
    fs::path file = directory / "part.dxf";
    WriteFile(file, kSmallDrawing);
    CQuadrelDoc document;
    ASSERT_TRUE(document.OnOpenDocument(file.string(), nullptr));
    auto texts = Log();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[texts.size() - 2], "Open " + file.string());
    EXPECT_EQ(texts.back(), "Open Dxf Result = 0");
    EXPECT_EQ(document.DrawingOpenResult(), 0);
}

// A file that is no drawing opens no document: shown as an empty drawing, a save would write an
// empty drawing over it. The message says why.
TEST_F(QuadrelDoc, AFileThatIsNoDrawingOpensNoDocument) {
    struct Case {
        const char* name;
        std::string content;
        unsigned int reason;
    };
    // The content that begins with AC1018 holds zero bytes, so its length is given: 6 letters, 6
    // zeros and the final byte make 13. Without it the string would end at the first zero.
    const Case cases[] = {
        {"empty.dxf", "", quadrel::strings::kEmptyFile},
        {"drawing.dxf", std::string("AC1018\0\0\0\0\0\0\x1f", 13), quadrel::strings::kDwgFile},
        {"notes.dxf", "shopping list\nbread\n", quadrel::strings::kNoDxfSection},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        fs::path file = directory / test.name;
        WriteFile(file, test.content);
        CQuadrelDoc document;
        std::string message;
        EXPECT_FALSE(document.OnOpenDocument(file.string(), &message));
        // The message is the reason, a line break and the path, so each kind of refusal has to be
        // told apart and not just reported as a failure.
        EXPECT_EQ(message, quadrel::LoadString(test.reason) + "\n" + file.string());
        EXPECT_EQ(document.DrawingOpenResult(), -1);
        EXPECT_EQ(Log().back(), "Open Dxf Result = -1");
        // A refused open must leave the file byte for byte as it was.
        EXPECT_EQ(ReadFile(file), test.content);
    }
}

TEST_F(QuadrelDoc, ABinaryOrCutShortDrawingIsToldOnce) {
    const std::string whole = kSmallDrawing;
    // Drops everything from ENDSEC on, so the line entity is whole but neither the section nor the
    // file is closed. The document still opens, and only the notice tells of the loss.
    const std::string cut = whole.substr(0, whole.find("  0\nENDSEC"));
    // The length is given because the signature ends in a zero byte: 18 characters of text, CR,
    // LF, 0x1a and the zero make 22.
    std::string binary("AutoCAD Binary DXF\r\n\x1a\0", 22);
    // Each group is its code in two bytes, low byte first, then the value and a closing zero: code
    // 2 with ENTITIES becomes 02 00, the name, 00. The section is empty but properly ended, so the
    // binary form is the only thing to give notice of.
    for (auto [code, value] : {std::pair{0, "SECTION"}, {2, "ENTITIES"}, {0, "ENDSEC"}, {0, "EOF"}})
        binary += std::string{static_cast<char>(code), '\0'} + value + '\0';
    struct Case {
        const char* name;
        std::string content;
        std::string notice;
    };
    const Case cases[] = {
        {"whole.dxf", whole, ""},
        {"cut.dxf", cut, quadrel::LoadString(quadrel::strings::kDrawingCutShort)},
        {"binary.dxf", binary, quadrel::LoadString(quadrel::strings::kBinarySavedAsAscii)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        fs::path file = directory / test.name;
        WriteFile(file, test.content);
        CQuadrelDoc document;
        ASSERT_TRUE(document.OnOpenDocument(file.string(), nullptr));
        EXPECT_EQ(document.OpenNotice(), test.notice);
    }
}

// With a program the path stays the last line, where a drawing would have its result after it.
TEST_F(QuadrelDoc, OpeningAProgramLogsOnlyThePath) {
    fs::path file = directory / "cut.nc";
    WriteFile(file, kSmallProgram);
    CQuadrelDoc document;
    ASSERT_TRUE(document.OnOpenDocument(file.string(), nullptr));
    EXPECT_EQ(Log().back(), "Open " + file.string());
}

// The file exists, so it is the extension that is refused. The document is left with no kind.
TEST_F(QuadrelDoc, OtherExtensionFailsAfterLoggingTheOpen) {
    fs::path file = directory / "drawing.dwg";
    WriteFile(file, "binary");
    CQuadrelDoc document;
    std::string message;
    EXPECT_FALSE(document.OnOpenDocument(file.string(), &message));
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(document.Kind(), quadrel::kDocumentNone);
}

// The 8 lines are in the log without any open; a path logged for the absent file would make it
// longer.
TEST_F(QuadrelDoc, MissingFileFailsBeforeAnythingIsLogged) {
    CQuadrelDoc document;
    std::string message;
    EXPECT_FALSE(document.OnOpenDocument((directory / "absent.dxf").string(), &message));
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(Log().size(), 8u);
}

// Saves to the very path the program was opened from, the case where a write would destroy it. The
// save must fail with a message and leave the text unchanged.
TEST_F(QuadrelDoc, SavingAnNcProgramNeverOverwritesIt) {
    fs::path file = directory / "cut.nc";
    WriteFile(file, kSmallProgram);
    CQuadrelDoc document;
    ASSERT_TRUE(document.OnOpenDocument(file.string(), nullptr));
    std::string message;
    EXPECT_FALSE(document.OnSaveDocument(file.string(), &message));
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(ReadFile(file), kSmallProgram);
}

// The copy is opened again and compared by entity count, not by bytes, since the saved text need
// not match the input.
TEST_F(QuadrelDoc, SavingADrawingWritesIt) {
    fs::path file = directory / "part.dxf";
    fs::path copy = directory / "copy.dxf";
    WriteFile(file, kSmallDrawing);
    CQuadrelDoc document;
    ASSERT_TRUE(document.OnOpenDocument(file.string(), nullptr));
    std::string message;
    EXPECT_TRUE(document.OnSaveDocument(copy.string(), &message)) << message;
    CQuadrelDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(copy.string(), nullptr));
    EXPECT_EQ(reopened.EntityCount(), document.EntityCount());
}

TEST_F(QuadrelDoc, SaveIntoAMissingDirectoryIsReportedAsFailed) {
    fs::path file = directory / "part.dxf";
    WriteFile(file, kSmallDrawing);
    CQuadrelDoc document;
    ASSERT_TRUE(document.OnOpenDocument(file.string(), nullptr));
    std::string message;
    EXPECT_FALSE(document.OnSaveDocument((directory / "no/such/dir/out.dxf").string(), &message));
    EXPECT_FALSE(message.empty());
    // A failed save must not move the document to the new path, or the next save would aim at a
    // place that was never written.
    EXPECT_EQ(document.PathName(), file.string());
}

TEST_F(QuadrelDoc, EveryCorpusDrawingOpensAsADocument) {
    const auto corpus = kwtest::FilesBelow(kwtest::CorpusDirectory() / "dxf");
    if (corpus.empty())
        GTEST_SKIP() << "corpus missing";
    // Counts the drawings that did open, so the test cannot pass when every file was skipped or
    // refused.
    int opened = 0;
    for (const fs::path& path : corpus) {
        if (quadrel::DocumentKindOf(path.string()) != quadrel::kDocumentDxf)
            continue;
        CQuadrelDoc document;
        std::string message;
        // A file without sections is refused (the library's corpus test checks it is the one the
        // corpus manifest says is no drawing); every other one opens.
        if (!document.OnOpenDocument(path.string(), &message)) {
            // Only the first line is compared, as the path follows the line break. A message
            // without a break is compared whole, because substr then takes everything.
            EXPECT_EQ(message.substr(0, message.find('\n')),
                      quadrel::LoadString(quadrel::strings::kNoDxfSection))
                << path;
            continue;
        }
        ++opened;
    }
    EXPECT_GT(opened, 0);
}

} // namespace
