// The info and entities output for NC programs (the extensions quadrel::DocumentKindOf names): the same JSON
// fields as for a drawing, filled from CKwNC's walk.
#pragma once

#include "KwNC.h"

#include <string>

namespace cli {

class Arguments;

// The dialect that --dialect auto|machine|standard names; auto when the option is not given. Any
// other word is a usage error.
KwNcDialect DialectOption(const Arguments& arguments);

// The word for a dialect as --dialect takes it.
const char* DialectName(KwNcDialect dialect);

// Opens the program at path in the dialect, as the application does; unreadable input is a usage
// error.
void OpenProgram(CKwNC& program, const std::string& path, KwNcDialect dialect);

// Whether path names an NC program by its extension, as the editor decides it.
bool IsNcProgram(const std::string& path);

// quadrel-cli info for an NC program: the JSON object on stdout, with the dialect of the reading kept
// and its count of bad arcs; the exit code.
int PrintNcInfo(const std::string& path, KwNcDialect dialect);

// quadrel-cli entities for an NC program: one JSON line per entity on stdout; the exit code. An NC
// program has no blocks, so --blocks adds nothing.
int PrintNcEntities(const std::string& path, KwNcDialect dialect);

} // namespace cli
