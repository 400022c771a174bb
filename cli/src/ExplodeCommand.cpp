// quadrel-cli explode IN OUT --ids ...|--all [--tolerance T] [--line L] [--radius R]: turns splines
// into lines and arcs, polylines into their segments and block references into their members, saves
// the drawing and prints what the history lists hold.
#include "CliCommand.h"
#include "DxfQuery.h"
#include "EditCommandReport.h"
#include "Progress.h"

#include "KwDxf.h"

namespace {

// The application's own defaults for "Spline Tolerance", "Line Tolerance" and "Radius Tolerance".
constexpr double kDefaultSplineTolerance = 0.05;
constexpr double kDefaultLineTolerance = 0.01;
constexpr double kDefaultRadiusTolerance = 50000;
// The three-point method; the method value does not change the result.
constexpr int kThreePointMethod = 0;

int RunExplode(const cli::Arguments& arguments) {
    arguments.AllowOnly({"ids", "all", "tolerance", "line", "radius"});
    const auto [input, output] = arguments.Files({"IN", "OUT"});
    double splineTolerance = arguments.OptionDouble("tolerance", kDefaultSplineTolerance);
    double lineTolerance = arguments.OptionDouble("line", kDefaultLineTolerance);
    double radiusTolerance = arguments.OptionDouble("radius", kDefaultRadiusTolerance);
    CKwDxf drawing;
    cli::OpenDrawing(drawing, input);
    cli::SelectEntities(drawing, arguments);
    drawing.SetProgress(cli::ProgressReport("exploding", "entities"));
    int result = drawing.ModifyExplode(splineTolerance, lineTolerance, radiusTolerance, kThreePointMethod);
    return cli::SaveAndReport(drawing, result, output, "explode");
}

} // namespace

KW_CLI_COMMAND("explode", {"IN OUT --ids 1,2|--all [--tolerance T] [--line L] [--radius R]",
                           {"all"},
                           RunExplode,
                           "EXPLODE: splines become lines and arcs, polylines lines and arcs, block "
                           "references their members; saves the drawing.",
                           {{"--ids 1,2,...", "the entities by identifier"},
                            {"--all", "every top-level entity"},
                            {"--tolerance T", "how far the arcs of a spline may stray from it (0.05)"},
                            {"--line L", "a piece of spline this flat becomes a line (0.01)"},
                            {"--radius R", "an arc of a larger radius becomes a line (50000)"}},
                           "quadrel-cli explode examples/cam-spline.dxf cam-lines-and-arcs.dxf --all"});
