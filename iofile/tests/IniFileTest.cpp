// The INI store: what a file reads as, what reads and writes do to the memory copy, and what is
// written back when.
#include "KwIniFile.h"

#include "helpers/TemporaryDirectory.h"

#include <climits>
#include <csignal>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace std::string_literals;

class IniFile : public iofiletest::TemporaryDirectoryTest {};

// Appending instead of "K" + text keeps GCC 12's -Wrestrict false positive away at -O3.
std::string KeyName(int number) {
    std::string name = "K";
    name += std::to_string(number);
    return name;
}

// Exposes the write-back so that its failures can be tested.
class SavingIniFile : public CKwIniFile {
public:
    using CKwIniFile::FileSave;
};

TEST_F(IniFile, ReadOfAMissingFileCreatesItWithTheDefault) {
    std::string path = PathOf("Option.ini");
    {
        // The inner scope ends the object's life, and its destructor writes the content back. The
        // file can only be checked after the closing brace. Many tests below use the same pattern.
        CKwIniFile ini;
        EXPECT_STREQ(ini.ReadValue("USER", "Language", "English", 0, path.c_str()), "English");
        EXPECT_FALSE(std::filesystem::exists(path)); // nothing is written before the write-back
    }
    EXPECT_EQ(kwtest::ReadFile(path), "[USER]\nLanguage=English\n");
}

TEST_F(IniFile, KeysAndValuesAreKeptExactly) {
    std::string path = PathOf("a.ini");
    kwtest::WriteFile(path, "[S]\nA = 1\nb=Two Words \r\n");
    CKwIniFile ini;
    // Blanks around '=' belong to the key and the value, so the key must be asked for as "A " and
    // the value starts with a blank.
    EXPECT_STREQ(ini.ReadValue("S", "A ", "x", 0, path.c_str()), " 1");
    EXPECT_STREQ(ini.ReadValue("S", "b", "x", 0, path.c_str()), "Two Words ");
    // "B" does not match "b", so the default is returned and stored as a new key.
    EXPECT_STREQ(ini.ReadValue("S", "B", "case", 0, path.c_str()), "case"); // comparisons are exact
}

TEST_F(IniFile, LineEndsAfterAValueAreDropped) {
    std::string path = PathOf("a.ini");
    // Both carriage returns after the 1 go, not just the one before the newline. "B=" followed by
    // a line end leaves an empty value, which is still a value, so the default is not used.
    kwtest::WriteFile(path, "[S]\r\nA=1\r\r\nB=\r\n");
    CKwIniFile ini;
    EXPECT_STREQ(ini.ReadValue("S", "A", "x", 0, path.c_str()), "1");
    EXPECT_STREQ(ini.ReadValue("S", "B", "x", 0, path.c_str()), "");
}

TEST_F(IniFile, SettingsFixtureReadsAsTheApplicationWroteIt) {
    std::string path = PathOf("Option.ini");
    std::filesystem::copy_file(KW_TEST_DATA_DIR "/Option.ini", path);
    {
        CKwIniFile ini;
        EXPECT_STREQ(ini.ReadValue("USER", "Language", "Korean", 0, path.c_str()), "English");
        EXPECT_EQ(ini.ReadValueDouble("USER", "Spline Tolerance", 1.0, 0, path.c_str()), 0.05);
        // The key includes its trailing blank. The stored text " 3 " reads as 3, since parsing
        // skips the leading blank and stops at the trailing one.
        EXPECT_EQ(ini.ReadValueInt("USER", "Count ", 0, 0, path.c_str()), 3);
        EXPECT_EQ(ini.ReadValueInt("INTERFACE", "Theme", 0, 0, path.c_str()), 2);
    }
    // Reading a number does not rewrite it: "Count = 3 " comes back with its blanks as stored, not
    // as a formatted 3.
    EXPECT_EQ(kwtest::ReadFile(path), "[USER]\nLanguage=English\nSpline Tolerance=0.0500000000\nCount = 3 \n"
                                      "[INTERFACE]\nTheme=2\n");
}

TEST_F(IniFile, RepeatedSectionContinuesTheEarlierOne) {
    std::string path = PathOf("a.ini");
    kwtest::WriteFile(path, "[S]\nA=1\n[T]\nC=3\n[S]\nB=2\n");
    {
        CKwIniFile ini;
        EXPECT_STREQ(ini.ReadValue("S", "B", "x", 0, path.c_str()), "2");
    }
    // The second [S] adds to the first, so B moves up beside A and the repeated header disappears
    // from the written file.
    EXPECT_EQ(kwtest::ReadFile(path), "[S]\nA=1\nB=2\n[T]\nC=3\n");
}

