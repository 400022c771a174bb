// --progress: the drawing jobs of a command (reading, exploding, offsetting, saving) report how far
// they came on standard error; without it quadrel-cli is quiet.
#pragma once

#include "KwDxf.h"

#include <string>

namespace cli {

// Called by the dispatcher when --progress stood among the command's words.
void ShowProgress(const std::string& command);

// What a drawing's progress function reports for job ("reading", "saving", ...): a line at every
// tenth of the job and at its end. Empty without --progress.
kw::dxf::Progress ProgressReport(const char* job);

} // namespace cli
