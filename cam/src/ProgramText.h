// The program text of the cuts written straight to a file, a part at a time, so that a large
// program is never held whole.
#pragma once

#include <kw/Cam.h>

#include <cstdio>
#include <vector>

namespace kw::cam {

// Writes what WriteProgram returns to file; false when the file does not take all of it.
bool WriteProgramTo(std::FILE* file, const std::vector<Cut>& cuts, const ProgramOptions& options);

} // namespace kw::cam
