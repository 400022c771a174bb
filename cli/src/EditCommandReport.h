// Shared steps of the editing subcommands: selection by --ids or --all, and the save with the JSON
// report {"result", "removed", "created"} read from the history lists.
#pragma once

#include "CliCommand.h"

#include <string>

class CKwDxf;

namespace cli {

// Selects the entities named by --ids, or every top-level entity with --all; exactly one is required.
void SelectEntities(CKwDxf& drawing, const Arguments& arguments);

// Saves unless the edit failed, prints the report and gives the exit code.
int SaveAndReport(CKwDxf& drawing, int result, const std::string& output, const char* command);

} // namespace cli
