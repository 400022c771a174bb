// Inputs the fuzzer of Open found faults with, kept as they were found (and cut down by hand): each must
// open without a sanitizer report and save as a well-formed drawing, which opens and saves well-formed
// again. (Garbage need not save to the same bytes twice: the reader's matching of groups that fit no
// template may place them differently the second time.)
#include "KwDxf.h"
#include "Records.h"

#include "helpers/SavedStructure.h"

#include "kwtest/Messages.h"
#include "kwtest/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Findings() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(KW_TEST_DATA_DIR) / "fuzz"))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class WriterFuzzFindingsTest : public ::testing::TestWithParam<std::string> {
protected:
    const kwtest::ScratchDirectory directory_{"kw-fuzz-findings"};
    const kwtest::QuietMessages quiet_;
};

TEST_P(WriterFuzzFindingsTest, OpensAndSavesWellFormed) {
    const fs::path source = fs::path(KW_TEST_DATA_DIR) / "fuzz" / GetParam();
    CKwDxf drawing;
    ASSERT_EQ(drawing.Open(source.c_str()), 0);
    ASSERT_EQ(drawing.Save((directory_ / "first.dxf").c_str()), 0);
    std::string first = kwtest::ReadFile(directory_ / "first.dxf");
    EXPECT_EQ(saved_structure::Problem(first), "");

    CKwDxf reopened;
    ASSERT_EQ(reopened.Open((directory_ / "first.dxf").c_str()), 0);
    ASSERT_EQ(reopened.Save((directory_ / "second.dxf").c_str()), 0);
    EXPECT_EQ(saved_structure::Problem(kwtest::ReadFile(directory_ / "second.dxf")), "");
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name;
    for (char c : info.param)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Fuzz, WriterFuzzFindingsTest, ::testing::ValuesIn(Findings()), TestName);

// A structure keyword cut off by a carriage return inside its line is written as the keyword alone, so
// it must not be written from a record at all.
TEST(WriterFuzzFindings, KeywordBeforeACarriageReturnDoesNotCloseTheSection) {
    const kwtest::ScratchDirectory directory("kw-fuzz-keyword");
    const fs::path saved = directory / "saved.dxf";
    CKwDxf drawing;
    ASSERT_EQ(drawing.Open(KW_TEST_DATA_DIR "/fuzz/keyword-before-carriage-return.dxf"), 0);
    ASSERT_EQ(drawing.Save(saved.c_str()), 0);
    std::string text = kwtest::ReadFile(saved);
    EXPECT_EQ(saved_structure::Problem(text), "");
    std::size_t tables = text.find("TABLES\r\n");
    ASSERT_NE(tables, std::string::npos);
    EXPECT_EQ(text.find("  0\r\nENDSEC\r\n", tables), text.find("  0\r\nENDTAB\r\n", tables) + 13);
}

} // namespace
