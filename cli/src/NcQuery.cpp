/*
 * Answers info and entities for NC programs by walking the entities of a CKwNC and turning them
 * into JSON on standard output. The option word becomes a dialect, OpenProgram reads the file in
 * it, and the print functions then go through the entities. The info object carries the dialect
 * the program reports after reading, which is why it is asked of the program and not taken from
 * the argument. Bad option words and unreadable files leave as exceptions, before any output.
 */
#include "NcQuery.h"

#include "CliCommand.h"
#include "FirstView.h"
#include "Progress.h"

#include "KwNC.h"
#include "kw/EntityValues.h"
#include "kw/EntityWalk.h"
#include "quadrel/DocumentKind.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <iostream>

namespace cli {

namespace {

using nlohmann::json;

const char* TypeName(unsigned int type) {
    return type == kw::kTypeLine ? "LINE" : type == kw::kTypeArc ? "ARC" : "UNKNOWN";
}

// Describes the entity at the program's current position, so the caller must have moved onto one
// with SetDataNextPosition.
json CurrentEntity(CKwNC& program) {
    const auto [type, count, identifier, selected] = kw::CurrentEntityFacts(program);

    unsigned int first = 0, second = 0;
    unsigned long colour = 0;
    program.GetDataLineParams(first, second, colour, nullptr);

    kw::ValueBuffers values;
    // One row is enough, because a line or an arc fills a single row.
    values.Clear(1);
    unsigned int colourNumber = 0;
    kw::QueryValues(program, &CKwNC::GetDataValue, type, &colourNumber, values);
    // A program's entities are lines and arcs of one row each.
    const kw::ValueLengths lengths =
        type == kw::kTypeLine || type == kw::kTypeArc ? kw::FilledLengths(type, 1) : kw::ValueLengths{};
    // An array the type does not use stays as an empty list instead of being dropped, so the index
    // in "a" means the same for lines and arcs.
    json arrays = json::array();
    for (int i = 0; i < kw::kValueArrays; ++i)
        arrays.push_back(lengths.of[static_cast<std::size_t>(i)] != 0 ? json::array({values.a(i)[0]})
                                                                      : json::array());

    double minX = 0, minY = 0, minZ = 0, maxX = 0, maxY = 0, maxZ = 0;
    program.GetCurrentDataMinMax(minX, minY, minZ, maxX, maxY, maxZ);

    // Red is the lowest byte of the colour: 0x0000FF gives [255, 0, 0] and 0xFF0000 gives [0, 0,
    // 255]. The box keeps x and y only; the z limits are read because the call returns them too.
    return json{{"id", identifier},
                {"type", type},
                {"name", TypeName(type)},
                {"layer", nullptr}, // NC programs have no layers; the name slot only says "ByLayer"
                {"color", colourNumber},
                {"rgb", {colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF}},
                {"count", count},
                {"selected", selected},
                {"box", {minX, minY, maxX, maxY}},
                {"a", arrays}};
}

} // namespace

// The match is exact and case counts: "Machine" is refused like any unknown word.
KwNcDialect DialectOption(const Arguments& arguments) {
    std::string word = arguments.Option("dialect").value_or("auto");
    if (word == "auto")
        return kKwNcDialectAuto;
    if (word == "machine")
        return kKwNcDialectMachine;
    if (word == "standard")
        return kKwNcDialectStandard;
    throw UsageError("--dialect takes auto, machine or standard, not " + word);
}

const char* DialectName(KwNcDialect dialect) {
    switch (dialect) {
    case kKwNcDialectMachine:
        return "machine";
    case kKwNcDialectStandard:
        return "standard";
    default:
        return "auto";
    }
}

// CKwNC answers alike for a file it cannot open, so readability is checked here: unreadable input is
// a usage error of the command line.
void OpenProgram(CKwNC& program, const std::string& path, KwNcDialect dialect) {
    if (!std::ifstream(path).is_open())
        throw UnreadableInput(path, "cannot be read");
    // Reporting is set just for the read and cleared after it, so later work on the same program
    // does not print under "reading".
    program.SetProgress(ProgressReport("reading", "bytes"));
    program.OpenWithDialect(path.c_str(), dialect);
    program.SetProgress({});
}

bool IsNcProgram(const std::string& path) {
    return quadrel::DocumentKindOf(path) == quadrel::kDocumentNc;
}

int PrintNcInfo(const std::string& path, KwNcDialect dialect) {
    CKwNC program;
    OpenProgram(program, path, dialect);
    json types = json::object();
    kw::ForEachEntity(program, [&types](const kw::EntityFacts& entity) {
        // A type not met before starts from 0, so lines, arc, line end as {"ARC": 1, "LINE": 2}.
        types[TypeName(entity.type)] = types.value(TypeName(entity.type), 0) + 1;
    });
    int entityCount = program.GetDataCount();
    json fit = nullptr;
    json drawSize = nullptr;
    if (entityCount > 0) { // an empty program's fit is the reset extents, which describe nothing
        double x0, y0, z0, x1, y1, z1;
        program.GetDrawFit(x0, y0, z0, x1, y1, z1);
        fit = {x0, y0, z0, x1, y1, z1};
        // Width and height of the fit: x from 10 to 110 and y from 5 to 55 give [100, 50].
        drawSize = {x1 - x0, y1 - y0};
    }
    json info = {{"kind", "nc"},
                 {"version", nullptr},
                 {"units", nullptr},
                 {"measurement", nullptr},
                 {"angle_direction", nullptr},
                 {"draw_size", drawSize},
                 {"fit", fit},
                 {"drawing_size", nullptr}, // CKwNC::GetDrawingSize is not supported
                 {"data_count", entityCount},
                 {"entities", entityCount},
                 {"types", types},
                 {"blocks", 0},
                 {"dialect", DialectName(program.GetDialect())},
                 {"bad_arcs", program.GetBadArcCount()},
                 {"view", FirstViewWindow(program)}};
    std::cout << info.dump() << '\n';
    return kExitSuccess;
}

int PrintNcEntities(const std::string& path, KwNcDialect dialect) {
    CKwNC program;
    OpenProgram(program, path, dialect);
    // The head lies before the first entity, so the loop steps forward first and reads second;
    // reading first would find no current entity.
    program.SetDataHeadPosition();
    while (program.IsDataAvailable()) {
        program.SetDataNextPosition();
        std::cout << CurrentEntity(program).dump() << '\n';
    }
    // Lines end in '\n' without a flush each, which keeps long programs fast; this one flush
    // pushes out the rest.
    std::cout.flush();
    return kExitSuccess;
}

} // namespace cli
