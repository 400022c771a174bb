// The program text of the cuts written straight to a file, a part at a time, so that a large
// program is never held whole.
#pragma once

#include <kw/Cam.h>

#include <cstdio>
#include <vector>

namespace kw::cam {

// Writes what WriteProgram returns to file; false when the file does not take all of it. progress
// hears of the cuts written, at every whole percent and at the end.
bool WriteProgramTo(std::FILE* file, const std::vector<Cut>& cuts, const ProgramOptions& options,
                    const kw::Progress& progress);

} // namespace kw::cam
