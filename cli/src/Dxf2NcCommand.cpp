// quadrel-cli dxf2nc IN OUT: the closed contours of a drawing (and, unless --closed-only, its open
// paths) cut as an NC program, compensated for the tool radius on the waste side.
#include "CliCommand.h"
#include "DxfQuery.h"
#include "Progress.h"

#include "KwDxf.h"

#include <kw/Cam.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Cuts the text at each comma and drops empty items, so "A,,B," gives A and B and an empty text
// gives an empty list. Spaces stay part of an item: "A, B" gives "A" and " B".
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> items;
    std::size_t start = 0;
    // After a trailing comma start equals the size; substr accepts that position and returns an
    // empty item, which is dropped before the loop breaks.
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::string item =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!item.empty())
            items.push_back(item);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return items;
}

kw::cam::Side ParseSide(const std::string& text) {
    if (text == "auto")
        return kw::cam::Side::Auto;
    if (text == "outside")
        return kw::cam::Side::Outside;
    if (text == "inside")
        return kw::cam::Side::Inside;
    if (text == "on")
        return kw::cam::Side::On;
    throw cli::UsageError("--side: expected auto, outside, inside or on, not " + text);
}

kw::cam::Dialect ParseDialect(const std::string& text) {
    if (text == "machine")
        return kw::cam::Dialect::Machine;
    if (text == "standard")
        return kw::cam::Dialect::Standard;
    throw cli::UsageError("--dialect: expected machine or standard, not " + text);
}

// Reads an option as a number and refuses one below zero. The name is passed without its dashes,
// which are put back for the message.
double NonNegative(const cli::Arguments& arguments, const char* name, double fallback) {
    const double value = arguments.OptionDouble(name, fallback);
    // Written as a negated comparison so that NaN, for which >= is false, is refused too; value <
    // 0.0 would let it through.
    if (!(value >= 0.0))
        throw cli::UsageError(std::string("--") + name + " must not be negative");
    return value;
}

// Reads all its options before the drawing is opened, so a usage error costs no reading. The
// result goes to standard output as one JSON line, while skipped contours and failures go to
// standard error.
int RunDxf2Nc(const cli::Arguments& arguments) {
    arguments.AllowOnly({"dialect", "tool-radius", "side", "layers", "join-tolerance", "closed-only", "lead",
                         "decimals", "feed"});
    const auto [input, output] = arguments.Files({"IN", "OUT"});
    kw::cam::ContourOptions contourOptions;
    // The fallback is the value ContourOptions starts with, so without the option the library's
    // own default stays.
    contourOptions.joinTolerance = NonNegative(arguments, "join-tolerance", contourOptions.joinTolerance);
    if (auto layers = arguments.Option("layers"))
        contourOptions.layers = SplitList(*layers);
    kw::cam::ProgramOptions programOptions;
    programOptions.dialect = ParseDialect(arguments.Option("dialect").value_or("machine"));
    programOptions.toolRadius = NonNegative(arguments, "tool-radius", 0.0);
    programOptions.side = ParseSide(arguments.Option("side").value_or("auto"));
    programOptions.closedOnly = arguments.Has("closed-only");
    programOptions.lead = NonNegative(arguments, "lead", 0.0);
    programOptions.feed = NonNegative(arguments, "feed", 0.0);
    const double decimals = arguments.OptionDouble("decimals", 4);
    // The range test comes first because converting a double outside int's range is undefined; NaN
    // fails it as well. Then 2.5 is refused since it differs from its truncated value 2, while 4.0
    // passes.
    if (!(decimals >= 0 && decimals <= 9) || decimals != static_cast<int>(decimals))
        throw cli::UsageError("--decimals: expected a whole number from 0 to 9");
    programOptions.decimals = static_cast<int>(decimals);

    // An unreadable drawing is refused with the reason, as every other command refuses it; a program
    // that cannot be written is the library's failure, not a usage error.
    CKwDxf drawing;
    cli::OpenDrawing(drawing, input);
    // Filled in only when the options carry no source yet, with the file name alone:
    // parts/plate.dxf gives plate.dxf.
    if (programOptions.source.empty())
        programOptions.source = std::filesystem::path(input).filename().string();
    kw::cam::ExportSummary summary;
    std::string message;
    // The reading reported already, through OpenDrawing.
    const kw::cam::ExportProgress progress{{},
                                           cli::ProgressReport("tracing", "entities"),
                                           cli::ProgressReport("planning", "contours"),
                                           cli::ProgressReport("writing", "cuts")};
    // A nonzero result is a failure, with its reason in message; summary is used only after
    // success.
    if (kw::cam::ExportDrawing(drawing, output.c_str(), contourOptions, programOptions, summary, message,
                               progress) != 0) {
        std::fprintf(stderr, "quadrel-cli dxf2nc: %s\n", message.c_str());
        return cli::kExitLibraryFailure;
    }
    for (const std::string& reason : summary.skippedReasons)
        std::fprintf(stderr, "skipped %s\n", reason.c_str());
    nlohmann::json result;
    result["contours"] = summary.contours;
    result["cut"] = summary.cut;
    result["skipped"] = summary.skipped;
    result["rapid_length"] = summary.rapidLength;
    result["cut_length"] = summary.cutLength;
    std::printf("%s\n", result.dump().c_str());
    return cli::kExitSuccess;
}

} // namespace

// Registers the command during static initialization. The braces fill cli::Command in the order of
// its fields, so the entries must keep that order. The defaults in the help are plain text: the 4
// of --decimals, for one, is set again in RunDxf2Nc, and both must change together.
KW_CLI_COMMAND(
    "dxf2nc", {"IN OUT [--dialect machine|standard] [--tool-radius R] [--side auto|outside|inside|on] "
               "[--layers A,B] [--join-tolerance T] [--closed-only] [--lead L] [--decimals N] [--feed F]",
               {"closed-only"},
               RunDxf2Nc,
               "A drawing's contours as an NC program, compensated for the tool radius on the waste side; "
               "prints what was cut as JSON.",
               {{"--dialect machine|standard", "the G-code dialect to write (machine)"},
                {"--tool-radius R", "the cutter's radius (0: the contours as drawn)"},
                {"--side auto|outside|inside|on", "where the tool runs (auto: on the waste side)"},
                {"--layers A,B", "only the contours on these layers"},
                {"--join-tolerance T", "ends this close join into one contour (0.001)"},
                {"--closed-only", "closed contours only, no open paths"},
                {"--lead L", "a straight lead-in and lead-out of this length"},
                {"--decimals N", "decimals of the coordinates, 0 to 9 (4)"},
                {"--feed F", "the feed rate word (0: none)"}},
               "quadrel-cli dxf2nc examples/bracket.dxf bracket-cut.ngc --dialect standard --tool-radius 1"});
