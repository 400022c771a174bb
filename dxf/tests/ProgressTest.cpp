// Progress of the long jobs: what the progress function is told while a drawing is read, saved,
// exploded or offset (monotone, bounded in number, ending at done == total), what a stop does, and that
// watching changes nothing of what is read.
#include "helpers/DxfText.h"

#include "KwDxf.h"
#include "kwtest/CorpusFiles.h"
#include "kwtest/Messages.h"
#include "kwtest/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

using dxf_text::TempFile;

namespace {

struct Report {
    std::uint64_t done, total;
};

// Records every report; answers false from the report numbered stopAt (counted from 1) on.
struct Recorder {
    std::vector<Report> reports;
    std::size_t stopAt = 0;
    kw::dxf::Progress Function() {
        return [this](std::uint64_t done, std::uint64_t total) {
            reports.push_back({done, total});
            return stopAt == 0 || reports.size() < stopAt;
        };
    }
};

// The reports go up, never past their total, keep one total, and end at it.
void ExpectWellFormed(const std::vector<Report>& reports, std::uint64_t total, const std::string& what) {
    ASSERT_FALSE(reports.empty()) << what;
    for (std::size_t i = 0; i < reports.size(); ++i) {
        EXPECT_EQ(reports[i].total, total) << what << " report " << i;
        EXPECT_LE(reports[i].done, reports[i].total) << what << " report " << i;
        if (i > 0) {
            EXPECT_GE(reports[i].done, reports[i - 1].done) << what << " report " << i;
        }
    }
    EXPECT_EQ(reports.back().done, total) << what;
}

// count lines and count closed four-vertex polylines, as ASCII DXF.
std::string LinesAndPolylines(int count) {
    std::ostringstream text;
    text << "0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < count; ++i) {
        text << "0\nLINE\n8\n0\n10\n" << i << ".25\n20\n0.5\n30\n0.0\n11\n" << i << ".75\n21\n3.5\n31\n0.0\n";
        text << "0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n";
        for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}})
            text << "10\n" << i + x << "\n20\n" << 10 + y << "\n";
    }
    text << "0\nENDSEC\n0\nEOF\n";
    return text.str();
}

// The same lines in binary DXF (codes in two bytes, texts ending in a zero byte, reals in eight).
std::string BinaryLines(int count) {
    std::string file("AutoCAD Binary DXF\r\n\x1a\0", 22);
    auto code = [&file](int value) {
        file += static_cast<char>(value & 0xff);
        file += static_cast<char>(value >> 8);
    };
    auto text = [&](int group, const char* value) {
        code(group);
        file.append(value, std::strlen(value) + 1);
    };
    auto real = [&](int group, double value) {
        code(group);
        char bytes[8];
        std::memcpy(bytes, &value, 8);
        file.append(bytes, 8);
    };
    text(0, "SECTION");
    text(2, "ENTITIES");
    for (int i = 0; i < count; ++i) {
        text(0, "LINE");
        text(8, "0");
        for (int group : {10, 20, 30, 11, 21, 31})
            real(group, i + group / 100.0);
    }
    text(0, "ENDSEC");
    text(0, "EOF");
    return file;
}

std::uint64_t FileSize(const std::string& path) {
    return std::filesystem::file_size(path);
}

TEST(Progress, ReadingReportsBytesOfTheFileAChunkAtATime) {
    // Large enough for several of the reader's blocks in either form.
    const struct {
        const char* name;
        std::string content;
        int entities;
    } cases[] = {{"ascii", LinesAndPolylines(40000), 80000}, {"binary", BinaryLines(60000), 60000}};
    for (const auto& file : cases) {
        TempFile temp(file.content);
        Recorder recorder;
        CKwDxf drawing;
        drawing.SetProgress(recorder.Function());
        ASSERT_EQ(drawing.Open(temp.Path().c_str()), 0) << file.name;
        EXPECT_EQ(drawing.GetDataCount(), file.entities) << file.name;
        const std::uint64_t size = FileSize(temp.Path());
        ExpectWellFormed(recorder.reports, size, file.name);
        // A report per block of about a MiB (the reader's buffer), never one per line.
        EXPECT_GE(recorder.reports.size(), 3u) << file.name;
        EXPECT_LE(recorder.reports.size(), size / (512 * 1024) + 3) << file.name;
    }
}

