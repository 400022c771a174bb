// quadrel-cli save IN OUT: opens a drawing and saves it back as ASCII DXF.
#include "CliCommand.h"
#include "DxfQuery.h"

#include "KwDxf.h"

namespace {

int RunSave(const cli::Arguments& arguments) {
    arguments.AllowOnly({});
    const auto [input, output] = arguments.Files({"IN", "OUT"});
    CKwDxf drawing;
    cli::OpenDrawing(drawing, input);
    return cli::SaveDrawing(drawing, output, "save");
}

} // namespace

KW_CLI_COMMAND("save", {"IN OUT",
                        {},
                        RunSave,
                        "Opens a drawing and saves it: every section and group that was read is written "
                        "back.",
                        {},
                        "quadrel-cli save examples/flange.dxf flange-copy.dxf"});
