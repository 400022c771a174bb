// The program log: line format, the length limit and the open and close rules.
#include "KwLogFile.h"

#include "helpers/TemporaryDirectory.h"

#include <string>

namespace {

class LogFile : public iofiletest::TemporaryDirectoryTest {};

// Whether text is one line "[YYYY.MM.DD, hh:mm:ss-mmm] : " + message + CR LF, digits where the
// pattern has letters.
bool IsStampedLine(const std::string& text, const std::string& message) {
    // The pattern is 29 characters long, so a line with an empty message has 29 + 0 + 2 = 31
    // bytes.
    const std::string pattern = "[dddd.dd.dd, dd:dd:dd-ddd] : ";
    // The exact length keeps text[i] in range below and rejects a second line or other extra
    // bytes.
    if (text.size() != pattern.size() + message.size() + 2)
        return false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Only the shape is checked: any digit passes for a d, so month 99 would match.
        bool matches = pattern[i] == 'd' ? text[i] >= '0' && text[i] <= '9' : text[i] == pattern[i];
        if (!matches)
            return false;
    }
    return text.compare(pattern.size(), std::string::npos, message + "\r\n") == 0;
}

TEST_F(LogFile, EmptyTextGetsTheStampAndTheLineEnd) {
    std::string path = PathOf("Log.txt");
    CKwLogFile log;
    ASSERT_NE(log.OpenLog(path, 1), CKwLogFile::kInvalidHandle);
    EXPECT_EQ(log.SaveLog(""), 31u); // "[2026.03.05, 14:07:09-045] : " and CR LF
    // The log is still open here, so the line has to reach the file by the time SaveLog returns,
    // not at CloseLog.
    std::string text = kwtest::ReadFile(path);
    EXPECT_TRUE(IsStampedLine(text, "")) << text;
}

TEST_F(LogFile, LinesAreAppendedInOrder) {
    std::string path = PathOf("Log.txt");
    CKwLogFile log;
    log.OpenLog(path, 0);
    // Opening with 0 leaves out the stamp: 10 characters plus CR LF give 12, and 19 plus 2 give 21
    // below.
    EXPECT_EQ(log.SaveLog("Open a.dxf"), 12u);
    EXPECT_EQ(log.SaveLog("Open Dxf Result = 0"), 21u);
    EXPECT_EQ(kwtest::ReadFile(path), "Open a.dxf\r\nOpen Dxf Result = 0\r\n");
}

TEST_F(LogFile, TextsUpTo980CharactersAreWritten) {
    std::string path = PathOf("Log.txt");
    CKwLogFile log;
    log.OpenLog(path, 1);
    EXPECT_EQ(log.SaveLog(std::string(980, 'x')), 29u + 980u + 2u);
    // A refused text returns 0xFFFFFFFF, unlike the 0 of a closed log; the limit counts the
    // message without its stamp.
    EXPECT_EQ(log.SaveLog(std::string(981, 'y')), 0xFFFFFFFFu);
    // The exact length also proves that nothing of the 981 characters was written.
    EXPECT_TRUE(IsStampedLine(kwtest::ReadFile(path), std::string(980, 'x')));
}

TEST_F(LogFile, OpenTruncatesAndCloseReports) {
    std::string path = PathOf("Log.txt");
    kwtest::WriteFile(path, "last run\r\n");
    CKwLogFile log;
    EXPECT_EQ(log.CloseLog(), 1); // not open
    log.OpenLog(path, 0);
    EXPECT_EQ(log.IsOpenLog(), 1);
    EXPECT_EQ(kwtest::ReadFile(path), "");
    EXPECT_NE(log.CloseLog(), 0);
    EXPECT_EQ(log.IsOpenLog(), 0);
    EXPECT_EQ(log.SaveLog("after close"), 0u);
    EXPECT_EQ(kwtest::ReadFile(path), "");
}

TEST_F(LogFile, LogThatCannotBeCreatedStaysClosed) {
    CKwLogFile log;
    // PathOf only builds the path; with no directory named missing, creating the file fails.
    EXPECT_EQ(log.OpenLog(PathOf("missing/Log.txt"), 1), CKwLogFile::kInvalidHandle);
    EXPECT_EQ(log.IsOpenLog(), 0);
    EXPECT_EQ(log.GetHandleLogFile(), CKwLogFile::kInvalidHandle);
    EXPECT_EQ(log.SaveLog("lost"), 0u);
}

TEST_F(LogFile, SecondOpenMovesToTheNewFile) {
    CKwLogFile log;
    log.OpenLog(PathOf("first.txt"), 0);
    // There is no CloseLog in between: the second OpenLog alone has to redirect later lines.
    log.OpenLog(PathOf("second.txt"), 0);
    log.SaveLog("line");
    EXPECT_EQ(kwtest::ReadFile(PathOf("first.txt")), "");
    EXPECT_EQ(kwtest::ReadFile(PathOf("second.txt")), "line\r\n");
}

} // namespace
