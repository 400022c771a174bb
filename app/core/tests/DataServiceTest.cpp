/*
 * Runs the data service on real directories: the tree and the log it makes at the start, the copy
 * it keeps of the last run's log, the format of a log line, and the lines left by access to the
 * settings. The DataRoot tests check the choice of the directory that all this lies under. Each
 * test works in a fresh directory of its own. InitDataPaths comes before any other call on a
 * service, and the log is read only once it has been closed, by CloseLog or by the end of the
 * service.
 */
#include "quadrel/DataService.h"
#include "TestDirectory.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

using kwtest::FreshTestDirectory;
using quadrel::CDataService;
using quadrel::testing::LogTexts;

// The service joins paths by appending to the root, so the root must end in a slash: "/tmp/a"
// becomes "/tmp/a/".
std::string RootOf(const fs::path& directory) {
    return directory.string() + "/";
}

TEST(DataService, FirstRunCreatesTheTreeAndLogsEightPaths) {
    fs::path directory = FreshTestDirectory();
    std::string root = RootOf(directory);
    {
        // The inner block ends the service, and with it the log, before the file is read below.
        CDataService service;
        service.InitDataPaths(root);
        EXPECT_EQ(service.OptionFile(), root + "Data/Ini/Option.ini");
        EXPECT_EQ(service.CustomFile(), root + "Data/Ini/Custom.ini");
    }
    for (const char* sub : {"Data", "Data/Log", "Data/Log/Old", "Data/Ini"})
        EXPECT_TRUE(fs::is_directory(directory / sub)) << sub;
    // In the order they are logged: the root, its four directories, then the log and the two
    // settings files.
    std::vector<std::string> expected = {root,
                                         root + "Data/",
                                         root + "Data/Log/",
                                         root + "Data/Log/Old/",
                                         root + "Data/Ini/",
                                         root + "Data/Log/Log.txt",
                                         root + "Data/Ini/Option.ini",
                                         root + "Data/Ini/Custom.ini"};
    EXPECT_EQ(LogTexts(directory / "Data/Log/Log.txt"), expected);
}

TEST(DataService, SecondRunKeepsADatedCopyAndStartsAfresh) {
    fs::path directory = FreshTestDirectory();
    {
        CDataService first;
        first.InitDataPaths(RootOf(directory));
        // Follows the eight paths of the start, so it is the last line of the first log. That is
        // how the copy is recognised below.
        first.WriteLog("first run");
    }
    {
        CDataService second;
        second.InitDataPaths(RootOf(directory));
    }
    std::vector<fs::path> copies;
    for (const auto& entry : fs::directory_iterator(directory / "Data/Log/Old"))
        copies.push_back(entry.path());
    ASSERT_EQ(copies.size(), 1u);
    std::string name = copies[0].filename().string();
    // Only the fixed start of the name is compared, as the rest changes with the time of the run.
    EXPECT_EQ(name.rfind("Log_", 0), 0u) << name;
    EXPECT_EQ(copies[0].extension(), ".txt");
    EXPECT_EQ(LogTexts(copies[0]).back(), "first run");
    auto texts = LogTexts(directory / "Data/Log/Log.txt");
    // The new log holds its own eight paths and nothing carried over from the first run.
    EXPECT_EQ(texts.size(), 8u);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "first run"), 0);
}

TEST(DataService, EverySettingsAccessIsLogged) {
    fs::path directory = FreshTestDirectory();
    CDataService service;
    service.InitDataPaths(RootOf(directory));
    quadrel::OptionData option;
    quadrel::CustomData custom;
    service.GetDataOption(option);
    service.SetDataOption(option);
    service.GetDataCustom(custom);
    service.SetDataCustom(custom);
    // The service is still alive here, so the log is closed by hand before it is read.
    service.CloseLog();
    auto texts = LogTexts(directory / "Data/Log/Log.txt");
    ASSERT_EQ(texts.size(), 12u);
    // Skips the eight paths of the start; the four calls must follow in the order they were made.
    EXPECT_EQ(std::vector<std::string>(texts.begin() + 8, texts.end()),
              (std::vector<std::string>{"DataService::GetDataOption", "DataService::SetDataOption",
                                        "DataService::GetDataCustom", "DataService::SetDataCustom"}));
    EXPECT_TRUE(fs::exists(directory / "Data/Ini/Option.ini"));
    EXPECT_TRUE(fs::exists(directory / "Data/Ini/Custom.ini"));
}

TEST(DataService, LogLinesCarryTheTimeStampAndEndInCarriageReturnLineFeed) {
    fs::path directory = FreshTestDirectory();
    {
        CDataService service;
        service.InitDataPaths(RootOf(directory));
    }
    std::string text = kwtest::ReadFile(directory / "Data/Log/Log.txt");
    // Stops the test on a short log: substr throws when it starts past the end of the text.
    ASSERT_GT(text.size(), 30u);
    EXPECT_EQ(text[0], '[');
    // The bracket opens at 0 and closes at 25, which leaves 24 characters for the time stamp.
    EXPECT_EQ(text.substr(25, 4), "] : ");
    // The first line feed must come right after the first carriage return. With neither in the
    // text this fails too, since npos + 1 wraps round to 0.
    EXPECT_EQ(text.find('\n'), text.find('\r') + 1);
}

TEST(DataRoot, WritableProgramDirectoryIsUsed) {
    fs::path directory = FreshTestDirectory();
    // Set to the opposite of the expected answer, so the function has to write it.
    bool fellBack = true;
    EXPECT_EQ(quadrel::ChooseDataRoot(RootOf(directory), &fellBack), RootOf(directory));
    EXPECT_FALSE(fellBack);
}

TEST(DataRoot, ReadOnlyProgramDirectoryFallsBackToTheUsersDataDirectory) {
    // Permission bits do not hold the superuser back, so the directory would still be writable and
    // there would be no fallback to see.
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser writes everywhere";
    fs::path directory = FreshTestDirectory();
    fs::path program = directory / "bin";
    fs::path home = directory / "xdg";
    fs::create_directories(program);
    chmod(program.c_str(), 0555);
    // Leads the fallback into the test's own directory, so the real data directory of the user is
    // not touched.
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    bool fellBack = false;
    std::string root = quadrel::ChooseDataRoot(RootOf(program), &fellBack);
    // The permissions and the environment are put back before the checks, so that the directory
    // can be cleaned up and later tests in this process do not see the variable.
    chmod(program.c_str(), 0755);
    unsetenv("XDG_DATA_HOME");
    EXPECT_TRUE(fellBack);
    EXPECT_EQ(root, (home / "quadrel").string() + "/");
    EXPECT_TRUE(fs::is_directory(home / "quadrel"));
}

TEST(DataRoot, AnInstalledTreeKeepsItsDataInTheUsersDataDirectory) {
    fs::path directory = FreshTestDirectory();
    fs::path program = directory / "bin";
    fs::path home = directory / "xdg";
    fs::create_directories(program);
    // A lib/quadrel beside bin is what marks an installed tree. The program directory stays
    // writable here, so the fallback can only come from this mark.
    fs::create_directories(directory / "lib" / "quadrel");
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    bool fellBack = false;
    std::string root = quadrel::ChooseDataRoot(RootOf(program), &fellBack);
    unsetenv("XDG_DATA_HOME");
    EXPECT_TRUE(fellBack);
    EXPECT_EQ(root, (home / "quadrel").string() + "/");
}

} // namespace
