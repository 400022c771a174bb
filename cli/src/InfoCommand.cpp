// quadrel-cli info FILE: the facts of a drawing or an NC program as one JSON object.
#include "CliCommand.h"
#include "DxfQuery.h"
#include "NcQuery.h"

#include "KwDxf.h"

#include <cstdio>

namespace {

// Prints one JSON object for either kind of file; the NC branch builds its own in PrintNcInfo.
int RunInfo(const cli::Arguments& arguments) {
    arguments.AllowOnly({"dialect"});
    const auto [path] = arguments.Files({"FILE"});
    // Tested before OpenDrawing, so an NC program is not given to the DXF reader.
    if (cli::IsNcProgram(path))
        return cli::PrintNcInfo(path, cli::DialectOption(arguments));
    CKwDxf drawing;
    cli::OpenDrawing(drawing, path);
    // The JSON text is an argument to "%s" and not the format itself, so a percent sign in a layer
    // or type name prints as it stands.
    std::printf("%s\n", cli::DrawingInfo(drawing).dump().c_str());
    return cli::kExitSuccess;
}

} // namespace

// The empty list means that no option of info stands alone: --dialect takes the next word.
KW_CLI_COMMAND("info", {"FILE [--dialect auto|machine|standard]",
                        {},
                        RunInfo,
                        "What a drawing or an NC program holds, as one JSON object (kind, version, units, "
                        "extents, counts by type, the first view's window).",
                        {{"--dialect auto|machine|standard", "the G-code dialect of an NC program (auto: the "
                                                             "reading with more entities)"}},
                        "quadrel-cli info examples/flange.dxf"});