TEST(Progress, EveryCorpusDrawingReadsAlikeWatchedOrNot) {
    int files = 0;
    for (const std::filesystem::path& entry : kwtest::CorpusDrawings()) {
        ++files;
        const std::string path = entry.string();
        kwtest::MessageRecorder quiet;
        CKwDxf plain, watched;
        Recorder recorder;
        watched.SetProgress(recorder.Function());
        const int result = plain.Open(path.c_str());
        ASSERT_EQ(watched.Open(path.c_str()), result) << path;
        EXPECT_EQ(watched.GetDataCount(), plain.GetDataCount()) << path;
        if (result == 0) {
            ExpectWellFormed(recorder.reports, FileSize(path), path);
            EXPECT_LE(recorder.reports.size(), FileSize(path) / (512 * 1024) + 3) << path;
        }
    }
    EXPECT_GT(files, 50);
}

TEST(Progress, AStoppedReadingLeavesAnEmptyDrawingAndSaysWhy) {
    TempFile temp(LinesAndPolylines(40000));
    // The first report comes while the file's kind is still being recognised, the last after the
    // whole file was read.
    for (std::size_t stopAt : {1, 2, 3}) {
        Recorder counting;
        CKwDxf whole;
        whole.SetProgress(counting.Function());
        ASSERT_EQ(whole.Open(temp.Path().c_str()), 0);
        for (std::size_t at : {stopAt, counting.reports.size()}) {
            Recorder recorder;
            recorder.stopAt = at;
            CKwDxf drawing;
            drawing.SetProgress(recorder.Function());
            EXPECT_EQ(drawing.Open(temp.Path().c_str()), -1) << at;
            EXPECT_EQ(drawing.OpenFailureReason(), kw::dxf::OpenFailure::kCancelled) << at;
            EXPECT_EQ(drawing.GetDataCount(), 0) << at;
            EXPECT_EQ(recorder.reports.size(), at) << "no report after the stop";
        }
    }
}

TEST(Progress, SavingReportsEntitiesAndAStopLeavesTheFileAsItWas) {
    TempFile source(LinesAndPolylines(20000));
    CKwDxf drawing;
    ASSERT_EQ(drawing.Open(source.Path().c_str()), 0);
    const std::uint64_t entities = 40000;
    // A folder of the test's own: the count of files in it shows a fresh file left behind.
    const std::filesystem::path directory = kwtest::FreshTestDirectory();
    const std::string target = (directory / "saved.dxf").string();
    std::ofstream(target, std::ios::binary) << "what was there";
    auto filesBeside = [&directory] {
        return std::distance(std::filesystem::directory_iterator(directory),
                             std::filesystem::directory_iterator());
    };
    const auto filesBefore = filesBeside();
    for (std::size_t stopAt : {1, 2, 4}) {
        Recorder recorder;
        recorder.stopAt = stopAt;
        drawing.SetProgress(recorder.Function());
        EXPECT_EQ(drawing.Save(target.c_str()), -1);
        std::ifstream kept(target, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "what was there") << stopAt;
        EXPECT_EQ(filesBeside(), filesBefore) << "the fresh file is gone";
    }
    Recorder recorder;
    drawing.SetProgress(recorder.Function());
    ASSERT_EQ(drawing.Save(target.c_str()), 0);
    ExpectWellFormed(recorder.reports, entities, "save");
    EXPECT_LE(recorder.reports.size(), entities / kw::dxf::kProgressEntityChunk + 2);
    CKwDxf saved;
    ASSERT_EQ(saved.Open(target.c_str()), 0);
    EXPECT_EQ(saved.GetDataCount(), 40000);
}

// The identifiers in one of the history lists, in order.
std::vector<unsigned long> HistoryIds(CKwDxf& drawing, CKwDxf::HistoryList list) {
    std::vector<unsigned long> ids;
    if (drawing.SetHistoryHeadPosition(list) != 0)
        return ids;
    while (drawing.SetHistoryNextPosition(list) == 0) {
        char layer[256];
        unsigned int type = 0, count = 0;
        unsigned long id = 0;
        bool selected = false;
        drawing.GetHistoryParams(list, *layer, type, id, count, selected);
        ids.push_back(id);
    }
    return ids;
}

