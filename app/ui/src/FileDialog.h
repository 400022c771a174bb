// File > Open with a preview. GTK's own chooser runs in a separate native widget tree where a GL
// canvas of ours cannot be hosted reliably, and it reports selection changes only for its own extra
// widget; so this is a dialog of our own around the toolkit's file list (wxFileCtrl), which tells
// selection and folder changes directly (the generic one, which reports them as they happen). Below the list:
// the "Preview" check box, the preview drawn by its own Draw control, and five lines of the selected
// drawing's header.
#pragma once

#include <memory>
#include <string>
#include <wx/dialog.h>
#include <wx/generic/filectrlg.h>
#include <wx/glcanvas.h>

class wxCheckBox;
class wxListBox;

namespace quadrel {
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
    // Shows only the background.
    void Clear();
    // Reads path into the preview's drawing and fits it; false when the drawing cannot be read.
    bool Load(const std::string& path);
    bool Shown() const { return show_; }
    CQuadrelDoc* Drawing() const { return drawing_.get(); }

private:
    bool EnsureControl();
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);

    std::unique_ptr<GLCanvasSurface> surface_;
    std::unique_ptr<DrawingView> view_;
    std::unique_ptr<CQuadrelDoc> empty_;
    std::unique_ptr<CQuadrelDoc> drawing_;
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
    // Empties the list and the preview, then loads the selected file when the preview is on and it is
    // a .dxf file, and lists its header.
    void RefreshPreview();
    wxListBox* Information() const { return information_; }
    wxCheckBox* CheckBox() const { return check_; }
    wxGenericFileCtrl* Files() const { return files_; }
    CStaticView* Preview() const { return preview_; }

private:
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
