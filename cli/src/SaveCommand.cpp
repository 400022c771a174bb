// quadrel-cli save IN OUT: opens a drawing and saves it back as ASCII DXF.
#include "CliCommand.h"
#include "DxfQuery.h"

#include "KwDxf.h"

namespace {

int RunSave(const cli::Arguments& arguments) {
    arguments.AllowOnly({});
    if (arguments.PositionalCount() > 2)
        throw cli::UsageError("expected IN and OUT only");
    const std::string& input = arguments.Positional(0, "IN");
    const std::string& output = arguments.Positional(1, "OUT");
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
