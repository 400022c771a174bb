// Saving: the exact bytes of the pairs, what a failed save leaves behind, and the structure of drawings
// that were read only in part.
#include "KwDxf.h"
#include "Records.h"

#include "helpers/SavedStructure.h"

#include "kwtest/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class WriterTest : public ::testing::Test {
protected:
    fs::path Path(const std::string& name) const { return directory_ / name; }

    std::string SaveText(const std::string& source) {
        kwtest::WriteFile(Path("source.dxf"), source);
        CKwDxf drawing;
        EXPECT_EQ(drawing.Open(Path("source.dxf").c_str()), 0);
        EXPECT_EQ(drawing.Save(Path("saved.dxf").c_str()), 0);
        return kwtest::ReadFile(Path("saved.dxf"));
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(directory_.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    const kwtest::ScratchDirectory directory_{"kw-writer"};
};

const std::string kComment = " 999\r\nBELMORAN Quadrel Ver 1.0.0.0 for DXF2008\r\n";

std::string EmptySection(const std::string& name) {
    return "  0\r\nSECTION\r\n  2\r\n" + name + "\r\n  0\r\nENDSEC\r\n";
}

TEST_F(WriterTest, EmptyDrawingIsCommentSixEmptySectionsAndEof) {
    CKwDxf drawing;
    ASSERT_EQ(drawing.Save(Path("empty.dxf").c_str()), 0);
    std::string expected = kComment + EmptySection("HEADER") + EmptySection("CLASSES") +
                           EmptySection("TABLES") + EmptySection("BLOCKS") + EmptySection("ENTITIES") +
                           EmptySection("OBJECTS") + "  0\r\nEOF\r\n";
    EXPECT_EQ(kwtest::ReadFile(Path("empty.dxf")), expected);
}

// Header variables in table order whatever the file's order, code lines padded by their width, every
// value text exactly as read (leading zeros, spaces, exponent form), and every line ending in CR LF.
TEST_F(WriterTest, DrawingIsWrittenWithPaddedCodesAndValuesAsRead) {
    CKwDxf drawing;
    ASSERT_EQ(drawing.Open(KW_TEST_DATA_DIR "/writer/line_r2000.dxf"), 0);
    ASSERT_EQ(drawing.Save(Path("saved.dxf").c_str()), 0);
    std::string expected = kComment +
                           "  0\r\nSECTION\r\n  2\r\nHEADER\r\n"
                           "  9\r\n$INSBASE\r\n 10\r\n0.0\r\n 20\r\n0.0\r\n 30\r\n0.0\r\n"
                           "  9\r\n$ACADVER\r\n  1\r\nAC1015\r\n"
                           "  9\r\n$ACADMAINTVER\r\n 70\r\n     6\r\n"
                           "  0\r\nENDSEC\r\n" +
                           EmptySection("CLASSES") + EmptySection("TABLES") + EmptySection("BLOCKS") +
                           "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n"
                           "  0\r\nLINE\r\n  5\r\n2F\r\n100\r\nAcDbEntity\r\n  8\r\n0\r\n 62\r\n     1\r\n"
                           "100\r\nAcDbLine\r\n 10\r\n1.5\r\n 20\r\n2.50\r\n 30\r\n0.0\r\n"
                           " 11\r\n1.0E+01\r\n 21\r\n text with spaces  \r\n 31\r\n0.0\r\n"
                           "  0\r\nENDSEC\r\n" +
                           EmptySection("OBJECTS") + "  0\r\nEOF\r\n";
    EXPECT_EQ(kwtest::ReadFile(Path("saved.dxf")), expected);
}

TEST_F(WriterTest, NegativeCodeKeepsTwoSpacesBeforeTheSign) {
    std::string saved = SaveText("  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n-1\nname\n  8\n0\n 10\n1\n 20\n2\n"
                                 "  0\nENDSEC\n  0\nEOF\n");
    EXPECT_NE(saved.find("\r\n  -1\r\nname\r\n"), std::string::npos) << saved;
}

// A value longer than a slot keeps is written whole where it stood; the slot answers its start.
TEST_F(WriterTest, OverlongValueIsWrittenWhole) {
    std::string name(300, 'n');
    std::string text(300, 't');
    std::string saved =
        SaveText("  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$PROJECTNAME\n  1\n" + name +
                 "\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n  0\nMTEXT\n  8\n0\n100\nAcDbMText\n 10\n1\n"
                 "  3\n" +
                 text + "\n  1\nend\n  0\nENDSEC\n  0\nEOF\n");
    EXPECT_NE(saved.find("\r\n" + name + "\r\n"), std::string::npos);
    EXPECT_NE(saved.find("  3\r\n" + text + "\r\n  1\r\nend\r\n"), std::string::npos) << saved;
    EXPECT_EQ(saved.find(std::string(301, 't')), std::string::npos);
    CKwDxf reopened;
    ASSERT_EQ(reopened.Open(Path("saved.dxf").c_str()), 0);
    ASSERT_EQ(reopened.EntityRecords().GetCount(), 1u);
    EXPECT_EQ(reopened.EntityRecords().GetHead()->m_kind.ValueOfCode(3), std::string(255, 't'));
}

// A carriage return inside a value line would be a line end to many readers, leaving a line that
// belongs to no pair.
TEST_F(WriterTest, ValueIsNeverWrittenPastALineBreak) {
    std::string saved =
        SaveText("  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$PROJECTNAME\n  1\n"
                 "first\rsecond\n  0\nENDSEC\n  0\nEOF\n");
    EXPECT_EQ(saved_structure::Problem(saved), "");
    EXPECT_EQ(saved.find("second"), std::string::npos);
}

const std::string kR2000Header = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n";

// An application group holds any number of pairs; it is written back where it stood, and the groups
// after it are the entity's own.
TEST_F(WriterTest, ApplicationGroupOfTwoReactorsKeepsTheGroupsAfterIt) {
    std::string saved = SaveText(
        kR2000Header + "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  5\n2A\n102\n{ACAD_REACTORS\n330\n1B\n"
                       "330\n1C\n102\n}\n330\n1F\n100\nAcDbEntity\n  8\nL\n100\nAcDbLine\n 10\n1\n 20\n2\n"
                       "  0\nENDSEC\n  0\nEOF\n");
    EXPECT_NE(saved.find("  0\r\nLINE\r\n  5\r\n2A\r\n102\r\n{ACAD_REACTORS\r\n330\r\n1B\r\n330\r\n1C\r\n"
                         "102\r\n}\r\n330\r\n1F\r\n100\r\nAcDbEntity\r\n  8\r\nL\r\n"
                         "100\r\nAcDbLine\r\n 10\r\n1\r\n 20\r\n2\r\n"),
              std::string::npos)
        << saved;
}

// Some programs give the entity's subclass marker after the layer; it still belongs to the common part,
// the kind's own marker is kept beside it, and both are written where they stood.
TEST_F(WriterTest, EntityMarkerAfterTheLayerLeavesRoomForTheKindMarker) {
    std::string saved =
        SaveText("  0\nSECTION\n  2\nENTITIES\n  0\nSPLINE\n  5\n43\n  8\n0\n100\nAcDbEntity\n"
                 "100\nAcDbSpline\n 70\n8\n 71\n3\n 72\n0\n 73\n0\n 74\n0\n  0\nENDSEC\n  0\nEOF\n");
    EXPECT_NE(
        saved.find("  0\r\nSPLINE\r\n  5\r\n43\r\n  8\r\n0\r\n100\r\nAcDbEntity\r\n100\r\nAcDbSpline\r\n"
                   " 70\r\n8\r\n"),
        std::string::npos)
        << saved;
}

// The ATTRIB entities and the SEQEND after an INSERT are written back with it; a reference that says
// attributes follow and lacks its SEQEND gets one, or a reader would take the next entity for an
// attribute.
TEST_F(WriterTest, InsertWithAttributesIsClosedBySeqend) {
    const std::string insert =
        kR2000Header + "  0\nSECTION\n  2\nENTITIES\n  0\nINSERT\n  8\n0\n100\nAcDbBlockReference\n 66\n1\n"
                       "  2\nB\n 10\n0\n 20\n0\n";
    std::string saved =
        SaveText(insert + "  0\nATTRIB\n  8\n0\n  1\nV\n  0\nSEQEND\n  8\n0\n  0\nLINE\n  8\n0\n"
                          "  0\nENDSEC\n  0\nEOF\n");
    EXPECT_NE(saved.find(" 20\r\n0\r\n  0\r\nATTRIB\r\n  8\r\n0\r\n  1\r\nV\r\n  0\r\nSEQEND\r\n  8\r\n0\r\n"
                         "  0\r\nLINE\r\n"),
              std::string::npos)
        << saved;
    saved = SaveText(insert + "  0\nLINE\n  8\n0\n  0\nENDSEC\n  0\nEOF\n");
    EXPECT_NE(saved.find(" 20\r\n0\r\n  0\r\nSEQEND\r\n  0\r\nLINE\r\n"), std::string::npos) << saved;
}

// A drawing read from a file without HEADER keeps its blocks through a save.
TEST_F(WriterTest, DrawingWithoutHeaderKeepsItsBlocks) {
    SaveText("  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  8\n0\n  2\nB\n 70\n0\n 10\n0\n 20\n0\n 30\n0\n"
             "  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n  0\nENDBLK\n  0\nENDSEC\n  0\nEOF\n");
    CKwDxf reopened;
    ASSERT_EQ(reopened.Open(Path("saved.dxf").c_str()), 0);
    ASSERT_EQ(reopened.BlockList().GetCount(), 1u);
    EXPECT_EQ(reopened.BlockList().GetHead()->entities.GetCount(), 1u);
}

TEST_F(WriterTest, SavingTwiceGivesTheSameBytesAndLeavesNoOtherFile) {
    CKwDxf drawing;
    ASSERT_EQ(drawing.Open(KW_TEST_DATA_DIR "/writer/line_r2000.dxf"), 0);
    ASSERT_EQ(drawing.Save(Path("first.dxf").c_str()), 0);
    ASSERT_EQ(drawing.Save(Path("second.dxf").c_str()), 0);
    ASSERT_EQ(drawing.Save(Path("second.dxf").c_str()), 0);
    EXPECT_EQ(kwtest::ReadFile(Path("first.dxf")), kwtest::ReadFile(Path("second.dxf")));
    EXPECT_EQ(Names(), (std::vector<std::string>{"first.dxf", "second.dxf"}));
}

TEST_F(WriterTest, SaveFailsWhereNoFileCanBeCreated) {
    CKwDxf drawing;
    EXPECT_EQ(drawing.Save(Path("no-such-folder/out.dxf").c_str()), -1);
    fs::create_directory(Path("folder.dxf"));
    EXPECT_EQ(drawing.Save(Path("folder.dxf").c_str()), -1);
    EXPECT_TRUE(fs::is_directory(Path("folder.dxf")));
    EXPECT_EQ(drawing.Save(""), -1);
    EXPECT_EQ(drawing.Save(nullptr), -1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"folder.dxf"}));
}

