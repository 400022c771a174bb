// Every public drawing of the corpus opens, and keeps the entities of the kinds the drawing keeps in
// the numbers the corpus manifest counted with an independent reader.
#include "KwDxf.h"

#include "kw/MessageBox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::filesystem::path CorpusDirectory() {
    return std::filesystem::path(KW_CORPUS_DIR) / "dxf";
}

struct Drawing {
    std::string path;
    std::map<std::string, int> entities;
    std::string notes;
};

std::vector<std::string> Split(const std::string& line, char separator) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    std::string field;
    while (std::getline(stream, field, separator))
        fields.push_back(field);
    return fields;
}

std::vector<Drawing> Manifest() {
    std::vector<Drawing> drawings;
    std::ifstream manifest(CorpusDirectory() / "MANIFEST.tsv");
    std::string line;
    std::getline(manifest, line);
    std::vector<std::string> columns = Split(line, '\t');
    auto column = [&columns](const std::string& name) {
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (columns[i] == name)
                return i;
        return columns.size();
    };
    std::size_t pathColumn = column("path"), entitiesColumn = column("entities"),
                notesColumn = column("notes");
    while (std::getline(manifest, line)) {
        std::vector<std::string> fields = Split(line, '\t');
        if (fields.size() <= std::max(pathColumn, entitiesColumn))
            continue;
        Drawing drawing;
        drawing.path = fields[pathColumn];
        if (notesColumn < fields.size())
            drawing.notes = fields[notesColumn];
        for (const std::string& item : Split(fields[entitiesColumn], ' ')) {
            std::size_t colon = item.rfind(':');
            if (colon != std::string::npos)
                drawing.entities[item.substr(0, colon)] = std::stoi(item.substr(colon + 1));
        }
        drawings.push_back(drawing);
    }
    return drawings;
}

class Quiet {
public:
    Quiet() {
        previous_ = kw::SetMessageHandler([](const std::string&) {});
    }
    ~Quiet() { kw::SetMessageHandler(previous_); }

private:
    kw::MessageHandler previous_;
};

TEST(Corpus, EveryDrawingOpensWithTheManifestsCountsOfKeptKinds) {
    if (!std::filesystem::exists(CorpusDirectory() / "MANIFEST.tsv"))
        GTEST_SKIP() << "no corpus";
    const std::set<std::string> kept = {"LINE",       "ARC",      "CIRCLE", "POINT",  "ELLIPSE",
                                        "LWPOLYLINE", "POLYLINE", "SPLINE", "RAY",    "INSERT",
                                        "TEXT",       "MTEXT",    "SOLID",  "3DFACE", "MLINE"};
    std::vector<Drawing> drawings = Manifest();
    ASSERT_GT(drawings.size(), 100u);
    Quiet quiet;
    for (const Drawing& expected : drawings) {
        SCOPED_TRACE(expected.path);
        CKwDxf drawing;
        ASSERT_EQ(drawing.Open((CorpusDirectory() / expected.path).string().c_str()), 0);
        std::map<std::string, int> wanted;
        for (const auto& [name, count] : expected.entities)
            if (kept.count(name))
                wanted[name] = count;
        std::map<std::string, int> found;
        for (const auto& entity : drawing.EntityRecords())
            ++found[std::string(entity->Name())];
        EXPECT_EQ(found, wanted) << expected.notes;
        int blockMembers = 0;
        for (const auto& block : drawing.BlockList())
            blockMembers += static_cast<int>(block->entities.GetCount());
        EXPECT_EQ(drawing.GetDataCount(),
                  static_cast<int>(drawing.EntityRecords().GetCount()) + blockMembers);
    }
}

} // namespace
