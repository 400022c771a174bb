// Drawing facts and entity lines for quadrel-cli, through the query interface only, so that what is
// printed is what the editor's drawing pass sees.
#include "DxfQuery.h"

#include "CliCommand.h"
#include "FirstView.h"
#include "Progress.h"

#include "KwDxf.h"
#include "kw/EntityValues.h"
#include "quadrel/DisplayText.h"
#include "quadrel/QuadrelDoc.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

namespace cli {

namespace {

using nlohmann::json;

json Numbers(const double* values, std::size_t count) {
    return json(std::vector<double>(values, values + count));
}

// What one output line says of an entity, apart from its value arrays. Both walks of
// PrintDrawingEntities fill a fresh one per entity, so a field that a walk does not set keeps the
// default given here, as selected does for block members.
struct EntityFacts {
    unsigned long id = 0;
    std::string name;
    bool hasLayer = false;
    std::string layer;
    unsigned int type = 0;
    unsigned int count = 0;
    bool selected = false;
    unsigned long rgb = 0;
    unsigned long displayRgb = 0;
    unsigned int color = 0;
    bool hasBox = false;
    double box[6] = {};
};

// The elements of an entity's arrays that carry values: those its type fills, none without a row
// (an INSERT always has its point), none beyond its count, where the query cuts every array.
kw::ValueLengths DefinedLengths(const EntityFacts& facts, const kw::ValueBuffers& values) {
    if (facts.count == 0 && facts.type != kw::kTypeInsert)
        return {};
    // The control and fit counts are read from the first element of their arrays and held to the
    // entity's count, so 12 stated against a count of 10 gives 10.
    auto stated = [&](int array) { return std::min(kw::CountOfValue(values.a(array)[0]), facts.count); };
    const kw::SplineCounts spline{facts.count, stated(kw::SplineValues::kControlCount),
                                  stated(kw::SplineValues::kFitCount)};
    return kw::FilledLengths(facts.type, facts.count, spline);
}

// Texts leave as UTF-8, converted from the drawing's code page (quadrel/DisplayText.h).
json EntityLine(const EntityFacts& facts, kw::ValueBuffers& values,
                const quadrel::DrawingTextDecoder& decode) {
    json line;
    line["id"] = facts.id;
    line["type"] = facts.type;
    line["name"] = decode(facts.name);
    // A null marks a layer name the query did not deliver, as distinct from an empty name.
    line["layer"] = facts.hasLayer ? json(decode(facts.layer)) : json(nullptr);
    line["color"] = facts.color;
    // Splits a packed colour from its lowest byte up: 255 gives [255,0,0] and 65280 gives
    // [0,255,0].
    auto components = [](unsigned long rgb) {
        return json{rgb & 0xff, (rgb >> 8) & 0xff, (rgb >> 16) & 0xff};
    };
    line["rgb"] = components(facts.rgb);
    line["display_rgb"] = components(facts.displayRgb);
    line["count"] = facts.count;
    line["selected"] = facts.selected;
    // The box holds two triples; the line prints the first two values of each and leaves out the
    // third.
    line["box"] =
        facts.hasBox ? json({facts.box[0], facts.box[1], facts.box[3], facts.box[4]}) : json(nullptr);
    const kw::ValueLengths lengths = DefinedLengths(facts, values);
    json arrays = json::array();
    // Each array keeps its place, as [] when it has no defined elements, so a reader can rely on
    // the index.
    for (int i = 0; i < kw::kValueArrays; ++i)
        arrays.push_back(Numbers(values.a(i), lengths.of[static_cast<std::size_t>(i)]));
    line["a"] = std::move(arrays);
    // Only an INSERT with a non-empty text gets this key; other lines lack it altogether.
    if (facts.type == kw::kTypeInsert && values.Text()[0] != '\0')
        line["text"] = decode(values.Text());
    return line;
}

// Indent -1 keeps an object on a single line. The replace handler writes U+FFFD for bytes that are
// not valid UTF-8, where the default handler would throw and end the listing.
void Print(const json& line) {
    std::printf("%s\n", line.dump(-1, ' ', false, json::error_handler_t::replace).c_str());
}

} // namespace

// The progress report is removed before the result is looked at, so it is gone on the throwing
// path too. The failure text is taken from the drawing itself.
void OpenDrawing(CKwDxf& drawing, const std::string& path) {
    drawing.SetProgress(ProgressReport("reading", "bytes"));
    const int result = drawing.Open(path.c_str());
    drawing.SetProgress({});
    if (result != 0)
        throw UnreadableInput(path, quadrel::OpenFailureText(drawing));
}

int SaveDrawing(CKwDxf& drawing, const std::string& path, const char* command) {
    drawing.SetProgress(ProgressReport("saving", "entities"));
    if (drawing.Save(path.c_str()) != 0) {
        std::fprintf(stderr, "quadrel-cli %s: cannot save %s\n", command, path.c_str());
        return kExitLibraryFailure;
    }
    return kExitSuccess;
}

// Walks the entities to count them, which moves the drawing's current data position. text and box
// are reused between queries, each value being copied into info first.
json DrawingInfo(CKwDxf& drawing) {
    json info;
    info["kind"] = "dxf";
    std::string text;
    drawing.GetVersion(text);
    info["version"] = text;
    drawing.GetUnits(text);
    info["units"] = text;
    drawing.GetMeasuerment(text);
    info["measurement"] = text;
    drawing.GetAngleDirection(text);
    info["angle_direction"] = text;
    double width = 0, height = 0;
    drawing.GetDrawSize(width, height);
    info["draw_size"] = {width, height};
    double box[6];
    // This query and the next return 0 on success. box has no starting values, so it is read only
    // then, and null is printed otherwise.
    if (drawing.GetDrawFit(box[0], box[1], box[2], box[3], box[4], box[5]) == 0)
        info["fit"] = std::vector<double>(box, box + 6);
    else
        info["fit"] = nullptr;
    if (drawing.GetDrawingSize(box[0], box[1], box[2], box[3], box[4], box[5]) == 0)
        info["drawing_size"] = std::vector<double>(box, box + 6);
    else
        info["drawing_size"] = nullptr;
    info["data_count"] = drawing.GetDataCount();
    info["cut_short"] = drawing.IsCutShort();
    info["binary"] = drawing.IsReadFromBinary();

    std::map<std::string, int> types;
    int entities = 0;
    const quadrel::DrawingTextDecoder decode(drawing);
    drawing.SetDataHeadPosition();
    while (drawing.IsDataAvailable()) {
        drawing.SetDataNextPosition();
        ++entities;
        char name[512] = {};
        drawing.GetEntitiesType(name);
        ++types[decode(name)];
    }
    info["entities"] = entities;
    info["types"] = types;
    info["blocks"] = drawing.BlockCount();
    info["view"] = FirstViewWindow(drawing);
    return info;
}

void PrintDrawingEntities(CKwDxf& drawing, bool blocks) {
    kw::ValueBuffers buffers;
    const quadrel::DrawingTextDecoder decode(drawing);
    drawing.SetDataHeadPosition();
    while (drawing.IsDataAvailable()) {
        drawing.SetDataNextPosition();
        EntityFacts facts;
        char layer[512] = {};
        char name[512] = {};
        drawing.GetDataParams(*layer, facts.type, facts.id, facts.count, facts.selected);
        // This query reports success as 1, while the box query below reports it as 0.
        facts.hasLayer = drawing.GetEntitiesLayerName(layer) == 1;
        facts.layer = layer;
        drawing.GetEntitiesType(name);
        facts.name = name;
        unsigned int first = 0, second = 0;
        drawing.GetDataLineParams(first, second, facts.rgb, nullptr);
        facts.displayRgb = drawing.GetDataDisplayColor();
        // One set of buffers serves all entities, so it is cleared before each query, for the
        // count that GetDataParams has just given.
        buffers.Clear(facts.count);
        // The member pointer chooses the walk whose current entity is asked; the colour number
        // comes back through the same call.
        kw::QueryValues(drawing, &CKwDxf::GetDataValue, facts.type, &facts.color, buffers);
        double* box = facts.box;
        facts.hasBox = drawing.GetCurrentDataMinMax(box[0], box[1], box[2], box[3], box[4], box[5]) == 0;
        Print(EntityLine(facts, buffers, decode));
    }
    if (!blocks)
        return;
    // The block walk finds a block by name, so of two blocks with one name only the first is reachable.
    std::set<std::string> walked;
    for (const std::string& blockName : drawing.BlockNames()) {
        // A repeated name is dropped before SetBlocksName is called, so the names A, B, A walk A
        // and B once each. A block that cannot be set is skipped along with its ReleaseBlocksName.
        if (!walked.insert(blockName).second || drawing.SetBlocksName(blockName.c_str()) != 1)
            continue;
        drawing.SetBlocksDataHeadPosition();
        while (drawing.IsBlocksDataAvailable()) {
            drawing.SetBlocksDataNextPosition();
            EntityFacts facts;
            drawing.GetBlocksEntitiesID(facts.id);
            char name[512] = {};
            drawing.GetBlocksEntitiesType(name);
            facts.name = name;
            drawing.GetBlocksDataParams(facts.type, facts.count);
            char layer[512] = {};
            facts.hasLayer = drawing.GetBlocksEntitiesLayerName(layer) == 1;
            facts.layer = layer;
            unsigned int first = 0, second = 0;
            drawing.GetBlocksDataLineParams(first, second, facts.rgb, nullptr);
            // A member as its block shows on its own: ByBlock in the default colour.
            facts.displayRgb = drawing.GetBlocksDataDisplayColor(CKwDxf::PlacingColors{});
            buffers.Clear(facts.count);
            kw::QueryValues(drawing, &CKwDxf::GetBlocksDataValue, facts.type, &facts.color, buffers);
            double* box = facts.box;
            facts.hasBox = drawing.GetBlocksDataMinMax(box[0], box[1], box[2], box[3], box[4], box[5]) == 0;
            json line = EntityLine(facts, buffers, decode);
            // nlohmann::json sorts its keys, so block prints between a and box, not first.
            // EntityLine writes no key of that name, so update overwrites nothing.
            json withBlock = {{"block", decode(blockName)}};
            withBlock.update(line);
            Print(withBlock);
        }
        drawing.ReleaseBlocksName(blockName.c_str());
    }
}

} // namespace cli
