// The info and entities output for NC programs (.nc and .txt files): the same JSON fields as for a
// drawing, filled from CKwNC's walk.
#pragma once

#include <string>

namespace cli {

// Whether path names an NC program by its extension (.nc or .txt, without regard to case).
bool IsNcProgram(const std::string& path);

// quadrel-cli info for an NC program: the JSON object on stdout; the exit code.
int PrintNcInfo(const std::string& path);

// quadrel-cli entities for an NC program: one JSON line per entity on stdout; the exit code. An NC
// program has no blocks, so --blocks adds nothing.
int PrintNcEntities(const std::string& path);

} // namespace cli
