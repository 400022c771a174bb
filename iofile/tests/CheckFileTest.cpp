// Directories, path pieces, dated backups and their pruning.
#include "KwCheckFile.h"

#include "helpers/TemporaryDirectory.h"

#include <cctype>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

class CheckFile : public iofiletest::TemporaryDirectoryTest {
protected:
    // The order of a directory listing is unspecified, so the tests compare the number of names,
    // or the names themselves only when one is left.
    std::vector<std::string> Names(const std::string& directory) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(directory))
            names.push_back(entry.path().filename().string());
        return names;
    }
};

TEST_F(CheckFile, CheckDirectoryCreatesEveryMissingLevel) {
    CKwCheckFile check;
    std::string path = PathOf("Data/Log/Old");
    EXPECT_EQ(check.CheckDirectory(path), 1);
    EXPECT_TRUE(std::filesystem::is_directory(path));
    // create_directories is not reached this time, because the path already exists.
    EXPECT_EQ(check.CheckDirectory(path), 1); // existing: nothing to do
}

TEST_F(CheckFile, RelativePathIsRelativeToTheCurrentDirectory) {
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(Directory());
    CKwCheckFile check;
    check.CheckDirectory("Data/Ini");
    // The current directory belongs to the whole process. It is put back before the check, so a
    // failure here cannot disturb later tests.
    std::filesystem::current_path(previous);
    EXPECT_TRUE(std::filesystem::is_directory(Directory() / "Data" / "Ini"));
}

TEST_F(CheckFile, CheckDirectoryFileCreatesTheDirectoryAndLooksForTheFile) {
    CKwCheckFile check;
    std::string directory = PathOf("Data/Ini");
    // The answer is 0 because the file is missing, yet the call has made the directory, which the
    // write below depends on.
    EXPECT_EQ(check.CheckDirectoryFile(directory, "Option.ini"), 0);
    EXPECT_TRUE(std::filesystem::is_directory(directory));
    kwtest::WriteFile(directory + "/Option.ini", "[USER]\n");
    EXPECT_NE(check.CheckDirectoryFile(directory, "Option.ini"), 0);
}

// One row serves both functions: fileName is what GetFileName returns, while result, directory and
// name belong to GetPathFileName.
struct FileNameCase {
    const char* path;
    const char* fileName; // GetFileName
    int result;           // GetPathFileName
    const char* directory;
    const char* name;
};

class PathPieces : public ::testing::TestWithParam<FileNameCase> {};

TEST_P(PathPieces, SplitAtTheLastSlash) {
    CKwCheckFile check;
    const auto& c = GetParam();
    EXPECT_EQ(check.GetFileName(c.path), c.fileName);
    // Both strings start non-empty, so the rows that expect empty text prove that the outputs are
    // really cleared.
    std::string directory = "x", name = "x";
    EXPECT_EQ(check.GetPathFileName(c.path, directory, name), c.result);
    EXPECT_EQ(directory, c.directory);
    EXPECT_EQ(name, c.name);
}

// The rows cover absolute, relative and bare names, a file directly under the root, a trailing
// slash, a dot that occurs only in a directory name, and an empty path.
INSTANTIATE_TEST_SUITE_P(
    Paths, PathPieces,
    ::testing::Values(FileNameCase{"/home/user/Data/Log/Log.txt", "/Log.txt", 1, "/home/user/Data/Log",
                                   "Log.txt"},
                      FileNameCase{"Data/Log.txt", "/Log.txt", 1, "Data", "Log.txt"},
                      FileNameCase{"Log.txt", "Log.txt", 1, "", "Log.txt"}, // a bare name comes back whole
                      FileNameCase{"/Log.txt", "/Log.txt", 1, "", "Log.txt"},
                      FileNameCase{"/home/user/Data/", "", 0, "", ""},
                      FileNameCase{"/home/v1.2/README", "", 0, "", ""}, FileNameCase{"", "", 0, "", ""}));

TEST_F(CheckFile, SaveOldFileCopiesWithDateAndTime) {
    CKwCheckFile check;
    std::string log = PathOf("Log.txt");
    kwtest::WriteFile(log, "previous run\r\n");
    std::string old = PathOf("Log/Old");
    check.SaveOldFile(log, old, 7);
    auto names = Names(old);
    // ASSERT ends the test here when the count is wrong, since the lines below index names[0].
    ASSERT_EQ(names.size(), 1u);
    // Log_YYYYMMDD(hhmmss).txt
    const std::string pattern = "Log_dddddddd(dddddd).txt";
    ASSERT_EQ(names[0].size(), pattern.size()) << names[0];
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // A 'd' in the pattern stands for one digit and every other character for itself, so the
        // check does not depend on when the test runs.
        if (pattern[i] == 'd') {
            // isdigit is undefined for negative values, which a plain char can hold, hence the
            // cast.
            EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(names[0][i]))) << names[0];
        } else {
            EXPECT_EQ(names[0][i], pattern[i]) << names[0];
        }
    }
    EXPECT_EQ(kwtest::ReadFile(old + "/" + names[0]), "previous run\r\n");
    EXPECT_EQ(kwtest::ReadFile(log), "previous run\r\n"); // the source is not changed
}

TEST_F(CheckFile, SaveOldFileOfAMissingFileDoesNothing) {
    CKwCheckFile check;
    std::string old = PathOf("Old");
    std::filesystem::create_directory(old);
    kwtest::WriteFile(old + "/Log_20200101(000000).txt", "kept");
    // With days at -1 a pruning pass would delete the file made above. Its survival shows that the
    // missing source ends the call before CheckOldFile runs.
    check.SaveOldFile(PathOf("missing.txt"), old, -1);
    EXPECT_EQ(Names(old).size(), 1u); // not pruned either
}

TEST_F(CheckFile, CheckOldFileDeletesOnlyFilesOlderThanTheDays) {
    CKwCheckFile check;
    std::string old = PathOf("Old");
    std::filesystem::create_directories(old + "/subdirectory");
    kwtest::WriteFile(old + "/a.txt", "a");
    kwtest::WriteFile(old + "/b", "b");
    check.CheckOldFile(old, 0); // made today: 0 whole days old, not more than 0
    // The three entries are a.txt, b and the subdirectory.
    EXPECT_EQ(Names(old).size(), 3u);
    check.CheckOldFile(old, -1); // 0 days is more than -1: every file goes
    // The subdirectory stays although it is as old as the files, because directories are skipped
    // before their age is looked at.
    EXPECT_EQ(Names(old), std::vector<std::string>{"subdirectory"});
}

TEST_F(CheckFile, CheckOldFileOfAMissingDirectoryDoesNothing) {
    CKwCheckFile check;
    // The directory iterator is opened with an error code, so a missing directory leads to an
    // early return instead of an exception.
    EXPECT_NO_THROW(check.CheckOldFile(PathOf("missing"), 7));
}

} // namespace
