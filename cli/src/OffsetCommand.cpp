// quadrel-cli offset IN OUT --distance D --pick X,Y --ids ...|--all: parallel copies of the selected
// lines, arcs, circles, ellipses and splines toward the pick point, and the cutter paths of the
// selected polylines; saves the drawing and prints what the history lists hold.
#include "CliCommand.h"
#include "DxfQuery.h"
#include "EditCommandReport.h"
#include "Progress.h"

#include "KwDxf.h"

#include <kw/EntityValues.h>
#include <kw/EntityWalk.h>

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

// The kinds OFFSET takes; a selected entity of any other kind makes the library stop with a failure
// after the offsets before it were made.
bool CanBeOffset(unsigned int type) {
    switch (type) {
    case kw::kTypeLine:
    case kw::kTypeArc:
    case kw::kTypeCircle:
    case kw::kTypeEllipse:
    case kw::kTypeSpline:
    case kw::kTypeLWPolyLine:
        return true;
    default:
        return false;
    }
}

// --all selects every top-level entity OFFSET takes; --ids must name only such entities, else the
// command is refused before anything is changed, with the first one it cannot take.
void SelectOffsetEntities(CKwDxf& drawing, const cli::Arguments& arguments) {
    if (arguments.Has("all") == arguments.Has("ids"))
        throw cli::UsageError("give either --ids 1,2,... or --all");
    std::vector<unsigned long> requested = arguments.OptionIds("ids");
    std::unordered_set<unsigned long> wanted(requested.begin(), requested.end());
    std::unordered_set<std::uint32_t> offsettable;
    kw::ForEachEntity(drawing, [&](const kw::EntityFacts& entity) {
        if (CanBeOffset(entity.type)) {
            offsettable.insert(static_cast<std::uint32_t>(entity.id));
            return;
        }
        if (wanted.count(entity.id) != 0) {
            char name[512] = {};
            drawing.GetEntitiesType(name);
            throw cli::UsageError("entity " + std::to_string(entity.id) + " is a " + name +
                                  ", which OFFSET cannot take (lines, arcs, circles, ellipses, splines "
                                  "and LWPOLYLINEs)");
        }
    });
    const bool all = arguments.Has("all");
    drawing.SelectEntitiesWhere(
        [&](std::uint32_t id) { return offsettable.count(id) != 0 && (all || wanted.count(id) != 0); });
}

int RunOffset(const cli::Arguments& arguments) {
    arguments.AllowOnly({"ids", "all", "distance", "pick"});
    const auto [input, output] = arguments.Files({"IN", "OUT"});
    if (!arguments.Option("distance"))
        throw cli::UsageError("--distance is required");
    const double distance = arguments.OptionDouble("distance", 0.0);
    const auto [pickX, pickY] = arguments.OptionPoint("pick");
    CKwDxf drawing;
    cli::OpenDrawing(drawing, input);
    SelectOffsetEntities(drawing, arguments);
    drawing.SetProgress(cli::ProgressReport("offsetting", "entities"));
    const int result = drawing.ModifyOffset(distance, pickX, pickY, 0.0, 0, 0, nullptr, 0);
    return cli::SaveAndReport(drawing, result, output, "offset");
}

} // namespace

KW_CLI_COMMAND(
    "offset",
    {"IN OUT --distance D --pick X,Y --ids 1,2|--all",
     {"all"},
     RunOffset,
     "OFFSET: parallel copies of the chosen entities on the side of the pick point; "
     "a polyline gives its cutter path.",
     {{"--distance D", "how far the copy lies from the entity"},
      {"--pick X,Y", "a point on the side to offset to"},
      {"--ids 1,2,...", "the entities by identifier"},
      {"--all",
       "every top-level entity OFFSET takes (lines, arcs, circles, ellipses, splines, LWPOLYLINEs)"}},
     "quadrel-cli offset examples/bracket.dxf bracket-path.dxf --distance 2 --pick "
     "200,200 --ids 1"});
