/*
 * Finds test input files below the corpus folder fixed at build time by KW_CORPUS_DIR; drawings
 * are filtered by extension, programs are not.
 */
#include "kwtest/CorpusFiles.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace kwtest {

namespace {

std::string Lower(std::string text) {
    // tolower is undefined for negative values other than EOF, hence the cast through unsigned
    // char.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

std::filesystem::path CorpusDirectory() {
    return KW_CORPUS_DIR;
}

std::vector<std::filesystem::path> FilesBelow(const std::filesystem::path& folder,
                                              const std::string& extension) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // With an error code, a missing folder gives false instead of an exception.
    if (!std::filesystem::is_directory(folder, error))
        return files;
    const std::string wanted = Lower(extension);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
        if (entry.is_regular_file() && (wanted.empty() || Lower(entry.path().extension().string()) == wanted))
            files.push_back(entry.path());
    // Directory iteration has no specified order; sorting keeps runs repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::filesystem::path> CorpusDrawings() {
    return FilesBelow(CorpusDirectory() / "dxf", ".dxf");
}

std::vector<std::filesystem::path> CorpusPrograms() {
    return FilesBelow(CorpusDirectory() / "nc");
}

} // namespace kwtest
