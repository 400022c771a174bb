/*
 * Tells a document's kind from its file extension and builds wildcard patterns from the same
 * lists, whose entries must be in lower case with their dot because DocumentKindOf lowers a path's
 * extension before comparing.
 */
#include "quadrel/DocumentKind.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace quadrel {

namespace {

std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Raised(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

bool Lists(const std::vector<std::string>& extensions, const std::string& extension) {
    return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

} // namespace

// The lists are static, so the returned reference stays valid; a kind that is neither drawing nor
// program gets the empty list.
const std::vector<std::string>& ExtensionsOf(DocumentKind kind) {
    static const std::vector<std::string> drawing{".dxf"};
    static const std::vector<std::string> program{".nc", ".txt", ".ngc", ".gcode", ".gc", ".tap", ".cnc"};
    static const std::vector<std::string> none;
    return kind == kDocumentDxf ? drawing : kind == kDocumentNc ? program : none;
}

DocumentKind DocumentKindOf(const std::string& path) {
    // "PART.NC" yields ".nc" and so an NC program; a name without an extension yields an empty
    // string, which no list holds.
    const std::string extension = Lowered(std::filesystem::path(path).extension().string());
    if (Lists(ExtensionsOf(kDocumentDxf), extension))
        return kDocumentDxf;
    if (Lists(ExtensionsOf(kDocumentNc), extension))
        return kDocumentNc;
    return kDocumentNone;
}

std::string FilterPatternsOf(DocumentKind kind) {
    std::string patterns;
    for (const std::string& extension : ExtensionsOf(kind)) {
        // Gives both spellings for file systems that tell case apart: ".dxf" becomes
        // "*.dxf;*.DXF".
        for (const std::string& spelling : {extension, Raised(extension)}) {
            if (!patterns.empty())
                patterns += ';';
            patterns += '*' + spelling;
        }
    }
    return patterns;
}

} // namespace quadrel