TEST_F(IniFile, RepeatedKeyIsKeptTwiceAndTheFirstIsFound) {
    std::string path = PathOf("a.ini");
    kwtest::WriteFile(path, "[S]\nA=1\nA=2\n");
    {
        CKwIniFile ini;
        EXPECT_STREQ(ini.ReadValue("S", "A", "x", 0, path.c_str()), "1");
        // Lookup stops at the first match, so the write changes only the first A and leaves the
        // second as it was.
        ini.WriteValue("S", "A", "9", path.c_str());
    }
    EXPECT_EQ(kwtest::ReadFile(path), "[S]\nA=9\nA=2\n");
}

TEST_F(IniFile, DoubleDefaultIsStoredWithTenDecimals) {
    std::string path = PathOf("a.ini");
    {
        CKwIniFile ini;
        // The default is turned into text, stored, and parsed back from there. The result
        // therefore equals 0.05 only if ten decimals carry the value.
        EXPECT_EQ(ini.ReadValueDouble("S", "Tolerance", 0.05, 0, path.c_str()), 0.05);
        // The type of the default picks the overload: 7 is stored as an integer, -2.5 below with
        // ten decimals.
        EXPECT_EQ(ini.ReadValue("S", "Count", 7, 0, path.c_str()), 7);
        EXPECT_EQ(ini.ReadValue("S", "Scale", -2.5, 0, path.c_str()), -2.5);
    }
    EXPECT_EQ(kwtest::ReadFile(path), "[S]\nTolerance=0.0500000000\nCount=7\nScale=-2.5000000000\n");
}

TEST_F(IniFile, NumbersReadAsTheStandardConversionsRead) {
    std::string path = PathOf("a.ini");
    kwtest::WriteFile(path, "[N]\na=  42abc\nb=abc\nc=99999999999\nd=-99999999999\ne= 1.5e3x\nf=+0.25\ng=\n");
    CKwIniFile ini;
    EXPECT_EQ(ini.ReadValueInt("N", "a", 0, 0, path.c_str()), 42);
    // The key exists, so the default 5 plays no part; text without leading digits reads as 0.
    EXPECT_EQ(ini.ReadValueInt("N", "b", 5, 0, path.c_str()), 0);
    // 99999999999 does not fit an int and is clamped to the nearest end of the range, as is its
    // negative below.
    EXPECT_EQ(ini.ReadValueInt("N", "c", 0, 0, path.c_str()), INT_MAX);
    EXPECT_EQ(ini.ReadValueInt("N", "d", 0, 0, path.c_str()), INT_MIN);
    // Parsing takes 1.5e3 after the blank and stops at the x.
    EXPECT_EQ(ini.ReadValueDouble("N", "e", 0, 0, path.c_str()), 1500.0);
    EXPECT_EQ(ini.ReadValueDouble("N", "f", 0, 0, path.c_str()), 0.25);
    // An empty value is a stored value, so the result is 0 and not the default 3.
    EXPECT_EQ(ini.ReadValueDouble("N", "g", 3, 0, path.c_str()), 0.0);
}

TEST_F(IniFile, LastLineWithoutNewlineIsReadWhole) {
    std::string path = PathOf("a.ini");
    kwtest::WriteFile(path, "[S]\nA=12345");
    CKwIniFile ini;
    // The file ends without a newline, but bytes were read before the end, so the last line still
    // counts.
    EXPECT_STREQ(ini.ReadValue("S", "A", "x", 0, path.c_str()), "12345");
}

TEST_F(IniFile, SectionWithoutKeysGetsASecondSectionOfItsName) {
    std::string path = PathOf("a.ini");
    kwtest::WriteFile(path, "[E]\n[S]\nA=1\n");
    {
        CKwIniFile ini;
        // A read searches only sections that have keys. It passes over the empty [E] and appends a
        // second one at the end, while the first header is kept.
        EXPECT_STREQ(ini.ReadValue("E", "K", "d", 0, path.c_str()), "d");
    }
    EXPECT_EQ(kwtest::ReadFile(path), "[E]\n[S]\nA=1\n[E]\nK=d\n");
}

TEST_F(IniFile, WriteFillsTheFirstSectionOfItsNameEvenWithoutKeys) {
    std::string path = PathOf("a.ini");
    kwtest::WriteFile(path, "[E]\n[S]\nA=1\n");
    {
        CKwIniFile ini;
        // Unlike a read, a write accepts a section without keys, so K lands under the existing
        // [E].
        ini.WriteValue("E", "K", "v", path.c_str());
        ini.WriteValueInt("New", "N", 3, path.c_str());
        ini.WriteValueDouble("S", "A", 0.125, path.c_str());
    }
    EXPECT_EQ(kwtest::ReadFile(path), "[E]\nK=v\n[S]\nA=0.1250000000\n[New]\nN=3\n");
}

