/*
 * Gives each test its own directory under the system's temporary path, removes it afterwards, and
 * reads and writes whole files byte for byte.
 */
#include "TemporaryDirectory.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace iofiletest {

void TemporaryDirectoryTest::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kwiofile-XXXXXX").string();
    // mkdtemp replaces the six X in place, so pattern holds the real name only after this call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
}

void TemporaryDirectoryTest::TearDown() {
    std::error_code ignored;
    // Owner rights come back first, since a test may have taken them away and remove_all could
    // then fail.
    std::filesystem::permissions(directory_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(directory_, ignored);
}

std::string ReadWhole(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

void WriteWhole(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace iofiletest
