// quadrel-cli offset IN OUT --distance D --pick X,Y --ids ...|--all: parallel copies of the selected
// lines, arcs, circles, ellipses and splines toward the pick point, and the cutter paths of the
// selected polylines; saves the drawing and prints what the history lists hold.
#include "CliCommand.h"
#include "DxfQuery.h"
#include "EditCommandReport.h"
#include "Progress.h"

#include "KwDxf.h"

namespace {

int RunOffset(const cli::Arguments& arguments) {
    arguments.AllowOnly({"ids", "all", "distance", "pick"});
    if (arguments.PositionalCount() > 2)
        throw cli::UsageError("expected IN and OUT only");
    const std::string& input = arguments.Positional(0, "IN");
    const std::string& output = arguments.Positional(1, "OUT");
    if (!arguments.Option("distance"))
        throw cli::UsageError("--distance is required");
    const double distance = arguments.OptionDouble("distance", 0.0);
    const auto [pickX, pickY] = arguments.OptionPoint("pick");
    CKwDxf drawing;
    cli::OpenDrawing(drawing, input);
    cli::SelectEntities(drawing, arguments);
    drawing.SetProgress(cli::ProgressReport("offsetting"));
    const int result = drawing.ModifyOffset(distance, pickX, pickY, 0.0, 0, 0, nullptr, 0);
    return cli::SaveAndReport(drawing, result, output, "offset");
}

} // namespace

KW_CLI_COMMAND("offset", {"IN OUT --distance D --pick X,Y --ids 1,2|--all",
                          {"all"},
                          RunOffset,
                          "OFFSET: parallel copies of the chosen entities on the side of the pick point; "
                          "a polyline gives its cutter path.",
                          {{"--distance D", "how far the copy lies from the entity"},
                           {"--pick X,Y", "a point on the side to offset to"},
                           {"--ids 1,2,...", "the entities by identifier"},
                           {"--all", "every top-level entity"}},
                          "quadrel-cli offset examples/bracket.dxf bracket-path.dxf --distance 2 --pick "
                          "200,200 --ids 1"});
