// Progress of the long jobs: what the progress function is told while a drawing is read, saved,
// exploded or offset (monotone, bounded in number, ending at done == total), what a stop does, and that
// watching changes nothing of what is read.
#include "helpers/DxfText.h"

#include "KwDxf.h"
#include "kwtest/CorpusFiles.h"
#include "kwtest/Messages.h"
#include "kwtest/ScratchDirectory.h"

#include <gtest/gtest.h>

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

TEST(Progress, EditsReportTheEntitiesTheyWalkAndAlwaysComplete) {
    TempFile source(LinesAndPolylines(20000));
    struct Edit {
        const char* name;
        int (*run)(CKwDxf&);
    };
    const Edit edits[] = {
        {"explode", [](CKwDxf& drawing) { return drawing.ModifyExplode(0.05, 0.01, 50000, 0); }},
        {"offset", [](CKwDxf& drawing) { return drawing.ModifyOffset(0.1, -5, -5, 0, 0, 0, nullptr, 0); }},
    };
    for (const Edit& edit : edits) {
        CKwDxf plain, watched;
        for (CKwDxf* drawing : {&plain, &watched}) {
            ASSERT_EQ(drawing->Open(source.Path().c_str()), 0);
            drawing->SetDataSelectedAll();
        }
        Recorder recorder;
        recorder.stopAt = 1; // asked to stop at once: an edit completes all the same
        watched.SetProgress(recorder.Function());
        EXPECT_EQ(edit.run(watched), edit.run(plain)) << edit.name;
        EXPECT_EQ(watched.GetDataCount(), plain.GetDataCount()) << edit.name;
        EXPECT_GT(plain.GetDataCount(), 40000) << edit.name;
        ExpectWellFormed(recorder.reports, 40000, edit.name);
        EXPECT_LE(recorder.reports.size(), 40000 / kw::dxf::kProgressEntityChunk + 2) << edit.name;
    }
}

} // namespace
