// File > Open with a preview. GTK's own chooser runs in a separate native widget tree where a GL
// canvas of ours cannot be hosted reliably, and it reports selection changes only for its own extra
// widget; so this is a dialog of our own around the toolkit's file list (wxFileCtrl), which tells
// selection and folder changes directly (the generic one, which reports them as they happen). Below the list:
// the "Preview" check box, the preview drawn by its own Draw control, and five lines of the selected
// drawing's header. The preview's drawing is read on a thread of its own: a large file never holds the
// dialog, the list shows how far the reading came, and choosing another file drops the reading.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <wx/dialog.h>
#include <wx/generic/filectrlg.h>
#include <wx/glcanvas.h>

class wxCheckBox;
class wxListBox;

namespace quadrel {
class CDocumentOpening;
class CQuadrelDoc;
class DrawingView;
} // namespace quadrel

namespace quadrel::ui {

class GLCanvasSurface;

// The preview window: its own Draw control and its own drawing, apart from every document.
class CStaticView : public wxGLCanvas {
public:
    CStaticView(wxWindow* parent, int id, const wxSize& size);
    ~CStaticView() override;
    // Called on the toolkit's thread while a drawing is read: the bytes read and the file's size (0 when
    // it has none), then once with read true when the drawing is shown, or false when it cannot be read.
    using Progressed = std::function<void(std::uint64_t done, std::uint64_t total)>;
    using Ended = std::function<void(bool read)>;

    // Shows only the background; a reading under way is dropped and tells nothing more.
    void Clear();
    // Starts reading path into the preview's drawing, which is fitted and shown once read.
    void Load(const std::string& path, Progressed progressed, Ended ended);
    bool Loading() const { return opening_ != nullptr; }
    bool Shown() const { return show_; }
    CQuadrelDoc* Drawing() const { return drawing_.get(); }

private:
    void ShowLoaded(unsigned int serial);
    void ShowProgress(unsigned int serial);
    bool EnsureControl();
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);

    std::unique_ptr<GLCanvasSurface> surface_;
    std::unique_ptr<DrawingView> view_;
    std::unique_ptr<CQuadrelDoc> empty_;
    std::shared_ptr<CQuadrelDoc> drawing_;
    // The reading under way, and the number of the latest, so that a notice of a dropped one is ignored.
    std::unique_ptr<CDocumentOpening> opening_;
    unsigned int serial_ = 0;
    Progressed progressed_;
    Ended ended_;
    bool show_ = false;
    bool fitted_ = false;
    bool controlTried_ = false;
    bool controlReady_ = false;
};

class CFileDialog : public wxDialog {
public:
    static constexpr int kPreviewId = 1012;
    static constexpr int kCheckBoxId = 1013;
    static constexpr int kInformationId = 1015;

    CFileDialog(wxWindow* parent, const wxString& title, const wxString& filter, bool previewOn);
    std::string Path() const;
    bool PreviewOn() const { return previewOn_; }
    // Empties the list and the preview, then starts reading the selected file when the preview is on
    // and it is a .dxf file; the list shows the reading's progress, then the drawing's header.
    void RefreshPreview();
    wxListBox* Information() const { return information_; }
    wxCheckBox* CheckBox() const { return check_; }
    wxGenericFileCtrl* Files() const { return files_; }
    CStaticView* Preview() const { return preview_; }

private:
    void ShowReading(std::uint64_t done, std::uint64_t total);
    void ShowHeader();

    wxGenericFileCtrl* files_;
    wxCheckBox* check_;
    CStaticView* preview_;
    wxListBox* information_;
    bool previewOn_;
};

// The open dialog as File > Open uses it: the preview state comes from Custom.ini before the
// dialog opens and is written back only when it closes with OK.
class CFileDialogManager {
public:
    // Answers whether a file was chosen; Path() then names it.
    bool Run(wxWindow* parent, const wxString& title, const wxString& filter);
    const std::string& Path() const { return path_; }

private:
    bool previewOn_ = false;
    std::string path_;
};

} // namespace quadrel::ui
