/*
 * Opens and saves a document that is either a DXF drawing or an NC program. An open goes through
 * BeginOpen, ReadFile and EndOpen in this order: the first checks the path and picks the kind, the
 * second reads, and the third judges the result. They pass their findings on in the opening
 * members, and path_ takes the new path only when EndOpen succeeds. Afterwards kind_ decides
 * whether drawing_ or program_ answers.
 */
#include "quadrel/QuadrelDoc.h"

#include "quadrel/DataService.h"
#include "quadrel/Services.h"
#include "quadrel/Strings.h"

#include <KwDxf.h>
#include <KwNC.h>
#include <cstdio>
#include <unistd.h>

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
    if (!BeginOpen(path, message))
        return false;
    ReadFile({});
    return EndOpen(message);
}

bool CQuadrelDoc::BeginOpen(const std::string& path, std::string* message) {
    // Stays at none on each failure below, so that a ReadFile after it reads nothing and EndOpen
    // returns false.
    openingKind_ = kDocumentNone;
    // Asked without opening the file: opening a pipe would wait here for its writer.
    if (::access(path.c_str(), R_OK) != 0) {
        if (message)
            *message = LoadString(strings::kCannotOpenFile) + "\n" + path;
        return false;
    }
    DocumentKind kind = DocumentKindOf(path);
    if (kind != kDocumentDxf && kind != kDocumentNc) {
        Log("Open " + path);
        if (message)
            *message = LoadString(strings::kUnknownFileKind) + "\n" + path;
        return false;
    }
    // The dialect is fetched from the options now, so that ReadFile works only from members set
    // here.
    if (kind == kDocumentNc) {
        OptionData option;
        GetDataService()->GetDataOption(option);
        openingDialect_ = option.ncDialect;
    }
    Log("Open " + path);
    openingPath_ = path;
    openingKind_ = kind;
    return true;
}

void CQuadrelDoc::ReadFile(const kw::dxf::Progress& progress) {
    if (openingKind_ == kDocumentDxf) {
        drawing_->SetProgress(progress);
        drawingOpenResult_ = drawing_->Open(openingPath_.c_str());
        // The callback is taken out again after the read, so that it is not called once the
        // caller's ReadFile has returned.
        drawing_->SetProgress({});
    } else if (openingKind_ == kDocumentNc) {
        program_->SetProgress(progress);
        program_->OpenWithDialect(openingPath_.c_str(), static_cast<KwNcDialect>(openingDialect_));
        program_->SetProgress({});
    }
}

bool CQuadrelDoc::EndOpen(std::string* message) {
    const DocumentKind kind = openingKind_;
    // Used up here: a second EndOpen without a new BeginOpen returns false.
    openingKind_ = kDocumentNone;
    if (kind == kDocumentDxf) {
        kind_ = kDocumentDxf;
        char line[64];
        std::snprintf(line, sizeof line, "Open Dxf Result = %d", drawingOpenResult_);
        Log(line);
        // A file that is no drawing opens no document: shown empty, a save would write an empty
        // drawing over it.
        if (drawingOpenResult_ != 0) {
            // A cancelled open also returns false but with an empty message, which lets the caller
            // tell it from a failure that has a text to show.
            if (drawing_->OpenFailureReason() == kw::dxf::OpenFailure::kCancelled) {
                Log("Open cancelled");
                if (message)
                    message->clear();
            } else if (message) {
                *message = OpenFailureText(*drawing_) + "\n" + openingPath_;
            }
            return false;
        }
    } else if (kind == kDocumentNc) {
        kind_ = kDocumentNc;
        if (program_->IsOpenCancelled()) {
            Log("Open cancelled");
            if (message)
                message->clear();
            return false;
        }
        // Bad arcs do not stop the open; they are logged, and BadArcCount gives their number
        // later.
        if (int badArcs = program_->GetBadArcCount(); badArcs > 0) {
            char line[64];
            std::snprintf(line, sizeof line, "Open Nc Bad Arcs = %d", badArcs);
            Log(line);
        }
    } else {
        return false;
    }
    path_ = openingPath_;
    return true;
}

bool CQuadrelDoc::OnSaveDocument(const std::string& path, std::string* message) {
    if (kind_ == kDocumentNc) {
        Log("Save refused for NC program " + path);
        if (message)
            *message = LoadString(strings::kNcNotSaved);
        return false;
    }
    // Whatever is not an NC program is saved through drawing_, also when no file has been opened.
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
    // Only a DXF document takes over the path it was saved under.
    if (kind_ == kDocumentDxf)
        path_ = path;
    return true;
}

std::string CQuadrelDoc::OpenNotice() const {
    if (kind_ != kDocumentDxf)
        return {};
    std::string notice;
    // Both notices can apply to one drawing; the line break goes in only before the second.
    auto add = [&notice](unsigned int text) { notice += (notice.empty() ? "" : "\n") + LoadString(text); };
    if (drawing_->IsReadFromBinary())
        add(strings::kBinarySavedAsAscii);
    if (drawing_->IsCutShort())
        add(strings::kDrawingCutShort);
    return notice;
}

std::string OpenFailureText(const CKwDxf& drawing) {
    using kw::dxf::OpenFailure;
    // kCannotOpen leaves the switch for the general text at the end, which also serves a value
    // that no case names.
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
    case OpenFailure::kCancelled:
        return LoadString(strings::kOpeningCancelled);
    case OpenFailure::kCannotOpen:
        break;
    }
    return LoadString(strings::kCannotOpenFile);
}

int CQuadrelDoc::BadArcCount() const {
    return kind_ == kDocumentNc ? program_->GetBadArcCount() : 0;
}

// Gives 0 while no document kind is set, which FitView and DrawPass take as nothing to fit or
// draw.
int CQuadrelDoc::EntityCount() {
    if (kind_ == kDocumentDxf)
        return drawing_->GetDataCount();
    if (kind_ == kDocumentNc)
        return program_->GetDataCount();
    return 0;
}

} // namespace quadrel
