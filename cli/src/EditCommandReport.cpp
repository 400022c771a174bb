/*
 * Carries an editing command from selection to exit code. A command selects entities first, runs
 * its edit on the drawing, then hands over the edit's result, where 0 means success. The JSON
 * report goes to standard output in either case, while the output file is written only after
 * success.
 */
#include "EditCommandReport.h"
#include "DxfQuery.h"

#include "KwDxf.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <iostream>
#include <vector>

namespace cli {

namespace {

// The identifiers of a history list, in list order.
std::vector<unsigned long> HistoryIdentifiers(CKwDxf& drawing, CKwDxf::HistoryList list) {
    std::vector<unsigned long> ids;
    if (drawing.SetHistoryHeadPosition(list) != 0)
        return ids;
    while (drawing.SetHistoryNextPosition(list) == 0) {
        char layer[256] = "";
        unsigned int type = 0, count = 0;
        unsigned long id = 0;
        bool selected = false;
        drawing.GetHistoryParams(list, *layer, type, id, count, selected);
        ids.push_back(id);
    }
    return ids;
}

} // namespace

void SelectEntities(CKwDxf& drawing, const Arguments& arguments) {
    bool all = arguments.Has("all");
    bool ids = arguments.Has("ids");
    // Equal flags mean that both or neither were given, and either way the choice is unclear.
    if (all == ids)
        throw UsageError("give either --ids 1,2,... or --all");
    if (ids) {
        for (unsigned long id : arguments.OptionIds("ids"))
            drawing.SetDataSelected(id);
        return;
    }
    drawing.SetDataSelectedAll();
}

int SaveAndReport(CKwDxf& drawing, int result, const std::string& output, const char* command) {
    // The ordered type keeps the keys in the order they are set here, where nlohmann::json would
    // sort them.
    nlohmann::ordered_json report;
    report["result"] = result;
    report["removed"] = HistoryIdentifiers(drawing, CKwDxf::HistoryList::kOld);
    report["created"] = HistoryIdentifiers(drawing, CKwDxf::HistoryList::kNew);
    std::cout << report.dump() << '\n';
    if (result != 0) {
        std::fprintf(stderr, "quadrel-cli %s: the edit failed; %s was not written\n", command,
                     output.c_str());
        return kExitLibraryFailure;
    }
    return SaveDrawing(drawing, output, command);
}

} // namespace cli
