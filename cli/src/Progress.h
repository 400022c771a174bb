// --progress: the jobs of a command (reading, exploding, offsetting, saving; for dxf2nc tracing,
// planning, writing) report how far they came on standard error; without it quadrel-cli is quiet.
#pragma once

#include "kw/Progress.h"

#include <string>

namespace cli {

// Called by the dispatcher when --progress stood among the command's words.
void ShowProgress(const std::string& command);

// A progress function that reports job ("reading", "saving", ...) counting unit ("bytes", shown in MB,
// "entities", ...): a line at every tenth of the job and at its end. Empty without --progress.
kw::Progress ProgressReport(const char* job, const char* unit);

} // namespace cli
