#include "quadrel/DocumentKind.h"
#include "quadrel/Strings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

namespace {

struct KindCase {
    const char* path;
    quadrel::DocumentKind kind;
};

class DocumentKind : public testing::TestWithParam<KindCase> {};

TEST_P(DocumentKind, ByExtensionWithoutRegardToCase) {
    EXPECT_EQ(quadrel::DocumentKindOf(GetParam().path), GetParam().kind) << GetParam().path;
}

INSTANTIATE_TEST_SUITE_P(
    Extensions, DocumentKind,
    testing::Values(
        KindCase{"part.dxf", quadrel::kDocumentDxf}, KindCase{"/a/b/Part.Dxf", quadrel::kDocumentDxf},
        KindCase{"PART.DXF", quadrel::kDocumentDxf}, KindCase{"cut.nc", quadrel::kDocumentNc},
        KindCase{"CUT.NC", quadrel::kDocumentNc}, KindCase{"prog.TXT", quadrel::kDocumentNc},
        KindCase{"mill.ngc", quadrel::kDocumentNc}, KindCase{"print.GCode", quadrel::kDocumentNc},
        KindCase{"a.gc", quadrel::kDocumentNc}, KindCase{"laser.Tap", quadrel::kDocumentNc},
        KindCase{"B.CNC", quadrel::kDocumentNc}, KindCase{"cut.nc.bak", quadrel::kDocumentNone},
        KindCase{"cut.gcodex", quadrel::kDocumentNone}, KindCase{"drawing.dwg", quadrel::kDocumentNone},
        KindCase{"noextension", quadrel::kDocumentNone}, KindCase{"dir.dxf/file", quadrel::kDocumentNone},
        KindCase{".dxf", quadrel::kDocumentNone}, KindCase{".ngc", quadrel::kDocumentNone}));

// The open dialog's filter is a text of the string table: its pattern fields must be the ones the
// extension list gives, or the dialog hides files the editor opens.
TEST(DocumentKindFilter, OpenFilterListsEveryExtensionOfEachKind) {
    const std::string filter = quadrel::StringText(quadrel::strings::kOpenFilter);
    std::vector<std::string> fields;
    for (std::size_t start = 0, bar; (bar = filter.find('|', start)) != std::string::npos; start = bar + 1)
        fields.push_back(filter.substr(start, bar - start));
    ASSERT_GE(fields.size(), 6u) << filter;
    EXPECT_EQ(fields[1], quadrel::FilterPatternsOf(quadrel::kDocumentDxf));
    EXPECT_EQ(fields[3], quadrel::FilterPatternsOf(quadrel::kDocumentNc));
    for (const std::string& extension : quadrel::ExtensionsOf(quadrel::kDocumentNc))
        EXPECT_NE(fields[2].find("*" + extension), std::string::npos) << "caption lacks " << extension;
}

// The desktop's file types (installed with the package) glob every extension the editor opens, but
// .txt: a glob on it would claim every text file for the NC program type.
TEST(DocumentKindFilter, DesktopFileTypesGlobEveryExtensionButTxt) {
    std::ifstream types(KW_MIME_TYPES_FILE);
    if (!types)
        GTEST_SKIP() << "no file types at " << KW_MIME_TYPES_FILE;
    std::set<std::string> globbed;
    const std::string marker = "<glob pattern=\"*";
    for (std::string line; std::getline(types, line);)
        if (const auto at = line.find(marker); at != std::string::npos)
            globbed.insert(
                line.substr(at + marker.size(), line.find('"', at + marker.size()) - at - marker.size()));
    std::set<std::string> opened;
    for (quadrel::DocumentKind kind : {quadrel::kDocumentDxf, quadrel::kDocumentNc})
        for (const std::string& extension : quadrel::ExtensionsOf(kind))
            if (extension != ".txt")
                opened.insert(extension);
    EXPECT_EQ(globbed, opened);
}

} // namespace
