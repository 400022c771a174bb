// Progress while a program is read: what the progress function is told (bytes of the file, monotone,
// a report per MiB, ending at done == total), what a stop does, and that reading in blocks changes
// nothing of what is read, also where a line or its line end falls across a block's end.
#include "helpers/NcProgram.h"

#include "kwtest/CorpusFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::uint64_t kBlock = std::uint64_t{1} << 20;
constexpr KwNcDialect kDialects[] = {kKwNcDialectMachine, kKwNcDialectStandard, kKwNcDialectAuto};

struct Report {
    std::uint64_t done, total;
};

// Records every report; answers false from the report numbered stopAt (counted from 1) on.
struct Recorder {
    std::vector<Report> reports;
    std::size_t stopAt = 0;
    kw::Progress Function() {
        return [this](std::uint64_t done, std::uint64_t total) {
            reports.push_back({done, total});
            return stopAt == 0 || reports.size() < stopAt;
        };
    }
};

// Lines that every dialect reads: each G01 block ends at (i, i) for its number i.
std::string Lines(int count, const char* lineEnd) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "G01X" + std::to_string(i) + "Y" + std::to_string(i) + lineEnd;
    return text;
}

void ExpectSameEntities(const std::vector<nctest::Entity>& read,
                        const std::vector<nctest::Entity>& expected) {
    ASSERT_EQ(read.size(), expected.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].type, expected[i].type) << "entity " << i;
        for (int k = 0; k < 7; ++k)
            EXPECT_EQ(read[i].a[k], expected[i].a[k]) << "entity " << i << " a" << k;
    }
}

TEST(NcProgress, ReportsGoUpPerMibAndEndAtTheFileSize) {
    const std::string path = nctest::WriteProgram(Lines(300000, "\r\n")); // about 5 MiB
    const std::uint64_t size = std::filesystem::file_size(path);
    for (KwNcDialect dialect : kDialects) {
        SCOPED_TRACE(dialect);
        Recorder recorder;
        CKwNC nc;
        nc.SetProgress(recorder.Function());
        nc.OpenWithDialect(path.c_str(), dialect);
        EXPECT_FALSE(nc.IsOpenCancelled());
        EXPECT_EQ(nc.GetDataCount(), 300000);
        // One reading for both dialects of the automatic choice: one pass over the bytes.
        ASSERT_GE(recorder.reports.size(), 2u);
        EXPECT_LE(recorder.reports.size(), size / kBlock + 2);
        for (std::size_t i = 0; i < recorder.reports.size(); ++i) {
            EXPECT_EQ(recorder.reports[i].total, size);
            EXPECT_LE(recorder.reports[i].done, size);
            if (i > 0) {
                EXPECT_GE(recorder.reports[i].done, recorder.reports[i - 1].done);
            }
        }
        EXPECT_EQ(recorder.reports.back().done, size);
    }
}

TEST(NcProgress, AStopLeavesAnEmptyProgramAndNoLaterReport) {
    const std::string path = nctest::WriteProgram(Lines(200000, "\n"));
    Recorder whole;
    CKwNC unstopped;
    unstopped.SetProgress(whole.Function());
    unstopped.Open(path.c_str());
    ASSERT_GE(whole.reports.size(), 3u);
    for (KwNcDialect dialect : kDialects) {
        for (std::size_t stopAt :
             {std::size_t{1}, std::size_t{2}, whole.reports.size()}) { // last: at the end
            SCOPED_TRACE(std::to_string(dialect) + " stop at " + std::to_string(stopAt));
            CKwNC nc;
            nctest::OpenText(nc, "G01X1Y1\nG01X2Y2\n", kKwNcDialectMachine);
            Recorder recorder;
            recorder.stopAt = stopAt;
            nc.SetProgress(recorder.Function());
            nc.OpenWithDialect(path.c_str(), dialect);
            EXPECT_EQ(recorder.reports.size(), stopAt);
            EXPECT_TRUE(nc.IsOpenCancelled());
            EXPECT_EQ(nc.GetDataCount(), 0);
            EXPECT_TRUE(nctest::Walk(nc).empty());
            double x0 = 1, y0 = 1, z0 = 1, x1 = 0, y1 = 0, z1 = 0;
            nc.GetDrawFit(x0, y0, z0, x1, y1, z1);
            EXPECT_GT(x0, x1); // the reset box of an empty program
            // The next reading that is not stopped reads whole.
            nc.SetProgress({});
            nc.OpenWithDialect(path.c_str(), dialect);
            EXPECT_FALSE(nc.IsOpenCancelled());
            EXPECT_EQ(nc.GetDataCount(), 200000);
        }
    }
}

