/*
 * Exports a drawing as an NC program by way of a copy: the drawing is saved to a temporary file,
 * opened again, cut down to the selection if asked, and handed to the contour export. Selected
 * entities are matched by their place in the walk, so the walk over the copy has to meet them in
 * the same order as the walk over the drawing.
 */
#include "quadrel/NcExport.h"

#include <KwDxf.h>
#include <kw/EntityWalk.h>

#include <filesystem>
#include <unistd.h>
#include <vector>

namespace quadrel {

namespace {

// Splits at commas, trims spaces at both ends and drops empty names: " A, ,B 1" gives "A" and "B
// 1".
std::vector<std::string> LayerNames(const std::string& list) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t comma = list.find(',', start);
        std::string name = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const auto first = name.find_first_not_of(' ');
        const auto last = name.find_last_not_of(' ');
        if (first != std::string::npos)
            names.push_back(name.substr(first, last - first + 1));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return names;
}

// The walk positions (not identifiers, which a copy numbers anew) of the selected entities.
std::vector<bool> SelectedPositions(CKwDxf& drawing) {
    std::vector<bool> selected;
    kw::ForEachEntity(drawing, [&](const kw::EntityFacts& entity) { selected.push_back(entity.selected); });
    return selected;
}

// A temporary file that is removed when it goes out of scope.
class TemporaryDrawing {
public:
    TemporaryDrawing() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quadrel-export-XXXXXX").string();
        // mkstemp fills in the X signs in place and creates the file. Only the name is needed
        // afterwards, so the descriptor is closed; on failure path_ stays empty, which
        // ExportNcProgram tests.
        const int file = mkstemp(pattern.data());
        if (file >= 0) {
            close(file);
            path_ = pattern;
        }
    }
    ~TemporaryDrawing() {
        if (!path_.empty())
            unlink(path_.c_str());
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// Leaves in the copy only the entities at the selected walk positions.
void KeepSelected(CKwDxf& copy, const std::vector<bool>& selected) {
    // Works the other way round: the copy's selection is cleared, then each unwanted entity is
    // selected and all of these are deleted. With positions true, false, true the second entity
    // goes; a position beyond the list counts as unwanted.
    copy.SetDataUnSelectedAll();
    std::size_t position = 0;
    kw::ForEachEntity(copy, [&](const kw::EntityFacts& entity) {
        if (position >= selected.size() || !selected[position])
            copy.SetDataSelected(entity.id);
        ++position;
    });
    copy.ModifyDeleteSelected(false);
}

} // namespace

bool HasSelection(CKwDxf& drawing) {
    bool any = false;
    kw::ForEachEntity(drawing, [&](const kw::EntityFacts& entity) { any = any || entity.selected; });
    return any;
}

kw::cam::ContourOptions ContourOptionsOf(const NcExportData& data) {
    kw::cam::ContourOptions options;
    options.joinTolerance = data.joinTolerance;
    options.layers = LayerNames(data.layers);
    return options;
}

kw::cam::ProgramOptions ProgramOptionsOf(const NcExportData& data) {
    kw::cam::ProgramOptions options;
    options.dialect =
        data.dialect == kNcDialectStandard ? kw::cam::Dialect::Standard : kw::cam::Dialect::Machine;
    options.toolRadius = data.toolRadius;
    constexpr kw::cam::Side kSides[] = {kw::cam::Side::Auto, kw::cam::Side::Outside, kw::cam::Side::Inside,
                                        kw::cam::Side::On};
    // A number outside 0 to 3 becomes Auto and does not index past kSides.
    options.side = data.side >= 0 && data.side <= 3 ? kSides[data.side] : kw::cam::Side::Auto;
    options.closedOnly = data.closedOnly != 0;
    options.lead = data.lead;
    options.decimals = data.decimals;
    options.feed = data.feed;
    return options;
}

bool ExportNcProgram(CKwDxf& drawing, const NcExportData& data, const std::string& sourceName,
                     const std::string& outputPath, kw::cam::ExportSummary& summary, std::string& message,
                     const kw::cam::ExportProgress& progress) {
    const std::vector<bool> selected = data.selectionOnly ? SelectedPositions(drawing) : std::vector<bool>{};
    // Declared before copy, so the file is removed only after the copy read from it is gone.
    const TemporaryDrawing temporary;
    CKwDxf copy;
    copy.SetProgress(progress.reading);
    // The tests stop at the first failure, so a file that could not be saved is not opened.
    if (temporary.Path().empty() || drawing.Save(temporary.Path().c_str()) != 0 ||
        copy.Open(temporary.Path().c_str()) != 0) {
        message = "cannot prepare the drawing for the export";
        return false;
    }
    if (data.selectionOnly)
        KeepSelected(copy, selected);
    kw::cam::ProgramOptions options = ProgramOptionsOf(data);
    options.source = sourceName;
    copy.SetProgress({});
    return kw::cam::ExportDrawing(copy, outputPath.c_str(), ContourOptionsOf(data), options, summary, message,
                                  progress) == 0;
}

} // namespace quadrel
