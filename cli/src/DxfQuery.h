// The JSON that quadrel-cli info and entities print for a drawing, built only from what CKwDxf's
// query interface reports.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

class CKwDxf;

namespace cli {

// Opens the drawing; throws UsageError when the file cannot be read.
void OpenDrawing(CKwDxf& drawing, const std::string& path);

// Saves the drawing to path, reporting progress; the exit status, with the reason on standard error
// under the command's name when it cannot be saved.
int SaveDrawing(CKwDxf& drawing, const std::string& path, const char* command);

// The info object of an open drawing.
nlohmann::json DrawingInfo(CKwDxf& drawing);

// Prints one JSON line per top-level entity, then, with blocks, one per block member.
void PrintDrawingEntities(CKwDxf& drawing, bool blocks);

} // namespace cli
