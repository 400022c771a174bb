/*
 * Exports a small drawing to an NC program and reads the program back to count its entities, so
 * the checks rest on what was written as well as on the summary the export returns. The drawing is
 * exported whole, then by selection, then with progress callbacks, and must keep its own entity
 * count when the block reference is expanded for the export. The export settings are tested apart
 * from this, by a round trip through an ini file and by values that make no sense.
 */
#include "quadrel/NcExport.h"
#include "TestDirectory.h"

#include <KwDxf.h>
#include <KwNC.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

using kwtest::FreshTestDirectory;
using kwtest::WriteFile;
using quadrel::NcExportData;

// Two circles and a reference to a block holding a square: three contours, of which the block's
// only becomes one when the export expands the reference.
const char* kDrawing =
    "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nSQUARE\n10\n0\n20\n0\n"
    "0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n10\n0\n20\n0\n10\n10\n20\n0\n10\n10\n20\n10\n10\n0\n20\n10\n"
    "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
    "0\nCIRCLE\n8\n0\n10\n50\n20\n50\n40\n5\n"
    "0\nCIRCLE\n8\n0\n10\n80\n20\n50\n40\n5\n"
    "0\nINSERT\n8\n0\n2\nSQUARE\n10\n100\n20\n0\n"
    "0\nENDSEC\n0\nEOF\n";

// Counts what the program draws by parsing it again, with the dialect fixed so that no setting
// affects the count. The expected numbers hold cutting moves alone: rapid moves between contours
// add nothing.
int ProgramEntities(const std::string& path) {
    CKwNC program;
    program.OpenWithDialect(path.c_str(), kKwNcDialectMachine);
    return program.GetDataCount();
}

TEST(NcExport, ExportsTheWholeDrawingOrItsSelectionAndLeavesTheDrawingAlone) {
    const auto directory = FreshTestDirectory();
    WriteFile(directory / "part.dxf", kDrawing);
    CKwDxf drawing;
    ASSERT_EQ(drawing.Open((directory / "part.dxf").string().c_str()), 0);
    const int entities = drawing.GetDataCount();
    NcExportData data;
    data.toolRadius = 1.0;
    kw::cam::ExportSummary summary;
    std::string message;
    const std::string output = (directory / "part.nc").string();
    ASSERT_TRUE(quadrel::ExportNcProgram(drawing, data, "part.dxf", output, summary, message)) << message;
    EXPECT_EQ(summary.cut, 3);
    // Two circles of two half arcs each, the square's four sides.
    EXPECT_EQ(ProgramEntities(output), 2 * 2 + 4);
    // The reference was expanded for the export, yet the drawing must still hold the reference
    // itself and not the square's outline in its place.
    EXPECT_EQ(drawing.GetDataCount(), entities);

    // Steps from the head to the first entity to learn its id, which is the only way the test gets
    // one. In kDrawing that is the circle at 50,50, so the selection is a single contour of two
    // half arcs.
    drawing.SetDataHeadPosition();
    drawing.SetDataNextPosition();
    char layer[512] = {};
    unsigned int type = 0, count = 0;
    unsigned long id = 0;
    bool selected = false;
    drawing.GetDataParams(*layer, type, id, count, selected);
    drawing.SetDataSelected(id);
    data.selectionOnly = 1;
    // Writes over the program of the first export, so a count of 2 also shows that nothing of the
    // earlier 8 entities is left in the file.
    ASSERT_TRUE(quadrel::ExportNcProgram(drawing, data, "part.dxf", output, summary, message)) << message;
    EXPECT_EQ(summary.cut, 1);
    EXPECT_EQ(ProgramEntities(output), 2);
    EXPECT_EQ(drawing.GetDataCount(), entities);
}

