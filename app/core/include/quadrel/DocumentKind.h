// The kind of a document, chosen by the file's extension without regard to case. This is the one list
// of the extensions Quadrel opens: the document, the file dialog's filter and quadrel-cli all ask here.
#pragma once

#include <string>
#include <vector>

namespace quadrel {

enum DocumentKind : int { kDocumentNone = 0, kDocumentDxf = 1, kDocumentNc = 2 };

// ".dxf" gives a drawing, an NC program extension a program, anything else none.
DocumentKind DocumentKindOf(const std::string& path);

// The extensions of a kind in lower case with their dot, in the order a filter lists them: ".dxf" for
// drawings; ".nc" and ".txt" (the machines' own), then the names CAM software gives G-code programs.
const std::vector<std::string>& ExtensionsOf(DocumentKind kind);

// The file dialog's patterns for a kind: "*.nc;*.NC;*.txt;*.TXT;..." (the dialog matches patterns
// with regard to case, so each extension comes in lower and in upper case).
std::string FilterPatternsOf(DocumentKind kind);

} // namespace quadrel
