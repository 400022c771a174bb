// quadrel-cli erase IN OUT --ids 1,2|--all: deletes entities and saves the drawing, printing what the
// history lists hold.
#include "CliCommand.h"
#include "DxfQuery.h"
#include "EditCommandReport.h"

#include "KwDxf.h"

namespace {

// Open, select, delete, save: each step works on what the one before left in the drawing.
int RunErase(const cli::Arguments& arguments) {
    arguments.AllowOnly({"ids", "all"});
    const auto [input, output] = arguments.Files({"IN", "OUT"});
    CKwDxf drawing;
    cli::OpenDrawing(drawing, input);
    // The deletion takes no identifiers of its own and works on the selection, so the selection
    // has to be made first.
    cli::SelectEntities(drawing, arguments);
    // The result is not judged here; it goes to SaveAndReport together with the drawing.
    int result = drawing.ModifyDeleteSelected(true);
    return cli::SaveAndReport(drawing, result, output, "erase");
}

} // namespace

// Only --all is listed as taking no value, so --ids consumes the word after it.
KW_CLI_COMMAND("erase", {"IN OUT --ids 1,2|--all",
                         {"all"},
                         RunErase,
                         "ERASE: removes the chosen entities and saves the drawing; prints the history "
                         "lists as JSON.",
                         {{"--ids 1,2,...", "the entities by identifier (see entities)"},
                          {"--all", "every top-level entity"}},
                         "quadrel-cli erase examples/flange.dxf flange-without-centre-lines.dxf --ids "
                         "16,17,18"});
