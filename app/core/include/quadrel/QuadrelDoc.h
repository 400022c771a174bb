// A document: one open file, a DXF drawing or an NC program. Both objects always exist; the kind
// says which one the views read.
#pragma once

#include "quadrel/DocumentKind.h"

#include <KwDxf.h>
#include <memory>
#include <string>

class CKwNC;

namespace quadrel {

class CQuadrelDoc {
public:
    CQuadrelDoc();
    ~CQuadrelDoc();
    CQuadrelDoc(const CQuadrelDoc&) = delete;
    CQuadrelDoc& operator=(const CQuadrelDoc&) = delete;

    void OnNewDocument();
    // Opens path by its extension and logs "Open %s" (and the drawing's result, or the count of an
    // NC program's bad arcs when it has any). NC programs are read in the dialect Option.ini names. A file
    // that cannot be read, a file that is no DXF drawing Quadrel reads (the message says why), or an
    // extension that is neither, fails with a message for the user.
    bool OnOpenDocument(const std::string& path, std::string* message);
    // The same opening in three steps, so that the reading can run on a thread of its own.
    // BeginOpen logs "Open %s" and refuses a file that cannot be opened or has neither extension;
    // ReadFile reads the file into this document and touches nothing else (no service, no log), so it
    // may run on any thread while nothing else uses the document; EndOpen logs the result and answers
    // whether the document opened (a cancelled opening fails without a message).
    bool BeginOpen(const std::string& path, std::string* message);
    void ReadFile(const kw::dxf::Progress& progress);
    bool EndOpen(std::string* message);
    // Saves the drawing to path. An NC program is never written: saving it would replace the
    // program with an empty drawing, so it fails with a message and leaves the file alone.
    bool OnSaveDocument(const std::string& path, std::string* message);

    DocumentKind Kind() const { return kind_; }
    // What the drawing's Open answered for the last DXF file opened (0 read, -1 not read).
    int DrawingOpenResult() const { return drawingOpenResult_; }
    const std::string& PathName() const { return path_; }
    CKwDxf& Drawing() { return *drawing_; }
    CKwNC& Program() { return *program_; }
    // The entity count of whichever object the kind names (0 when nothing is loaded).
    int EntityCount();
    // Arcs of an NC program that could not be drawn as arcs and became straight lines.
    int BadArcCount() const;

    // What the user is told once about a drawing just opened: that a binary file is saved as ASCII,
    // that the file was cut short (lines, empty when there is nothing to say).
    std::string OpenNotice() const;

private:
    std::unique_ptr<CKwDxf> drawing_;
    std::unique_ptr<CKwNC> program_;
    DocumentKind kind_ = kDocumentNone;
    int drawingOpenResult_ = 0;
    std::string path_;
    // The opening between BeginOpen and EndOpen.
    std::string openingPath_;
    DocumentKind openingKind_ = kDocumentNone;
    int openingDialect_ = 0;
};

// Why the drawing's last Open failed, for the user; empty when it did not.
std::string OpenFailureText(const CKwDxf& drawing);

} // namespace quadrel
