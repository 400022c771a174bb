// quadrel-cli nc2dxf IN OUT.dxf: an NC program's lines and arcs as a DXF drawing, made with the
// drawing's own creation and saving.
#include "CliCommand.h"
#include "NcQuery.h"
#include "Progress.h"

#include "KwDxf.h"
#include "KwNC.h"
#include "kw/EntityValues.h"

#include <cstdio>

namespace {

// Without a colour of their own the entities take their layer's colour.
constexpr unsigned int kNoColour = static_cast<unsigned int>(-1);

int RunNc2Dxf(const cli::Arguments& arguments) {
    arguments.AllowOnly({"dialect"});
    if (arguments.PositionalCount() > 2)
        throw cli::UsageError("expected IN and OUT.dxf only");
    const std::string& input = arguments.Positional(0, "IN");
    const std::string& output = arguments.Positional(1, "OUT.dxf");
    CKwNC program;
    cli::OpenProgram(program, input, cli::DialectOption(arguments));

    CKwDxf drawing;
    kw::ValueBuffers values;
    program.SetDataHeadPosition();
    while (program.IsDataAvailable()) {
        program.SetDataNextPosition();
        char layer[256] = {};
        unsigned int type = 0, count = 0;
        unsigned long identifier = 0;
        bool selected = false;
        program.GetDataParams(*layer, type, identifier, count, selected);
        values.Clear(count);
        unsigned int colourNumber = 0;
        kw::QueryValues(program, &CKwNC::GetDataValue, type, &colourNumber, values);
        if (kw::CreateValues(drawing, &CKwDxf::CreateData, type, kNoColour, 0, values, false, false) != 0) {
            std::fprintf(stderr, "quadrel-cli nc2dxf: cannot create entity %lu\n", identifier);
            return cli::kExitLibraryFailure;
        }
    }
    drawing.SetProgress(cli::ProgressReport("saving", "entities"));
    if (drawing.Save(output.c_str()) != 0) {
        std::fprintf(stderr, "quadrel-cli nc2dxf: cannot save %s\n", output.c_str());
        return cli::kExitLibraryFailure;
    }
    return cli::kExitSuccess;
}

} // namespace

KW_CLI_COMMAND("nc2dxf", {"IN OUT.dxf [--dialect auto|machine|standard]",
                          {},
                          RunNc2Dxf,
                          "An NC program's lines and arcs as a DXF drawing.",
                          {{"--dialect auto|machine|standard", "the G-code dialect of the program"}},
                          "quadrel-cli nc2dxf examples/flange.ngc flange-path.dxf"});
