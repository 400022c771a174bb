// Drawing facts and entity lines for quadrel-cli, through the query interface only, so that what is
// printed is what the editor's drawing pass sees.
#include "DxfQuery.h"

#include "CliCommand.h"
#include "FirstView.h"

#include "KwDxf.h"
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

// The value arrays of one entity as the packing defines them for its type: how many elements of
// each of the thirteen arrays carry values.
std::vector<std::size_t> DefinedLengths(unsigned int type, unsigned int count, double* const* arrays) {
    std::vector<std::size_t> lengths(13, 0);
    auto set = [&](std::initializer_list<int> indexes, std::size_t length) {
        for (int index : indexes)
            lengths[static_cast<std::size_t>(index)] = length;
    };
    auto stated = [&](int index) {
        double value = arrays[index][0];
        std::size_t length = value > 0 ? static_cast<std::size_t>(value) : 0;
        return std::min<std::size_t>(length, count);
    };
    switch (type) {
    case kw::dxf::kTypeLine:
    case kw::dxf::kTypeRay:
        set({0, 1, 2, 3, 4, 5}, count);
        break;
    case kw::dxf::kTypeArc:
    case kw::dxf::kTypeCircle:
        set({0, 1, 2, 3, 4, 6}, count);
        break;
    case kw::dxf::kTypePoint:
        set({0, 1, 2}, count);
        break;
    case kw::dxf::kTypeEllipse:
        set({0, 1, 2, 3, 4, 5, 6, 7, 8}, count);
        break;
    case kw::dxf::kTypeLWPolyLine:
    case kw::dxf::kTypePolyLine:
        set({0, 1, 2, 3}, count);
        if (count > 0)
            set({4, 5}, 1);
        break;
    case kw::dxf::kTypeSpline:
        if (count == 0)
            break;
        set({0, 1, 2, 5, 9}, 1);
        set({3, 4}, count);
        set({6, 7, 8}, stated(5));
        set({10, 11, 12}, stated(9));
        break;
    case kw::dxf::kTypeInsert:
        set({0, 1, 2}, 1);
        break;
    default:
        break;
    }
    return lengths;
}

// Value buffers with room for any entity of the drawing: they grow to the largest count met.
class ValueBuffers {
public:
    double* const* Arrays(unsigned int count) {
        std::size_t need = std::max<std::size_t>(count, 1);
        if (need > capacity_) {
            for (auto& array : storage_)
                array.assign(need, 0.0);
            capacity_ = need;
            for (int i = 0; i < 13; ++i)
                pointers_[i] = storage_[i].data();
        }
        for (auto& array : storage_)
            std::fill(array.begin(), array.begin() + static_cast<std::ptrdiff_t>(need), 0.0);
        text_[0] = '\0';
        return pointers_;
    }
    char** Texts() {
        texts_[0] = text_;
        return texts_;
    }
    const char* Text() const { return text_; }

private:
    std::vector<double> storage_[13];
    double* pointers_[13] = {};
    std::size_t capacity_ = 0;
    char text_[512] = {};
    char* texts_[1] = {};
};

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

// Texts leave as UTF-8, converted from the drawing's code page (quadrel/DisplayText.h).
json EntityLine(const EntityFacts& facts, double* const* arrays, const char* text,
                const quadrel::DrawingTextDecoder& decode) {
    json line;
    line["id"] = facts.id;
    line["type"] = facts.type;
    line["name"] = decode(facts.name);
    line["layer"] = facts.hasLayer ? json(decode(facts.layer)) : json(nullptr);
    line["color"] = facts.color;
    auto components = [](unsigned long rgb) {
        return json{rgb & 0xff, (rgb >> 8) & 0xff, (rgb >> 16) & 0xff};
    };
    line["rgb"] = components(facts.rgb);
    line["display_rgb"] = components(facts.displayRgb);
    line["count"] = facts.count;
    line["selected"] = facts.selected;
    line["box"] =
        facts.hasBox ? json({facts.box[0], facts.box[1], facts.box[3], facts.box[4]}) : json(nullptr);
    std::vector<std::size_t> lengths = DefinedLengths(facts.type, facts.count, arrays);
    json values = json::array();
    for (int i = 0; i < 13; ++i)
        values.push_back(Numbers(arrays[i], lengths[static_cast<std::size_t>(i)]));
    line["a"] = std::move(values);
    if (facts.type == kw::dxf::kTypeInsert && text[0] != '\0')
        line["text"] = decode(text);
    return line;
}

