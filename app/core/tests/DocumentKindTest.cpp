#include "quadrel/DocumentKind.h"

#include <gtest/gtest.h>

namespace {

struct KindCase {
    const char* path;
    quadrel::DocumentKind kind;
};

class DocumentKind : public testing::TestWithParam<KindCase> {};

TEST_P(DocumentKind, ByExtensionWithoutRegardToCase) {
    EXPECT_EQ(quadrel::DocumentKindOf(GetParam().path), GetParam().kind) << GetParam().path;
}

INSTANTIATE_TEST_SUITE_P(Extensions, DocumentKind,
                         testing::Values(KindCase{"part.dxf", quadrel::kDocumentDxf},
                                         KindCase{"/a/b/Part.Dxf", quadrel::kDocumentDxf},
                                         KindCase{"PART.DXF", quadrel::kDocumentDxf},
                                         KindCase{"cut.nc", quadrel::kDocumentNc},
                                         KindCase{"CUT.NC", quadrel::kDocumentNc},
                                         KindCase{"prog.TXT", quadrel::kDocumentNc},
                                         KindCase{"drawing.dwg", quadrel::kDocumentNone},
                                         KindCase{"noextension", quadrel::kDocumentNone},
                                         KindCase{"dir.dxf/file", quadrel::kDocumentNone},
                                         KindCase{".dxf", quadrel::kDocumentNone}));

} // namespace