TEST_F(IniFile, LinesThatAreNeitherHeadersNorKeysAreDropped) {
    std::string path = PathOf("a.ini");
    // "[a]b]" is no header because its first ']' is not its last character, and "[T" has none at
    // all. "=no key" has nothing before '='. "before=skipped" comes ahead of any header. "k==v"
    // splits at the first '=', giving key k and value "=v".
    kwtest::WriteFile(path,
                      "before=skipped\n; comment\n[S]\n\n=no key\nplain text\n[a]b]\n[]\nx=1\n[T\nk==v\n");
    {
        CKwIniFile ini;
        EXPECT_STREQ(ini.ReadValue("", "x", "d", 0, path.c_str()), "1");
    }
    EXPECT_EQ(kwtest::ReadFile(path), "[S]\n[]\nx=1\nk==v\n");
}

TEST_F(IniFile, TextResultsStayValidWhileOtherKeysAreAdded) {
    std::string path = PathOf("a.ini");
    CKwIniFile ini;
    // The pointer leads into a value held by its own unique_ptr, so adding more keys does not move
    // it. Overwriting that key or switching to another file would end this.
    const char* first = ini.ReadValue("S", "A", "first", 0, path.c_str());
    for (int i = 0; i < 100; ++i)
        ini.ReadValue("S", KeyName(i).c_str(), "v", 0, path.c_str());
    EXPECT_STREQ(first, "first");
}

TEST_F(IniFile, LongestKeyAndValueSurviveTheRoundTrip) {
    std::string path = PathOf("a.ini");
    std::string key(CKwIniFile::kTextLength, 'k');
    std::string value(CKwIniFile::kTextLength - 1, 'v');
    // The final '=' checks that only the first one on the line separates key from value. At both
    // limits the line is 2 * kTextLength + 1 characters, within what the reader keeps.
    value += "=";
    {
        CKwIniFile ini;
        ini.WriteValue("S", key.c_str(), value.c_str(), path.c_str());
    }
    CKwIniFile ini;
    EXPECT_EQ(ini.ReadValue("S", key.c_str(), "x", 0, path.c_str()), value);
}

TEST_F(IniFile, LongerTextsAreCutAtACharacterBoundary) {
    std::string path = PathOf("a.ini");
    std::string value(CKwIniFile::kTextLength - 1, 'v');
    value += "\xC3\xA9\xC3\xA9"; // two characters of two bytes each, the first across the limit
    CKwIniFile ini;
    // The text is three bytes over the limit, and the first dropped byte is the second half of a
    // character. The cut moves back one byte, leaving kTextLength - 1.
    ini.WriteValue("S", "A", value.c_str(), path.c_str());
    EXPECT_EQ(std::string(ini.ReadValue("S", "A", "x", 0, path.c_str())),
              std::string(CKwIniFile::kTextLength - 1, 'v'));
}

TEST_F(IniFile, OverlongLinesAndOddBytesReadWithoutHarm) {
    std::string path = PathOf("a.ini");
    // The s suffix keeps the zero bytes in the literal. A zero ends a line's text, so B reads as
    // 1, and "[\0]" shrinks to "[", which is no header, leaving C in section S.
    kwtest::WriteFile(path, "[S]\nA=" + std::string(100000, 'x') + "\nB=1\0hidden\n[\0]\nC=2\n"s);
    CKwIniFile ini;
    EXPECT_EQ(std::string(ini.ReadValue("S", "A", "d", 0, path.c_str())).size(), CKwIniFile::kTextLength);
    EXPECT_STREQ(ini.ReadValue("S", "B", "d", 0, path.c_str()), "1");
    EXPECT_STREQ(ini.ReadValue("S", "C", "d", 0, path.c_str()), "2");
}

TEST_F(IniFile, WriteToAnotherFileWritesTheFirstBack) {
    std::string first = PathOf("first.ini"), second = PathOf("second.ini");
    CKwIniFile ini;
    ini.WriteValue("S", "A", "1", first.c_str());
    // Naming another path saves the first file before the second is opened. B itself stays in
    // memory until the object is destroyed, so the second file does not exist yet.
    ini.WriteValue("S", "B", "2", second.c_str());
    EXPECT_EQ(kwtest::ReadFile(first), "[S]\nA=1\n");
    EXPECT_FALSE(std::filesystem::exists(second));
}

