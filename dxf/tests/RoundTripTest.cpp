// Open, save, open again, for every drawing of the corpus: the second reading holds the same records
// with the same slots and texts as the first (header variables, classes, tables, blocks, entities,
// objects), the query interface reports the same entities and values, and saving the second reading
// gives the same bytes as saving the first.
#include "KwDxf.h"
#include "Records.h"

#include "helpers/SavedStructure.h"

#include "kwtest/CorpusFiles.h"
#include "kwtest/Messages.h"
#include "kwtest/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One line per record: its template, then slot=text for every present slot; sub-records indented.
void DumpRecord(std::vector<std::string>& lines, const kw::dxf::GroupRecord& record,
                const std::string& indent) {
    std::ostringstream line;
    line << indent << (record.Template() ? record.Template()->name : "(none)");
    for (int index = 0; index < record.PresentCount(); ++index)
        line << " [" << record.PresentSlot(index) << "]=" << record.PresentValue(index);
    lines.push_back(line.str());
    if (!record.HasChildren())
        return;
    for (int list = 0; list < kw::dxf::RecordChildren::kListCount; ++list) {
        const auto& children = record.Children(list);
        if (children.empty())
            continue;
        lines.push_back(indent + " list " + std::to_string(list) + ": " + std::to_string(children.size()));
        for (const auto& child : children)
            DumpRecord(lines, child, indent + "  ");
    }
}

bool HasIdentifierGaps(const kw::dxf::EntityList& entities) {
    std::uint32_t position = 0;
    for (const auto& entity : entities)
        if (entity->m_id != ++position)
            return true;
    return false;
}

// Identifiers number the entities of a list in file order, counting the kinds that are not kept; a
// saved file holds only the kept ones, so both readings are compared by position.
void DumpEntities(std::vector<std::string>& lines, const kw::dxf::EntityList& entities) {
    std::uint32_t position = 0;
    for (const auto& entity : entities) {
        ++position;
        lines.push_back("entity " + std::to_string(position));
        DumpRecord(lines, entity->m_common, " ");
        DumpRecord(lines, entity->m_kind, " ");
    }
}

std::vector<std::string> DumpModel(const CKwDxf& drawing) {
    std::vector<std::string> lines;
    lines.push_back("version " + std::to_string(drawing.DxfVersion()));
    for (const auto& variable : drawing.HeaderList()) {
        if (!variable->present)
            continue;
        std::string line = "header " + variable->name;
        for (int group = 0; group < variable->groupCount; ++group)
            line += " " + std::to_string(variable->codes[group]) + "=" + variable->values[group];
        lines.push_back(line);
    }
    for (const auto& record : drawing.ClassList())
        DumpRecord(lines, *record, "class ");
    for (const auto& table : drawing.TableList()) {
        DumpRecord(lines, table->table, "table ");
        for (const auto& entry : table->entries) {
            DumpRecord(lines, entry->entry, "  entry ");
            DumpRecord(lines, entry->kind, "  kind ");
        }
    }
    for (const auto& block : drawing.BlockList()) {
        DumpRecord(lines, block->block, "block ");
        DumpEntities(lines, block->entities);
        DumpRecord(lines, block->endBlock, "endblk ");
    }
    DumpEntities(lines, drawing.EntityRecords());
    for (const auto& object : drawing.ObjectList()) {
        DumpRecord(lines, object->object, "object ");
        for (const auto& kind : object->kinds)
            DumpRecord(lines, kind, "  kind ");
    }
    return lines;
}

