/*
 * Loads, releases and refuses a language library through the public functions and judges the
 * outcome mainly by what StringText returns for known numbers. The loaded table belongs to the
 * whole process, not to a test object, so the fixture releases it after each test and the next one
 * starts from the program's own texts. Cases that need another folder layout build it below the
 * scratch directory, some with a copy of the real library.
 */
#include "quadrel/Strings.h"

#include "kwtest/ScratchDirectory.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// The fixture library is built into Language/ beside this test program.
fs::path ProgramDirectory() {
    // The link leads to the running executable, so the folder is found whatever the current
    // directory is, and canonical gives the absolute path that the loader insists on.
    return fs::canonical("/proc/self/exe").parent_path();
}

class LanguageLibrary : public testing::Test {
protected:
    void TearDown() override { quadrel::ReleaseLanguageLibrary(); }
    // A folder of that name in the test's scratch directory.
    fs::path Folder(const std::string& name) const {
        fs::create_directories(scratch_ / name);
        return scratch_ / name;
    }

    const kwtest::ScratchDirectory scratch_{"quadrel-language"};
};

TEST_F(LanguageLibrary, ReplacesItsTextsAndKeepsTheOthers) {
    ASSERT_TRUE(quadrel::LoadLanguageLibrary(ProgramDirectory().string()));
    EXPECT_TRUE(quadrel::IsLanguageLibraryLoaded());
    EXPECT_STREQ(quadrel::StringText(64002), "명령");
    EXPECT_STREQ(quadrel::StringText(57345), "준비");
    // The library brings no replacement for this number, so the program's own text shows through.
    EXPECT_STREQ(quadrel::StringText(64417), "ERASE");
}

TEST_F(LanguageLibrary, ReleaseRestoresTheProgramsTexts) {
    ASSERT_TRUE(quadrel::LoadLanguageLibrary(ProgramDirectory().string()));
    quadrel::ReleaseLanguageLibrary();
    EXPECT_FALSE(quadrel::IsLanguageLibraryLoaded());
    EXPECT_STREQ(quadrel::StringText(64002), "Command");
}

TEST_F(LanguageLibrary, MissingLibraryLeavesTheProgramsTexts) {
    const fs::path empty = Folder("missing");
    EXPECT_FALSE(quadrel::LoadLanguageLibrary(empty.string()));
    EXPECT_STREQ(quadrel::StringText(64003), "Kwik Tools");
}

TEST_F(LanguageLibrary, RelativeDirectoryIsRefused) {
    EXPECT_FALSE(quadrel::LoadLanguageLibrary("."));
    EXPECT_FALSE(quadrel::LoadLanguageLibraryFile("Language/Quadrel_Korean.so"));
    EXPECT_FALSE(quadrel::IsLanguageLibraryLoaded());
}

TEST_F(LanguageLibrary, LibraryInTheCurrentDirectoryIsNotLoaded) {
    const fs::path elsewhere = Folder("cwd");
    const fs::path empty = Folder("empty");
    fs::create_directories(elsewhere / quadrel::kLanguageDirectory);
    fs::copy_file(ProgramDirectory() / quadrel::kLanguageDirectory / quadrel::kLanguageLibraryName,
                  elsewhere / quadrel::kLanguageDirectory / quadrel::kLanguageLibraryName,
                  fs::copy_options::overwrite_existing);
    fs::path previous = fs::current_path();
    fs::current_path(elsewhere);
    // The result is kept rather than checked here, because the current directory is shared by the
    // whole process and must be put back before an expectation can report.
    bool loaded = quadrel::LoadLanguageLibrary(empty.string());
    fs::current_path(previous);
    EXPECT_FALSE(loaded);
    EXPECT_STREQ(quadrel::StringText(64002), "Command");
}

TEST_F(LanguageLibrary, AnInstalledProgramFindsItInItsLibraryDirectory) {
    const fs::path prefix = Folder("prefix");
    const fs::path language = prefix / "lib" / "quadrel" / quadrel::kLanguageDirectory;
    fs::create_directories(prefix / "bin");
    fs::create_directories(language);
    fs::copy_file(ProgramDirectory() / quadrel::kLanguageDirectory / quadrel::kLanguageLibraryName,
                  language / quadrel::kLanguageLibraryName, fs::copy_options::overwrite_existing);
    // bin holds no language folder, so the loader's first path does not exist and it turns to the
    // installed library directory, here prefix/lib/quadrel.
    EXPECT_TRUE(quadrel::LoadLanguageLibrary((prefix / "bin").string()));
    EXPECT_STREQ(quadrel::StringText(64002), "명령");
}

TEST_F(LanguageLibrary, FileWithoutTableIsRefused) {
    const fs::path fake = scratch_ / "fake.so";
    {
        FILE* file = fopen(fake.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        fputs("not a library", file);
        fclose(file);
    }
    // Plain text is no shared object, so dlopen itself fails and no entry point is looked up.
    EXPECT_FALSE(quadrel::LoadLanguageLibraryFile(fake.string()));
    EXPECT_FALSE(quadrel::IsLanguageLibraryLoaded());
}

} // namespace
