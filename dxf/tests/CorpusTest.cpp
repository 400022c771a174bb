// Every public drawing of the corpus opens, and keeps the entities of every kind in the numbers the
// corpus manifest counted with an independent reader.
#include "KwDxf.h"
#include "Records.h"

#include "kwtest/Messages.h"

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
    std::string sections; // "-" for a file that holds none
    std::string features; // "no-EOF" among them for a file that ends before its end-of-file pair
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
                notesColumn = column("notes"), sectionsColumn = column("sections"),
                featuresColumn = column("features");
    while (std::getline(manifest, line)) {
        std::vector<std::string> fields = Split(line, '\t');
        if (fields.size() <= std::max(pathColumn, entitiesColumn))
            continue;
        Drawing drawing;
        drawing.path = fields[pathColumn];
        if (notesColumn < fields.size())
            drawing.notes = fields[notesColumn];
        if (sectionsColumn < fields.size())
            drawing.sections = fields[sectionsColumn];
        if (featuresColumn < fields.size())
            drawing.features = fields[featuresColumn];
        for (const std::string& item : Split(fields[entitiesColumn], ' ')) {
            std::size_t colon = item.rfind(':');
            if (colon != std::string::npos)
                drawing.entities[item.substr(0, colon)] = std::stoi(item.substr(colon + 1));
        }
        drawings.push_back(drawing);
    }
    return drawings;
}

TEST(Corpus, EveryDrawingOpensWithTheManifestsCountsOfEveryKind) {
    if (!std::filesystem::exists(CorpusDirectory() / "MANIFEST.tsv"))
        GTEST_SKIP() << "no corpus";
    std::vector<Drawing> drawings = Manifest();
    ASSERT_GT(drawings.size(), 100u);
    const kwtest::QuietMessages quiet;
    for (const Drawing& expected : drawings) {
        SCOPED_TRACE(expected.path);
        CKwDxf drawing;
        const std::string path = (CorpusDirectory() / expected.path).string();
        // A file without sections is no drawing: refused, not shown (and saved) as an empty one.
        if (expected.sections == "-") {
            EXPECT_EQ(drawing.Open(path.c_str()), -1);
            EXPECT_EQ(drawing.OpenFailureReason(), kw::dxf::OpenFailure::kNoSection);
            continue;
        }
        ASSERT_EQ(drawing.Open(path.c_str()), 0);
        EXPECT_EQ(drawing.IsCutShort(), expected.features.find("no-EOF") != std::string::npos);
        const std::map<std::string, int>& wanted = expected.entities;
        std::map<std::string, int> found;
        // The manifest counts the sub-records that follow a POLYLINE or an INSERT as entities; the
        // drawing keeps them with the entity they belong to.
        for (const auto& entity : drawing.EntityRecords()) {
            ++found[std::string(entity->Name())];
            const kw::dxf::GroupRecord& kind = entity->m_kind;
            if (kind.Template() == &kw::dxf::kPolyLine) {
                for (const auto* name : {"VERTEX", "SEQEND"}) {
                    const auto& list =
                        kind.Children(name[0] == 'V' ? kw::dxf::kVertexList : kw::dxf::kSeqendList);
                    if (!list.empty())
                        found[name] += static_cast<int>(list.size());
                }
            } else if (kind.Template() == &kw::dxf::kInsert) {
                for (const auto* name : {"ATTRIB", "SEQEND"}) {
                    const auto& list = kind.Children(name[0] == 'A' ? kw::dxf::kAttributeList
                                                                    : kw::dxf::kAttributeSeqendList);
                    if (!list.empty())
                        found[name] += static_cast<int>(list.size());
                }
            }
        }
        EXPECT_EQ(found, wanted) << expected.notes;
        int blockMembers = 0;
        for (const auto& block : drawing.BlockList())
            blockMembers += static_cast<int>(block->entities.GetCount());
        EXPECT_EQ(drawing.GetDataCount(),
                  static_cast<int>(drawing.EntityRecords().GetCount()) + blockMembers);
    }
}

} // namespace

namespace {

// Drawings whose writers put groups where the templates do not expect them: each entity of the kind
// answers its own groups (the layer written after the kind's subclass marker, the string of a TEXT
// written before its colour), and the tables, layers' true colours and block records of others stay.
TEST(Corpus, GroupsWhereverTheWriterPutThemBelongToTheirRecords) {
    if (!std::filesystem::exists(CorpusDirectory() / "MANIFEST.tsv"))
        GTEST_SKIP() << "no corpus";
    struct Case {
        const char* path;
        const char* kind;
        int code; // of the common record (layer, colour) or, for 1, of the kind record
        std::size_t entities;
    };
    const Case cases[] = {
        {"dxf2gcode/pumpenteile.dxf", "CIRCLE", 8, 48},
        {"dxf2gcode/pumpenteile.dxf", "CIRCLE", 62, 48},
        {"ezdxf/duplicate_handles.dxf", "TEXT", 1, 0},
        {"ezdxf/duplicate_handles.dxf", "TEXT", 62, 0},
    };
    const kwtest::QuietMessages quiet;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.kind + " " + std::to_string(c.code));
        CKwDxf drawing;
        ASSERT_EQ(drawing.Open((CorpusDirectory() / c.path).string().c_str()), 0);
        std::size_t seen = 0;
        for (const auto& entity : drawing.EntityRecords()) {
            if (entity->Name() != c.kind)
                continue;
            ++seen;
            const kw::dxf::GroupRecord& record = c.code == 1 ? entity->m_kind : entity->m_common;
            EXPECT_FALSE(record.ValueOfCode(c.code).empty()) << "entity " << entity->m_id;
        }
        EXPECT_GT(seen, 0u);
        if (c.entities > 0) {
            EXPECT_EQ(seen, c.entities);
        }
    }

    CKwDxf demo;
    ASSERT_EQ(demo.Open((CorpusDirectory() / "dxf2gcode/DEMO.DXF").string().c_str()), 0);
    std::set<std::string> tables;
    for (const auto& table : demo.TableList())
        tables.insert(std::string(table->table.Value(2)));
    EXPECT_TRUE(tables.count("LAYER") && tables.count("LTYPE") && tables.count("STYLE"));

    CKwDxf bulge;
    ASSERT_EQ(bulge.Open((CorpusDirectory() / "dxf2gcode/lwpoly-bulge.dxf").string().c_str()), 0);
    bool trueColour = false;
    for (const auto& table : bulge.TableList())
        for (const auto& entry : table->entries)
            if (entry->kind.Template() == &kw::dxf::kLayer && !entry->kind.ValueOfCode(420).empty())
                trueColour = true;
    EXPECT_TRUE(trueColour) << "the layer keeps its group 420";

    // Its blocks have no definitions in BLOCKS, only their records in BLOCK_RECORD.
    CKwDxf leica;
    ASSERT_EQ(leica.Open((CorpusDirectory() / "ezdxf/Leica_Disto_S910.dxf").string().c_str()), 0);
    std::set<std::string> records;
    for (const auto& table : leica.TableList())
        if (table->table.Value(2) == "BLOCK_RECORD")
            for (const auto& entry : table->entries)
                records.insert(std::string(entry->kind.ValueOfCode(2)));
    EXPECT_TRUE(records.count("single_point") && records.count("RH") && records.count("SP"));
}

} // namespace