// What the query interface reports: per entity its parameters, colour, and the elements of every
// value array that its count defines.
std::vector<std::string> DumpQueries(CKwDxf& drawing, bool renumber) {
    std::vector<std::string> lines;
    std::size_t capacity = 64;
    std::vector<double> arrays[13];
    for (auto& array : arrays)
        array.assign(capacity, 0.0);
    char text[260] = {};
    char* texts[1] = {text};
    char layer[260] = {};
    unsigned long position = 0;
    drawing.SetDataHeadPosition();
    while (drawing.IsDataAvailable()) {
        drawing.SetDataNextPosition();
        ++position;
        unsigned int type = 0, count = 0;
        unsigned long id = 0;
        bool selected = false;
        drawing.GetDataParams(*layer, type, id, count, selected);
        unsigned int first = 0, second = 0;
        unsigned long colour = 0;
        text[0] = '\0';
        drawing.GetDataLineParams(first, second, colour, text);
        std::ostringstream line;
        line.precision(17);
        line << "id " << (renumber ? position : id) << " type " << type << " count " << count << " lines "
             << first << "," << second << " colour " << colour << " layer " << layer;
        // A spline's arrays are sized by the largest of its three counts.
        std::size_t needed = static_cast<std::size_t>(count) + 1;
        if (needed > capacity) {
            capacity = 2 * needed;
            for (auto& array : arrays)
                array.assign(capacity, 0.0);
        }
        for (auto& array : arrays)
            std::fill(array.begin(), array.end(), 0.0);
        text[0] = '\0';
        unsigned int colourNumber = 0;
        double* a[13];
        for (int i = 0; i < 13; ++i)
            a[i] = arrays[i].data();
        drawing.GetDataValue(type, &colourNumber, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9],
                             a[10], a[11], a[12], texts);
        line << " colour number " << colourNumber << " text " << text << " values";
        for (int i = 0; i < 13; ++i)
            for (unsigned int element = 0; element < count; ++element)
                line << ' ' << arrays[i][element];
        lines.push_back(line.str());
    }
    return lines;
}

// The first line where two dumps part, for a readable failure.
std::string FirstDifference(const std::vector<std::string>& first, const std::vector<std::string>& second) {
    std::size_t common = std::min(first.size(), second.size());
    for (std::size_t i = 0; i < common; ++i)
        if (first[i] != second[i])
            return "line " + std::to_string(i) + ":\n  first:  " + first[i] + "\n  second: " + second[i];
    if (first.size() != second.size())
        return "lengths " + std::to_string(first.size()) + " and " + std::to_string(second.size());
    return {};
}

fs::path CorpusDirectory() {
    return kwtest::CorpusDirectory() / "dxf";
}

// The corpus drawings by their paths below the corpus's dxf folder.
std::vector<std::string> CorpusDrawings() {
    std::vector<std::string> drawings;
    for (const fs::path& path : kwtest::CorpusDrawings())
        drawings.push_back(fs::relative(path, CorpusDirectory()).string());
    return drawings;
}

class RoundTripTest : public ::testing::TestWithParam<std::string> {
protected:
    const kwtest::ScratchDirectory directory_{"kw-roundtrip"};
    // The spline count messages of the query interface are expected for some drawings.
    const kwtest::QuietMessages quiet_;
};

TEST_P(RoundTripTest, SavedDrawingReadsBackTheSameAndSavesToTheSameBytes) {
    const fs::path source = CorpusDirectory() / GetParam();
    const fs::path first = directory_ / "first.dxf";
    const fs::path second = directory_ / "second.dxf";

    CKwDxf original;
    // A file that holds no section is refused (the corpus test checks it is the one the manifest says).
    if (original.Open(source.c_str()) != 0 &&
        original.OpenFailureReason() == kw::dxf::OpenFailure::kNoSection)
        GTEST_SKIP() << "no drawing";
    ASSERT_EQ(original.OpenFailureReason(), kw::dxf::OpenFailure::kNone);
    ASSERT_EQ(original.Save(first.c_str()), 0);
    CKwDxf reread;
    ASSERT_EQ(reread.Open(first.c_str()), 0);
    ASSERT_EQ(reread.Save(second.c_str()), 0);

    std::string firstBytes = kwtest::ReadFile(first);
    EXPECT_EQ(saved_structure::Problem(firstBytes), "");
    EXPECT_TRUE(firstBytes == kwtest::ReadFile(second)) << "the second save differs from the first";

    // The SEQEND written after an INSERT with attributes uses up an identifier of the second reading.
    bool renumber = HasIdentifierGaps(original.EntityRecords()) || HasIdentifierGaps(reread.EntityRecords());
    EXPECT_EQ(FirstDifference(DumpModel(original), DumpModel(reread)), "");
    EXPECT_EQ(FirstDifference(DumpQueries(original, renumber), DumpQueries(reread, renumber)), "");
    // Saving does not change the drawing: a third save of the first reading is the first again.
    ASSERT_EQ(original.Save(second.c_str()), 0);
    EXPECT_TRUE(firstBytes == kwtest::ReadFile(second)) << "saving changed the drawing";
}