// A disk that fills up half way: the save reports failure and the drawing that was there survives.
TEST_F(WriterTest, FailedWriteReportsFailureAndLeavesTheOldFileUntouched) {
    kwtest::WriteFile(Path("drawing.dxf"), "the drawing saved before");
    std::string source;
    for (int i = 0; i < 20000; ++i)
        source += "  0\nLINE\n  8\n0\n 10\n" + std::to_string(i) + ".0\n 20\n0.0\n 11\n1.0\n 21\n1.0\n";
    kwtest::WriteFile(Path("large.dxf"),
                      "  0\nSECTION\n  2\nENTITIES\n" + source + "  0\nENDSEC\n  0\nEOF\n");
    CKwDxf drawing;
    ASSERT_EQ(drawing.Open(Path("large.dxf").c_str()), 0);

    struct rlimit previous {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = previous;
    limited.rlim_cur = 64 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    int result = drawing.Save(Path("drawing.dxf").c_str());
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(result, -1);
    EXPECT_EQ(kwtest::ReadFile(Path("drawing.dxf")), "the drawing saved before");
    EXPECT_EQ(Names(), (std::vector<std::string>{"drawing.dxf", "large.dxf"}));
}

TEST_F(WriterTest, SaveKeepsThePermissionsOfTheReplacedFile) {
    kwtest::WriteFile(Path("drawing.dxf"), "old");
    fs::permissions(Path("drawing.dxf"),
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    CKwDxf drawing;
    ASSERT_EQ(drawing.Save(Path("drawing.dxf").c_str()), 0);
    EXPECT_EQ(fs::status(Path("drawing.dxf")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(WriterTest, SaveThroughASymbolicLinkReplacesTheDrawingItPointsTo) {
    kwtest::WriteFile(Path("drawing.dxf"), "old");
    fs::create_symlink("drawing.dxf", Path("link.dxf"));
    CKwDxf drawing;
    ASSERT_EQ(drawing.Save(Path("link.dxf").c_str()), 0);
    EXPECT_TRUE(fs::is_symlink(Path("link.dxf")));
    EXPECT_NE(kwtest::ReadFile(Path("drawing.dxf")), "old");
}

// A file cut off anywhere still saves with every section closed and EOF last, and the saved file reads
// back into a drawing that saves to the same bytes.
TEST_F(WriterTest, TruncatedDrawingSavesWellFormed) {
    const fs::path corpus = fs::path(KW_CORPUS_DIR) / "dxf";
    const std::vector<std::string> files = {"netdxf/sample_2000.dxf", "dxf2gcode/Teile.dxf",
                                            "ezdxf/ASCII_R12.dxf"};
    if (!fs::exists(corpus / files[0]))
        GTEST_SKIP() << "no corpus";
    constexpr int kCuts = 23;
    for (const std::string& file : files) {
        std::string whole = kwtest::ReadFile(corpus / file);
        for (int cut = 1; cut < kCuts; ++cut) {
            SCOPED_TRACE(file + " cut at " + std::to_string(cut) + "/" + std::to_string(kCuts));
            std::string saved = SaveText(whole.substr(0, whole.size() * cut / kCuts));
            EXPECT_EQ(saved_structure::Problem(saved), "");
            CKwDxf reopened;
            ASSERT_EQ(reopened.Open(Path("saved.dxf").c_str()), 0);
            ASSERT_EQ(reopened.Save(Path("again.dxf").c_str()), 0);
            EXPECT_TRUE(saved == kwtest::ReadFile(Path("again.dxf")));
        }
    }
}

} // namespace
