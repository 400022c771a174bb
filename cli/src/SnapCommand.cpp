// quadrel-cli snap IN --id N --at X,Y --aperture A [--kind K]: the snap point of entity N nearest to
// the cursor, with the switches the application's snap step uses, as JSON {"kind", "x", "y"}.
#include "CliCommand.h"
#include "DxfQuery.h"

#include "KwDxf.h"

#include <nlohmann/json.hpp>

#include <iostream>

namespace {

int RunSnap(const cli::Arguments& arguments) {
    arguments.AllowOnly({"id", "at", "aperture", "kind"});
    const auto [input] = arguments.Files({"IN"});
    const std::vector<unsigned long> ids = arguments.OptionIds("id");
    if (ids.size() != 1)
        throw cli::UsageError("--id takes one identifier");
    const auto [cursorX, cursorY] = arguments.OptionPoint("at");
    if (!arguments.Option("aperture"))
        throw cli::UsageError("--aperture is required");
    const double aperture = arguments.OptionDouble("aperture", 0.0);
    const double wanted = arguments.OptionDouble("kind", 0.0);
    if (!(wanted >= 0.0 && wanted <= 13.0) ||
        wanted != static_cast<double>(static_cast<unsigned int>(wanted)))
        throw cli::UsageError("--kind takes a snap kind from 0 to 13");
    CKwDxf drawing;
    cli::OpenDrawing(drawing, input);
    // End point, mid point, centre, quadrant and insertion, as the application asks before each query.
    drawing.SetOSnap(1, 1, 1, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0);
    double x = cursorX;
    double y = cursorY;
    unsigned int kind = static_cast<unsigned int>(wanted);
    unsigned long id = ids[0];
    drawing.GetOSanp(x, y, kind, cursorX, cursorY, aperture, 1, &id);
    nlohmann::ordered_json answer;
    answer["kind"] = kind;
    answer["x"] = x;
    answer["y"] = y;
    std::cout << answer.dump() << '\n';
    return 0;
}

} // namespace

KW_CLI_COMMAND("snap", {"IN --id N --at X,Y --aperture A [--kind K]",
                        {},
                        RunSnap,
                        "The snap point of one entity nearest to a cursor, as JSON {kind, x, y}.",
                        {{"--id N", "the entity"},
                         {"--at X,Y", "the cursor in drawing units"},
                         {"--aperture A", "how far from the cursor a snap point may lie"},
                         {"--kind K", "the snap kind wanted, 1 to 13 (0: the nearest of any kind)"}},
                        "quadrel-cli snap examples/flange.dxf --id 9 --at 19,1 --aperture 5"});
