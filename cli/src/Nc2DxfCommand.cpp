// quadrel-cli nc2dxf IN OUT.dxf: an NC program's lines and arcs as a DXF drawing, made with the
// drawing's own creation and saving.
#include "CliCommand.h"
#include "DxfQuery.h"
#include "NcQuery.h"

#include "KwDxf.h"
#include "KwNC.h"
#include "kw/EntityValues.h"
#include "kw/EntityWalk.h"

#include <cstdio>

namespace {

// Without a colour of their own the entities take their layer's colour.
constexpr unsigned int kNoColour = static_cast<unsigned int>(-1);

int RunNc2Dxf(const cli::Arguments& arguments) {
    arguments.AllowOnly({"dialect"});
    const auto [input, output] = arguments.Files({"IN", "OUT.dxf"});
    CKwNC program;
    cli::OpenProgram(program, input, cli::DialectOption(arguments));

    CKwDxf drawing;
    kw::ValueBuffers values;
    program.SetDataHeadPosition();
    while (program.IsDataAvailable()) {
        program.SetDataNextPosition();
        const kw::EntityFacts entity = kw::CurrentEntityFacts(program);
        values.Clear(entity.count);
        unsigned int colourNumber = 0;
        kw::QueryValues(program, &CKwNC::GetDataValue, entity.type, &colourNumber, values);
        if (kw::CreateValues(drawing, &CKwDxf::CreateData, entity.type, kNoColour, 0, values, false, false) !=
            0) {
            std::fprintf(stderr, "quadrel-cli nc2dxf: cannot create entity %lu\n", entity.id);
            return cli::kExitLibraryFailure;
        }
    }
    return cli::SaveDrawing(drawing, output, "nc2dxf");
}

} // namespace

KW_CLI_COMMAND("nc2dxf", {"IN OUT.dxf [--dialect auto|machine|standard]",
                          {},
                          RunNc2Dxf,
                          "An NC program's lines and arcs as a DXF drawing.",
                          {{"--dialect auto|machine|standard", "the G-code dialect of the program"}},
                          "quadrel-cli nc2dxf examples/flange.ngc flange-path.dxf"});