// The group pairs of a file by section, without comments and without sections that hold no pair: a
// line after the last line break is no line, so a file cut inside a pair ends before that pair.
std::map<std::string, std::vector<std::pair<int, std::string>>> SectionPairs(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    std::map<std::string, std::vector<std::pair<int, std::string>>> sections;
    std::string current;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        int code = std::atoi(lines[i].c_str());
        const std::string& value = lines[i + 1];
        if (code == 999)
            continue;
        if (code == 0 && value == "EOF")
            break;
        if (code == 0 && value == "SECTION" && i + 3 < lines.size() && std::atoi(lines[i + 2].c_str()) == 2) {
            current = lines[i + 3];
            i += 2;
            continue;
        }
        if (code == 0 && value == "ENDSEC") {
            current.clear();
            continue;
        }
        if (!current.empty())
            sections[current].emplace_back(code, value);
    }
    return sections;
}

// Saving an unedited drawing gives back every pair of every section of the source, in its order, with
// its value as read (the reference for what a file holds is the file itself); only a table or block
// that the file cuts short is closed.
TEST_P(RoundTripTest, SavedDrawingGivesBackEveryPairOfTheSource) {
    const fs::path source = CorpusDirectory() / GetParam();
    const std::string sourceBytes = kwtest::ReadFile(source);
    if (sourceBytes.rfind("AutoCAD Binary DXF", 0) == 0)
        GTEST_SKIP() << "binary DXF";
    const fs::path saved = directory_ / "saved.dxf";
    CKwDxf drawing;
    if (drawing.Open(source.c_str()) != 0 && drawing.OpenFailureReason() == kw::dxf::OpenFailure::kNoSection)
        GTEST_SKIP() << "no drawing";
    ASSERT_EQ(drawing.OpenFailureReason(), kw::dxf::OpenFailure::kNone);
    ASSERT_EQ(drawing.Save(saved.c_str()), 0);
    const auto expected = SectionPairs(sourceBytes);
    const auto found = SectionPairs(kwtest::ReadFile(saved));
    for (const auto& [name, pairs] : expected) {
        auto other = found.find(name);
        ASSERT_NE(other, found.end()) << "section " << name << " is lost";
        const auto& written = other->second;
        std::size_t common = std::min(pairs.size(), written.size());
        std::size_t at =
            std::mismatch(pairs.begin(), pairs.begin() + static_cast<std::ptrdiff_t>(common), written.begin())
                .first -
            pairs.begin();
        if (at < common)
            ADD_FAILURE() << name << " pair " << at << ": read " << pairs[at].first << "=" << pairs[at].second
                          << ", written " << written[at].first << "=" << written[at].second;
        else if (pairs.size() > written.size())
            ADD_FAILURE() << name << ": " << pairs.size() - written.size() << " pairs lost at the end";
        // A file cut short inside a table or block gets the pair that closes it.
        for (std::size_t added = common; added < written.size(); ++added)
            EXPECT_TRUE(written[added].first == 0 &&
                        (written[added].second == "ENDTAB" || written[added].second == "ENDBLK"))
                << name << " pair " << added << " was added: " << written[added].second;
    }
    for (const auto& [name, pairs] : found)
        EXPECT_TRUE(expected.count(name)) << "section " << name << " was added";
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name;
    for (char c : info.param)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Corpus, RoundTripTest, ::testing::ValuesIn(CorpusDrawings()), TestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RoundTripTest);

TEST(RoundTripCorpus, IsPresent) {
    if (CorpusDrawings().empty())
        GTEST_SKIP() << "no corpus at " << CorpusDirectory();
    EXPECT_GT(CorpusDrawings().size(), 100u);
}

} // namespace