struct Edit {
    const char* name;
    int (*run)(CKwDxf&);
};
const Edit kEdits[] = {
    {"explode", [](CKwDxf& drawing) { return drawing.ModifyExplode(0.05, 0.01, 50000, 0); }},
    {"offset", [](CKwDxf& drawing) { return drawing.ModifyOffset(0.1, -5, -5, 0, 0, 0, nullptr, 0); }},
};

TEST(Progress, EditsReportTheEntitiesTheyWalk) {
    TempFile source(LinesAndPolylines(20000));
    for (const Edit& edit : kEdits) {
        CKwDxf plain, watched;
        for (CKwDxf* drawing : {&plain, &watched}) {
            ASSERT_EQ(drawing->Open(source.Path().c_str()), 0);
            drawing->SetDataSelectedAll();
        }
        Recorder recorder;
        watched.SetProgress(recorder.Function());
        EXPECT_EQ(edit.run(watched), edit.run(plain)) << edit.name;
        EXPECT_FALSE(watched.IsEditCancelled()) << edit.name;
        EXPECT_EQ(watched.GetDataCount(), plain.GetDataCount()) << edit.name;
        EXPECT_GT(plain.GetDataCount(), 40000) << edit.name;
        ExpectWellFormed(recorder.reports, 40000, edit.name);
        EXPECT_LE(recorder.reports.size(), 40000 / kw::dxf::kProgressEntityChunk + 2) << edit.name;
    }
}

// A stop comes between two entities: the entity the stopping report was made for is left as it is,
// and so is every one after it; the history lists hold exactly what was done before it. The drawing
// alternates lines (odd identifiers, left alone by explode) and squares (even), all selected.
TEST(Progress, AStoppedEditEndsBetweenTwoEntitiesWithThePartDoneInItsHistory) {
    TempFile source(LinesAndPolylines(20000));
    const std::uint64_t total = 40000;
    for (const Edit& edit : kEdits) {
        for (std::size_t stopAt : {1, 2, 3}) {
            SCOPED_TRACE(std::string(edit.name) + " stopped at report " + std::to_string(stopAt));
            CKwDxf drawing;
            ASSERT_EQ(drawing.Open(source.Path().c_str()), 0);
            drawing.SetDataSelectedAll();
            Recorder recorder;
            recorder.stopAt = stopAt;
            drawing.SetProgress(recorder.Function());
            EXPECT_EQ(edit.run(drawing), 0);
            EXPECT_TRUE(drawing.IsEditCancelled());
            ASSERT_EQ(recorder.reports.size(), stopAt) << "no report after the stop";
            const std::uint64_t done = recorder.reports.back().done - 1;
            EXPECT_EQ(recorder.reports.back().done, std::min(stopAt * kw::dxf::kProgressEntityChunk, total));
            const std::vector<unsigned long> removed = HistoryIds(drawing, CKwDxf::HistoryList::kOld);
            const std::vector<unsigned long> created = HistoryIds(drawing, CKwDxf::HistoryList::kNew);
            if (std::string(edit.name) == "explode") {
                // Each square before the stop became four lines.
                std::vector<unsigned long> squares;
                for (unsigned long id = 2; id <= done; id += 2)
                    squares.push_back(id);
                EXPECT_EQ(removed, squares);
                EXPECT_EQ(created.size(), 4 * squares.size());
            } else {
                // Each entity before the stop got one parallel copy; offset removes nothing.
                EXPECT_TRUE(removed.empty());
                EXPECT_EQ(created.size(), done);
            }
            EXPECT_EQ(static_cast<std::uint64_t>(drawing.GetDataCount()),
                      total + created.size() - removed.size());
            // The next edit starts afresh.
            drawing.SetProgress({});
            edit.run(drawing);
            EXPECT_FALSE(drawing.IsEditCancelled());
        }
    }
}

} // namespace