// Comment lines of length bytes in all (at least 2).
std::string Comments(std::size_t length) {
    std::string text;
    while (length - text.size() > 160)
        text += "(" + std::string(78, '-') + "\n";
    return text + "(" + std::string(length - text.size() - 2, '-') + "\n";
}

// A line, a CR LF pair, a line end and an over-long line (whose dropped rest would read as a block of
// its own) cut by the end of the first MiB read as they do in a small file.
TEST(NcProgress, LinesAcrossABlocksEndReadWhole) {
    const std::string longLine = "G01X5Y6" + std::string(2040, ' ') + "G01X9Y9\n";
    const std::string tail = "G01X7Y8\r\nG02X9Y8I1J0\r" + longLine + "G03X1Y1I-4J-4";
    const long long longStart = static_cast<long long>(tail.find("G01X5Y6"));
    // Where the first MiB ends, in bytes into the tail: before it, at its lines' starts and ends,
    // between CR and LF, where the long line is cut short, in the last line.
    const long long cuts[] = {-12,
                              -3,
                              0,
                              3,
                              7,
                              8,
                              9,
                              20,
                              21,
                              longStart + 1000,
                              longStart + 2047,
                              longStart + 2050,
                              static_cast<long long>(tail.size()) - 3};
    for (KwNcDialect dialect : kDialects) {
        const std::vector<nctest::Entity> expected = nctest::ReadEntities("G01X1Y1\n" + tail, dialect);
        ASSERT_GE(expected.size(), 3u);
        for (long long cut : cuts) {
            SCOPED_TRACE(std::to_string(dialect) + " cut " + std::to_string(cut));
            const std::string text =
                Comments(static_cast<std::size_t>(static_cast<long long>(kBlock) - cut - 8)) + "G01X1Y1\n" +
                tail;
            ExpectSameEntities(nctest::ReadEntities(text, dialect), expected);
        }
    }
}

// A program whose size is not known (a pipe) reports the bytes so far against 0, and last the bytes
// read as both.
TEST(NcProgress, AProgramFromAPipeReportsItsBytes) {
    const std::string text = Lines(150000, "\n");
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    std::thread writer([&] {
        std::size_t written = 0;
        while (written < text.size()) {
            const ssize_t got = ::write(ends[1], text.data() + written, text.size() - written);
            if (got <= 0)
                break;
            written += static_cast<std::size_t>(got);
        }
        ::close(ends[1]);
    });
    Recorder recorder;
    CKwNC nc;
    nc.SetProgress(recorder.Function());
    nc.OpenWithDialect(("/proc/self/fd/" + std::to_string(ends[0])).c_str(), kKwNcDialectAuto);
    writer.join();
    ::close(ends[0]);
    EXPECT_EQ(nc.GetDataCount(), 150000);
    ASSERT_GE(recorder.reports.size(), 2u);
    for (std::size_t i = 0; i + 1 < recorder.reports.size(); ++i)
        EXPECT_EQ(recorder.reports[i].total, 0u);
    EXPECT_EQ(recorder.reports.back().done, text.size());
    EXPECT_EQ(recorder.reports.back().total, text.size());
}

TEST(NcProgress, EveryCorpusProgramReadsAlikeWatchedOrNot) {
    const std::vector<std::filesystem::path> programs = kwtest::CorpusPrograms();
    if (programs.empty())
        GTEST_SKIP() << "no corpus";
    for (const std::filesystem::path& program : programs) {
        for (KwNcDialect dialect : kDialects) {
            SCOPED_TRACE(program.string() + " dialect " + std::to_string(dialect));
            CKwNC plain;
            const KwNcDialect plainDialect = plain.OpenWithDialect(program.c_str(), dialect);
            Recorder recorder;
            CKwNC watched;
            watched.SetProgress(recorder.Function());
            EXPECT_EQ(watched.OpenWithDialect(program.c_str(), dialect), plainDialect);
            EXPECT_EQ(watched.GetBadArcCount(), plain.GetBadArcCount());
            ExpectSameEntities(nctest::Walk(watched), nctest::Walk(plain));
            ASSERT_FALSE(recorder.reports.empty());
            EXPECT_EQ(recorder.reports.back().done, std::filesystem::file_size(program));
        }
    }
}

} // namespace
