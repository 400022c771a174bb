// Opening a program file, shared by the readings of both dialects.
#pragma once

#include <cstdio>

namespace kw::nc {

// The file at path opened for reading, or null when it cannot be opened or is a directory.
std::FILE* OpenProgramFile(const char* path);

} // namespace kw::nc
