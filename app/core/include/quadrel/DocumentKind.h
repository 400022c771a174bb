// The kind of a document, chosen by the file's extension without regard to case.
#pragma once

#include <string>

namespace quadrel {

enum DocumentKind : int { kDocumentNone = 0, kDocumentDxf = 1, kDocumentNc = 2 };

// ".dxf" gives a drawing, ".nc" and ".txt" a program, anything else none.
DocumentKind DocumentKindOf(const std::string& path);

} // namespace quadrel
