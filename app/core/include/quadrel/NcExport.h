// The editor's NC program export: a drawing's contours, or those of its selected entities, cut with
// the settings of the export dialog.
#pragma once

#include "quadrel/Settings.h"

#include <kw/Cam.h>

#include <string>

class CKwDxf;

namespace quadrel {

// True when an entity of the drawing is selected.
bool HasSelection(CKwDxf& drawing);

// The library's settings of an export from the dialog's record.
kw::cam::ContourOptions ContourOptionsOf(const NcExportData& data);
kw::cam::ProgramOptions ProgramOptionsOf(const NcExportData& data);

// Writes the program of the drawing (or of its selected entities) to outputPath. The drawing itself
// is not changed: the export works on a copy, because finding contours explodes block references
// and splines. false with message when the program cannot be written. progress hears of each job,
// its reading that of the copy.
bool ExportNcProgram(CKwDxf& drawing, const NcExportData& data, const std::string& sourceName,
                     const std::string& outputPath, kw::cam::ExportSummary& summary, std::string& message,
                     const kw::cam::ExportProgress& progress = {});

} // namespace quadrel
