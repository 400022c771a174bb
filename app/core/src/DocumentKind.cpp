#include "quadrel/DocumentKind.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace quadrel {

DocumentKind DocumentKindOf(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".dxf")
        return kDocumentDxf;
    if (extension == ".nc" || extension == ".txt")
        return kDocumentNc;
    return kDocumentNone;
}

} // namespace quadrel
