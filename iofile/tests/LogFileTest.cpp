// The program log: line format, the length limit and the open and close rules.
#include "KwLogFile.h"

#include "helpers/TemporaryDirectory.h"

#include <regex>
#include <string>

namespace {

using iofiletest::ReadWhole;

class LogFile : public iofiletest::TemporaryDirectoryTest {};

const std::regex kStampedLine(R"(\[\d{4}\.\d{2}\.\d{2}, \d{2}:\d{2}:\d{2}-\d{3}\] : (.*)\r\n)");

TEST_F(LogFile, EmptyTextGetsTheStampAndTheLineEnd) {
    std::string path = PathOf("Log.txt");
    CKwLogFile log;
    ASSERT_NE(log.OpenLog(path, 1), CKwLogFile::kInvalidHandle);
    EXPECT_EQ(log.SaveLog(""), 31u); // "[2026.03.05, 14:07:09-045] : " and CR LF
    std::smatch match;
    std::string text = ReadWhole(path);
    ASSERT_TRUE(std::regex_match(text, match, kStampedLine)) << text;
    EXPECT_EQ(match[1], "");
}

TEST_F(LogFile, LinesAreAppendedInOrder) {
    std::string path = PathOf("Log.txt");
    CKwLogFile log;
    log.OpenLog(path, 0);
    EXPECT_EQ(log.SaveLog("Open a.dxf"), 12u);
    EXPECT_EQ(log.SaveLog("Open Dxf Result = 0"), 21u);
    EXPECT_EQ(ReadWhole(path), "Open a.dxf\r\nOpen Dxf Result = 0\r\n");
}

TEST_F(LogFile, TextsUpTo980CharactersAreWritten) {
    std::string path = PathOf("Log.txt");
    CKwLogFile log;
    log.OpenLog(path, 1);
    EXPECT_EQ(log.SaveLog(std::string(980, 'x')), 29u + 980u + 2u);
    EXPECT_EQ(log.SaveLog(std::string(981, 'y')), 0xFFFFFFFFu);
    std::string text = ReadWhole(path);
    EXPECT_EQ(text.size(), 1011u);
    EXPECT_EQ(text.find('y'), std::string::npos);
}

TEST_F(LogFile, OpenTruncatesAndCloseReports) {
    std::string path = PathOf("Log.txt");
    iofiletest::WriteWhole(path, "last run\r\n");
    CKwLogFile log;
    EXPECT_EQ(log.CloseLog(), 1); // not open
    log.OpenLog(path, 0);
    EXPECT_EQ(log.IsOpenLog(), 1);
    EXPECT_EQ(ReadWhole(path), "");
    EXPECT_NE(log.CloseLog(), 0);
    EXPECT_EQ(log.IsOpenLog(), 0);
    EXPECT_EQ(log.SaveLog("after close"), 0u);
    EXPECT_EQ(ReadWhole(path), "");
}

TEST_F(LogFile, LogThatCannotBeCreatedStaysClosed) {
    CKwLogFile log;
    EXPECT_EQ(log.OpenLog(PathOf("missing/Log.txt"), 1), CKwLogFile::kInvalidHandle);
    EXPECT_EQ(log.IsOpenLog(), 0);
    EXPECT_EQ(log.GetHandleLogFile(), CKwLogFile::kInvalidHandle);
    EXPECT_EQ(log.SaveLog("lost"), 0u);
}

TEST_F(LogFile, SecondOpenMovesToTheNewFile) {
    CKwLogFile log;
    log.OpenLog(PathOf("first.txt"), 0);
    log.OpenLog(PathOf("second.txt"), 0);
    log.SaveLog("line");
    EXPECT_EQ(ReadWhole(PathOf("first.txt")), "");
    EXPECT_EQ(ReadWhole(PathOf("second.txt")), "line\r\n");
}

} // namespace
