#include "quadrel/QuadrelDoc.h"

#include "quadrel/DataService.h"
#include "quadrel/Services.h"
#include "quadrel/Strings.h"

#include <KwDxf.h>
#include <KwNC.h>
#include <cstdio>
#include <fstream>

namespace quadrel {

namespace {
void Log(const std::string& line) {
    GetDataService()->WriteLog(line);
}
} // namespace

CQuadrelDoc::CQuadrelDoc() : drawing_(std::make_unique<CKwDxf>()), program_(std::make_unique<CKwNC>()) {}

CQuadrelDoc::~CQuadrelDoc() = default;

void CQuadrelDoc::OnNewDocument() {
    path_.clear();
}

bool CQuadrelDoc::OnOpenDocument(const std::string& path, std::string* message) {
    if (!std::ifstream(path, std::ios::binary).is_open()) {
        if (message)
            *message = LoadString(strings::kCannotOpenFile) + "\n" + path;
        return false;
    }
    DocumentKind kind = DocumentKindOf(path);
    OptionData option;
    if (kind == kDocumentNc)
        GetDataService()->GetDataOption(option);
    Log("Open " + path);
    switch (kind) {
    case kDocumentDxf: {
        kind_ = kDocumentDxf;
        drawingOpenResult_ = drawing_->Open(path.c_str());
        char line[64];
        std::snprintf(line, sizeof line, "Open Dxf Result = %d", drawingOpenResult_);
        Log(line);
        // A file that is no drawing opens no document: shown empty, a save would write an empty
        // drawing over it.
        if (drawingOpenResult_ != 0) {
            if (message)
                *message = OpenFailureText(*drawing_) + "\n" + path;
            return false;
        }
        break;
    }
    case kDocumentNc: {
        kind_ = kDocumentNc;
        program_->OpenWithDialect(path.c_str(), static_cast<KwNcDialect>(option.ncDialect));
        if (int badArcs = program_->GetBadArcCount(); badArcs > 0) {
            char line[64];
            std::snprintf(line, sizeof line, "Open Nc Bad Arcs = %d", badArcs);
            Log(line);
        }
        break;
    }
    default:
        if (message)
            *message = LoadString(strings::kUnknownFileKind) + "\n" + path;
        return false;
    }
    path_ = path;
    return true;
}

bool CQuadrelDoc::OnSaveDocument(const std::string& path, std::string* message) {
    if (kind_ == kDocumentNc) {
        Log("Save refused for NC program " + path);
        if (message)
            *message = LoadString(strings::kNcNotSaved);
        return false;
    }
    int result = drawing_->Save(path.c_str());
    char line[64];
    std::snprintf(line, sizeof line, "Save Dxf Result = %d", result);
    Log("Save " + path);
    Log(line);
    // A failed save must not look like a saved drawing: the user would close it and lose the edits.
    if (result != 0) {
        if (message)
            *message = LoadString(strings::kSaveFailed) + "\n" + path;
        return false;
    }
    if (kind_ == kDocumentDxf)
        path_ = path;
    return true;
}

std::string CQuadrelDoc::OpenNotice() const {
    if (kind_ != kDocumentDxf)
        return {};
    std::string notice;
    auto add = [&notice](unsigned int text) { notice += (notice.empty() ? "" : "\n") + LoadString(text); };
    if (drawing_->IsReadFromBinary())
        add(strings::kBinarySavedAsAscii);
    if (drawing_->IsCutShort())
        add(strings::kDrawingCutShort);
    return notice;
}

std::string OpenFailureText(const CKwDxf& drawing) {
    using kw::dxf::OpenFailure;
    switch (drawing.OpenFailureReason()) {
    case OpenFailure::kNone:
        return {};
    case OpenFailure::kDirectory:
        return LoadString(strings::kFolderNotDrawing);
    case OpenFailure::kEmptyFile:
        return LoadString(strings::kEmptyFile);
    case OpenFailure::kDwgFile:
        return LoadString(strings::kDwgFile);
    case OpenFailure::kNoSection:
        return LoadString(strings::kNoDxfSection);
    case OpenFailure::kCannotOpen:
        break;
    }
    return LoadString(strings::kCannotOpenFile);
}

int CQuadrelDoc::BadArcCount() const {
    return kind_ == kDocumentNc ? program_->GetBadArcCount() : 0;
}

int CQuadrelDoc::EntityCount() {
    if (kind_ == kDocumentDxf)
        return drawing_->GetDataCount();
    if (kind_ == kDocumentNc)
        return program_->GetDataCount();
    return 0;
}

} // namespace quadrel
