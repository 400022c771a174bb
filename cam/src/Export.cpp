// A drawing file in, a program file out.
#include <kw/Cam.h>

#include "ProgramText.h"

#include <KwDxf.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace kw::cam {

namespace {

// Writes the program to a fresh file beside path and renames it over path, so that a failed write
// leaves what was there.
bool WriteFileWhole(const char* path, const std::vector<Cut>& cuts, const ProgramOptions& options,
                    const kw::Progress& progress, std::string& message) {
    // The name is path with ".part" appended, so "out.nc" is built as "out.nc.part" in the same
    // directory; "wb" empties a leftover of that name.
    const std::string temporary = std::string(path) + ".part";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        message = std::string("cannot write ") + path;
        return false;
    }
    const bool written = WriteProgramTo(file, cuts, options, progress);
    // fclose runs even after a failed write, and its result counts: buffered output is flushed
    // here, so a full disk may show up only now.
    const bool closed = std::fclose(file) == 0;
    std::error_code error;
    if (!written || !closed) {
        std::filesystem::remove(temporary, error);
        message = std::string("cannot write ") + path;
        return false;
    }
    // Renaming replaces an existing file, and only after the stream is closed. The error_code
    // overloads report failure through error instead of throwing.
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        message = std::string("cannot write ") + path;
        return false;
    }
    return true;
}

} // namespace

int ExportDrawing(CKwDxf& drawing, const char* ncPath, const ContourOptions& contourOptions,
                  ProgramOptions programOptions, ExportSummary& summary, std::string& message,
                  const ExportProgress& progress) {
    std::string units;
    drawing.GetUnits(units);
    // The drawing's units override whatever the caller set; any text other than exactly "Inches"
    // gives false.
    programOptions.inches = units == "Inches";
    const std::vector<Contour> contours = ReadContours(drawing, contourOptions, progress.contours);
    // PlanCuts adds to several of these totals, so a reused summary would carry over the previous
    // export's figures.
    summary = ExportSummary{};
    const std::vector<Cut> cuts = PlanCuts(contours, programOptions, summary, progress.planning);
    return WriteFileWhole(ncPath, cuts, programOptions, progress.writing, message) ? 0 : -1;
}

int ExportProgram(const char* dxfPath, const char* ncPath, const ContourOptions& contourOptions,
                  ProgramOptions programOptions, ExportSummary& summary, std::string& message,
                  const ExportProgress& progress) {
    CKwDxf drawing;
    drawing.SetProgress(progress.reading);
    const int opened = drawing.Open(dxfPath);
    // Detaches the reading callback before the early return and before the later stages, which
    // report through their own callbacks.
    drawing.SetProgress({});
    if (opened != 0) {
        message = std::string("cannot read ") + dxfPath;
        return -1;
    }
    // A source given by the caller is kept; otherwise "parts/plate.dxf" yields "plate.dxf".
    if (programOptions.source.empty())
        programOptions.source = std::filesystem::path(dxfPath).filename().string();
    return ExportDrawing(drawing, ncPath, contourOptions, std::move(programOptions), summary, message,
                         progress);
}

} // namespace kw::cam
