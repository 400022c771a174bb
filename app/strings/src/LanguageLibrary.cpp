// Loading a language library. Its table is copied on load, bounded in entries and text length,
// so a faulty library can neither make the program read without end nor leave texts that vanish
// when the library is unloaded.
#include "quadrel/Strings.h"

#include "kw/Registry.h"

#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <string>
#include <unordered_map>

namespace quadrel {

namespace {

constexpr unsigned int kMaximumEntries = 65536;
constexpr std::size_t kMaximumTextLength = 4096;

struct LoadedLanguage {
    void* handle = nullptr;
    std::unordered_map<unsigned int, std::string> texts;
};

LoadedLanguage& Loaded() {
    static LoadedLanguage loaded;
    return loaded;
}

} // namespace

const char* ReplacedText(unsigned int number) {
    const auto& texts = Loaded().texts;
    auto found = texts.find(number);
    return found == texts.end() ? nullptr : found->second.c_str();
}

bool LoadLanguageLibraryFile(const std::string& absolutePath) {
    // dlopen searches its path list for a name without a slash and resolves a relative name
    // against the current directory; only an absolute path names the library we mean.
    if (absolutePath.empty() || absolutePath.front() != '/')
        return false;
    ReleaseLanguageLibrary();
    void* handle = dlopen(absolutePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return false;
    auto function = reinterpret_cast<QuadrelLanguageStringsFunction>(dlsym(handle, kLanguageEntryPoint));
    unsigned int count = 0;
    const QuadrelStringEntry* table = function ? function(&count) : nullptr;
    if (!table || count == 0 || count > kMaximumEntries) {
        dlclose(handle);
        return false;
    }
    auto& loaded = Loaded();
    for (unsigned int i = 0; i < count; ++i) {
        if (!table[i].text)
            continue;
        loaded.texts.emplace(table[i].number,
                             std::string(table[i].text, strnlen(table[i].text, kMaximumTextLength)));
    }
    loaded.handle = handle;
    return true;
}

bool LoadLanguageLibrary(const std::string& programDirectory) {
    if (programDirectory.empty() || programDirectory.front() != '/')
        return false;
    const std::filesystem::path relative = std::filesystem::path(kLanguageDirectory) / kLanguageLibraryName;
    std::filesystem::path path = std::filesystem::path(programDirectory) / relative;
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        const auto installed = kw::InstalledLibraryDirectory(programDirectory);
        if (!installed.empty())
            path = installed / relative;
    }
    return LoadLanguageLibraryFile(path.string());
}

void ReleaseLanguageLibrary() {
    auto& loaded = Loaded();
    loaded.texts.clear();
    if (loaded.handle) {
        dlclose(loaded.handle);
        loaded.handle = nullptr;
    }
}

bool IsLanguageLibraryLoaded() {
    return Loaded().handle != nullptr;
}

} // namespace quadrel