TEST_F(IniFile, ReadFromAnotherFileDoesNotLoseWrites) {
    std::string first = PathOf("first.ini"), second = PathOf("second.ini");
    {
        CKwIniFile ini;
        ini.WriteValue("S", "A", "1", first.c_str());
        // A read switches files just as a write does, so A must reach the first file here. The
        // default B is then saved to the second by the destructor.
        ini.ReadValue("S", "B", "2", 0, second.c_str());
    }
    EXPECT_EQ(kwtest::ReadFile(first), "[S]\nA=1\n");
    EXPECT_EQ(kwtest::ReadFile(second), "[S]\nB=2\n");
}

TEST_F(IniFile, WriteBackKeepsPermissionsAndFollowsALink) {
    std::string target = PathOf("real.ini"), link = PathOf("link.ini");
    kwtest::WriteFile(target, "[S]\nA=1\n");
    ::chmod(target.c_str(), 0640);
    std::filesystem::create_symlink(target, link);
    {
        CKwIniFile ini;
        ini.WriteValue("S", "A", "2", link.c_str());
    }
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    // The link is resolved before the temporary file is created, so the rename replaces real.ini
    // and the link remains.
    EXPECT_EQ(kwtest::ReadFile(target), "[S]\nA=2\n");
    struct stat status {};
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    // The written file is a new one; its mode matches because it was copied from the old file
    // before the rename.
    EXPECT_EQ(status.st_mode & 0777, 0640u);
}

TEST_F(IniFile, FailedWriteBackReportsAndLeavesTheFileAsItWas) {
    std::string path = PathOf("a.ini");
    std::string old = "[S]\nA=old\n";
    kwtest::WriteFile(path, old);
    SavingIniFile ini;
    ini.WriteValue("S", "A", std::string(200, 'n').c_str(), path.c_str());
    // Together the 51 values take more than 10,000 bytes, well past the 4096 allowed below.
    for (int i = 0; i < 50; ++i)
        ini.WriteValue("S", KeyName(i).c_str(), std::string(200, 'v').c_str(), path.c_str());

    // A full disk: writes beyond 4 KiB fail.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Exceeding the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write fail with an error that FileSave can report.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    // Only the soft limit is lowered. The hard one stays, so the process may raise the soft limit
    // again afterwards.
    limited.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    int result = ini.FileSave(path.c_str());
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // The limit and the handler are both restored before any check, because they apply to the
    // whole process and the checks may write output of their own.
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(result, -1);
    EXPECT_EQ(kwtest::ReadFile(path), old);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(Directory()))
        ++files;
    EXPECT_EQ(files, 1); // no temporary file is left behind

    // The content is still there and reaches the disk once the disk has room.
    EXPECT_EQ(ini.FileSave(path.c_str()), 0);
    // A failed save leaves the sections in memory, which is why the second attempt has everything
    // to write. Success also forgets the path, so the destructor does not save again.
    EXPECT_NE(kwtest::ReadFile(path), old);
}

TEST_F(IniFile, FileThatCannotBeReadIsNotReplaced) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser reads every file";
    std::string path = PathOf("a.ini");
    kwtest::WriteFile(path, "[S]\nA=1\nB=2\n");
    ::chmod(path.c_str(), 0200);
    {
        SavingIniFile ini;
        // Mode 0200 allows writing only, so opening for reading fails with an error other than a
        // missing file. The default is still returned and kept in memory.
        EXPECT_STREQ(ini.ReadValue("S", "A", "default", 0, path.c_str()), "default");
        // The destructor attempts the same save at the end of the scope and is refused too. The
        // mode is changed only after that, so that the test can read the file.
        EXPECT_EQ(ini.FileSave(path.c_str()), -1);
    }
    ::chmod(path.c_str(), 0600);
    EXPECT_EQ(kwtest::ReadFile(path), "[S]\nA=1\nB=2\n");
}

TEST_F(IniFile, WriteBackToAnUnwritablePlaceReports) {
    SavingIniFile ini;
    std::string missingDirectory = PathOf("missing/a.ini");
    ini.WriteValue("S", "A", "1", missingDirectory.c_str());
    // The temporary file goes beside the target, so a missing directory already fails at its
    // creation.
    EXPECT_EQ(ini.FileSave(missingDirectory.c_str()), -1);
    std::string directory = PathOf("directory.ini");
    std::filesystem::create_directory(directory);
    // Here the temporary file can be created and filled, but a file cannot be renamed over a
    // directory. The failure comes at the last step and the directory stays.
    EXPECT_EQ(ini.FileSave(directory.c_str()), -1);
    EXPECT_TRUE(std::filesystem::is_directory(directory));
}

} // namespace
