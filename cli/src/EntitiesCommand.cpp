// quadrel-cli entities FILE [--blocks]: one JSON line per entity, block members after them.
#include "CliCommand.h"
#include "DxfQuery.h"
#include "NcQuery.h"

#include "KwDxf.h"

namespace {

int RunEntities(const cli::Arguments& arguments) {
    // Both options pass for either kind of file: --dialect with a drawing and --blocks with an NC
    // program are accepted and have no effect.
    arguments.AllowOnly({"blocks", "dialect"});
    const auto [path] = arguments.Files({"FILE"});
    // The extension settles the branch before anything is opened, so the drawing below is not
    // created for an NC program.
    if (cli::IsNcProgram(path))
        return cli::PrintNcEntities(path, cli::DialectOption(arguments));
    CKwDxf drawing;
    cli::OpenDrawing(drawing, path);
    cli::PrintDrawingEntities(drawing, arguments.Has("blocks"));
    return cli::kExitSuccess;
}

} // namespace

// "blocks" must stand in this list of options without a value; otherwise the parser would take the
// word after --blocks as its value.
KW_CLI_COMMAND("entities", {"FILE [--blocks] [--dialect auto|machine|standard]",
                            {"blocks"},
                            RunEntities,
                            "One JSON line per top-level entity: identifier, type, layer, colour, box and "
                            "values.",
                            {{"--blocks", "the members of every block follow, each with its block's name"},
                             {"--dialect auto|machine|standard", "the G-code dialect of an NC program"}},
                            "quadrel-cli entities examples/mounting-plate.dxf --blocks"});
