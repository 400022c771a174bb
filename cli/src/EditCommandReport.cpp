#include "EditCommandReport.h"
#include "Progress.h"

#include "KwDxf.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <iostream>
#include <vector>

namespace cli {

namespace {

// The identifiers of a history walk, in list order.
template <class HeadStep, class NextStep, class Params>
std::vector<unsigned long> HistoryIdentifiers(HeadStep head, NextStep next, Params params) {
    std::vector<unsigned long> ids;
    if (head() != 0)
        return ids;
    while (next() == 0) {
        char layer[256] = "";
        unsigned int type = 0, count = 0;
        unsigned long id = 0;
        bool selected = false;
        params(*layer, type, id, count, selected);
        ids.push_back(id);
    }
    return ids;
}

} // namespace

void SelectEntities(CKwDxf& drawing, const Arguments& arguments) {
    bool all = arguments.Has("all");
    bool ids = arguments.Has("ids");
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
    nlohmann::ordered_json report;
    report["result"] = result;
    report["removed"] = HistoryIdentifiers(
        [&] { return drawing.SetHistoryOldHeadPosition(); },
        [&] { return drawing.SetHistoryOldNextPosition(); },
        [&](char& layer, unsigned int& type, unsigned long& id, unsigned int& count, bool& selected) {
            drawing.GetHistoryOldParams(layer, type, id, count, selected);
        });
    report["created"] = HistoryIdentifiers(
        [&] { return drawing.SetHistoryNewHeadPosition(); },
        [&] { return drawing.SetHistoryNewNextPosition(); },
        [&](char& layer, unsigned int& type, unsigned long& id, unsigned int& count, bool& selected) {
            drawing.GetHistoryNewParams(layer, type, id, count, selected);
        });
    std::cout << report.dump() << '\n';
    if (result != 0) {
        std::fprintf(stderr, "quadrel-cli %s: the edit failed; %s was not written\n", command,
                     output.c_str());
        return kExitLibraryFailure;
    }
    drawing.SetProgress(ProgressReport("saving", "entities"));
    if (drawing.Save(output.c_str()) != 0) {
        std::fprintf(stderr, "quadrel-cli %s: cannot save %s\n", command, output.c_str());
        return kExitLibraryFailure;
    }
    return kExitSuccess;
}

} // namespace cli