void Print(const json& line) {
    std::printf("%s\n", line.dump(-1, ' ', false, json::error_handler_t::replace).c_str());
}

} // namespace

void OpenDrawing(CKwDxf& drawing, const std::string& path) {
    if (drawing.Open(path.c_str()) != 0)
        throw UnreadableInput(path, quadrel::OpenFailureText(drawing));
}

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
    info["blocks"] = drawing.BlockList().GetCount();
    info["view"] = FirstViewWindow(drawing);
    return info;
}

void PrintDrawingEntities(CKwDxf& drawing, bool blocks) {
    ValueBuffers buffers;
    const quadrel::DrawingTextDecoder decode(drawing);
    drawing.SetDataHeadPosition();
    while (drawing.IsDataAvailable()) {
        drawing.SetDataNextPosition();
        EntityFacts facts;
        char layer[512] = {};
        char name[512] = {};
        drawing.GetDataParams(*layer, facts.type, facts.id, facts.count, facts.selected);
        facts.hasLayer = drawing.GetEntitiesLayerName(layer) == 1;
        facts.layer = layer;
        drawing.GetEntitiesType(name);
        facts.name = name;
        unsigned int first = 0, second = 0;
        drawing.GetDataLineParams(first, second, facts.rgb, nullptr);
        facts.displayRgb = drawing.GetDataDisplayColor();
        double* const* arrays = buffers.Arrays(facts.count);
        drawing.GetDataValue(facts.type, &facts.color, arrays[0], arrays[1], arrays[2], arrays[3], arrays[4],
                             arrays[5], arrays[6], arrays[7], arrays[8], arrays[9], arrays[10], arrays[11],
                             arrays[12], buffers.Texts());
        double* box = facts.box;
        facts.hasBox = drawing.GetCurrentDataMinMax(box[0], box[1], box[2], box[3], box[4], box[5]) == 0;
        Print(EntityLine(facts, arrays, buffers.Text(), decode));
    }
    if (!blocks)
        return;
    // The block walk finds a block by name, so of two blocks with one name only the first is reachable.
    std::set<std::string> walked;
    for (const auto& block : drawing.BlockList()) {
        std::string blockName(block->Name());
        if (!walked.insert(blockName).second || drawing.SetBlocksName(blockName.c_str()) != 1)
            continue;
        drawing.SetBlocksDataHeadPosition();
        auto member = block->entities.begin();
        while (drawing.IsBlocksDataAvailable() && member != block->entities.end()) {
            drawing.SetBlocksDataNextPosition();
            EntityFacts facts;
            facts.id = (*member)->m_id;
            facts.name = std::string((*member)->Name());
            ++member;
            drawing.GetBlocksDataParams(facts.type, facts.count);
            char layer[512] = {};
            facts.hasLayer = drawing.GetBlocksEntitiesLayerName(layer) == 1;
            facts.layer = layer;
            unsigned int first = 0, second = 0;
            drawing.GetBlocksDataLineParams(first, second, facts.rgb, nullptr);
            // A member as its block shows on its own: ByBlock in the default colour.
            facts.displayRgb = drawing.GetBlocksDataDisplayColor(CKwDxf::PlacingColors{});
            double* const* arrays = buffers.Arrays(facts.count);
            drawing.GetBlocksDataValue(facts.type, &facts.color, arrays[0], arrays[1], arrays[2], arrays[3],
                                       arrays[4], arrays[5], arrays[6], arrays[7], arrays[8], arrays[9],
                                       arrays[10], arrays[11], arrays[12], buffers.Texts());
            double* box = facts.box;
            facts.hasBox = drawing.GetBlocksDataMinMax(box[0], box[1], box[2], box[3], box[4], box[5]) == 0;
            json line = EntityLine(facts, arrays, buffers.Text(), decode);
            json withBlock = {{"block", decode(blockName)}};
            withBlock.update(line);
            Print(withBlock);
        }
        drawing.ReleaseBlocksName(blockName.c_str());
    }
}

} // namespace cli