// Binary mode keeps line ends as they are in the file, so that comparing two texts compares their
// bytes.
std::string FileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Each job of the export tells how far it came, going up to its end, and watching changes nothing of
// the program written.
TEST(NcExport, EachJobReportsUpToItsEnd) {
    const auto directory = FreshTestDirectory();
    WriteFile(directory / "part.dxf", kDrawing);
    CKwDxf drawing;
    ASSERT_EQ(drawing.Open((directory / "part.dxf").string().c_str()), 0);
    NcExportData data;
    data.toolRadius = 1.0;
    kw::cam::ExportSummary summary;
    std::string message;
    const std::string plain = (directory / "plain.nc").string(),
                      watched = (directory / "watched.nc").string();
    ASSERT_TRUE(quadrel::ExportNcProgram(drawing, data, "part.dxf", plain, summary, message)) << message;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> reports[4];
    // Makes the callback for one job. The job number is captured by value because the callback
    // runs after record has returned; reports is captured by reference so that all four callbacks
    // fill the test's own array.
    auto record = [&reports](int job) {
        return [&reports, job](std::uint64_t done, std::uint64_t total) {
            reports[job].push_back({done, total});
            return true;
        };
    };
    const kw::cam::ExportProgress progress{record(0), record(1), record(2), record(3)};
    ASSERT_TRUE(quadrel::ExportNcProgram(drawing, data, "part.dxf", watched, summary, message, progress))
        << message;
    // Both exports take the same drawing, settings and name, so the callbacks are the only
    // difference that could show in the files.
    EXPECT_EQ(FileText(watched), FileText(plain));
    // Entities walked (two circles and the square's four sides once the reference is exploded),
    // contours, cuts.
    const std::uint64_t totals[] = {0, 6, 3, 3};
    for (int job = 0; job < 4; ++job) {
        SCOPED_TRACE(job);
        // Ends the test if a job never reported, since back() on an empty vector is undefined.
        ASSERT_FALSE(reports[job].empty());
        for (std::size_t i = 1; i < reports[job].size(); ++i)
            EXPECT_GE(reports[job][i].first, reports[job][i - 1].first);
        EXPECT_EQ(reports[job].back().first, reports[job].back().second);
        // The total of job 0 is not compared, so its 0 in the table is never used; for that job
        // the test asks only that the reports never go down and that the last one reaches its own
        // total.
        if (job > 0) {
            EXPECT_EQ(reports[job].back().second, totals[job]);
        }
    }
}

TEST(NcExport, SettingsComeBackAsWrittenAndNonsenseReadsAsTheDefaults) {
    const std::string path = (FreshTestDirectory() / "Option.ini").string();
    NcExportData written;
    written.dialect = quadrel::kNcDialectStandard;
    written.toolRadius = 0.75;
    written.side = 2;
    written.layers = "CUT,INNER";
    written.joinTolerance = 0.01;
    written.closedOnly = 1;
    written.lead = 2.5;
    written.decimals = 3;
    written.feed = 1500;
    written.selectionOnly = 1;
    quadrel::CDataNcExportManager().Write(written, path);
    NcExportData read;
    quadrel::CDataNcExportManager().Read(read, path);
    EXPECT_EQ(read.dialect, written.dialect);
    EXPECT_DOUBLE_EQ(read.toolRadius, written.toolRadius);
    EXPECT_EQ(read.side, written.side);
    EXPECT_EQ(read.layers, written.layers);
    EXPECT_DOUBLE_EQ(read.joinTolerance, written.joinTolerance);
    EXPECT_EQ(read.closedOnly, written.closedOnly);
    EXPECT_DOUBLE_EQ(read.lead, written.lead);
    EXPECT_EQ(read.decimals, written.decimals);
    EXPECT_DOUBLE_EQ(read.feed, written.feed);
    EXPECT_EQ(read.selectionOnly, written.selectionOnly);

    // The same object is read into again and still holds 0.75, side 2, 3 decimals and feed 1500
    // from the first half. A Read that merely skipped a bad value would leave those behind, and
    // the comparison with the defaults would show it. The nan matters because it compares false
    // with every bound, so a plain range check can let it through.
    WriteFile(path, "[NC_EXPORT]\nDIALECT=7\nTOOL_RADIUS=-1\nSIDE=9\nDECIMALS=40\nFEED=nan\n");
    quadrel::CDataNcExportManager().Read(read, path);
    const NcExportData defaults;
    EXPECT_EQ(read.dialect, defaults.dialect);
    EXPECT_EQ(read.toolRadius, defaults.toolRadius);
    EXPECT_EQ(read.side, defaults.side);
    EXPECT_EQ(read.decimals, defaults.decimals);
    EXPECT_EQ(read.feed, defaults.feed);
}

} // namespace
