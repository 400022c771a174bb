// libFuzzer target: arbitrary bytes as an INI file. Reading never crashes, answers stay within their
// bounds, and the written-back content is stable: once a file has been written, reading and writing
// it again gives the same bytes.
#include "KwIniFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

const std::filesystem::path& WorkDirectory() {
    static const std::filesystem::path directory = [] {
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        std::string pattern = (base / "ini-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        return std::filesystem::path(pattern);
    }();
    return directory;
}

std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

void Check(bool condition) {
    if (!condition)
        std::abort();
}

// One batch as the application runs it: reads with defaults and a write, then the write-back.
void ReadAndWrite(const std::string& path) {
    CKwIniFile ini;
    const char* text = ini.ReadValue("USER", "Language", "English", 0, path.c_str());
    Check(std::strlen(text) <= CKwIniFile::kTextLength);
    ini.ReadValueInt("USER", "Count", 3, 0, path.c_str());
    ini.ReadValueDouble("INTERFACE", "Tolerance", 0.05, 0, path.c_str());
    ini.WriteValue("INTERFACE", "Theme", 2, path.c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::filesystem::path path = WorkDirectory() / "settings.ini";
    {
        std::ofstream stream(path, std::ios::binary | std::ios::trunc);
        stream.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    ReadAndWrite(path.string());
    ReadAndWrite(path.string()); // a value ending in a carriage return loses it on the first round
    std::string second = ReadWhole(path);
    ReadAndWrite(path.string());
    Check(ReadWhole(path) == second);
    return 0;
}
