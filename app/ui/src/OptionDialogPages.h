// What the Option and Customize dialogs share: a tree of pages on the left, one property grid per
// page on the right, Ok, Cancel and Apply. Every grid item writes straight into its settings field,
// so Apply and Ok write what is shown.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>
#include <wx/dialog.h>
#include <wx/treectrl.h>

class wxPGProperty;
class wxPropertyGrid;
class wxPropertyGridEvent;
class wxBoxSizer;

namespace quadrel::ui {

// The page tree: images 0 (the current page) and 1 (another page) for leaves, 2 and 3 for a
// closed and an open folder; 16 × 16 pictures with 32-bit colour, no drag and drop, no tool tips.
class CTreeCtrlColor32 : public wxTreeCtrl {
public:
    enum Image { kCurrentPage = 0, kOtherPage = 1, kFolderClosed = 2, kFolderOpen = 3 };
    CTreeCtrlColor32(wxWindow* parent, int id);
    // Gives every item the image its state calls for; current is the page shown.
    void UpdateImages(wxWindow* current);

private:
    void UpdateBelow(const wxTreeItemId& item, wxWindow* current);
    wxImageList images_;
};

// Carries the page an item shows.
class PageData : public wxTreeItemData {
public:
    explicit PageData(wxWindow* page) : page(page) {}
    wxWindow* page;
};

class CSettingsDialog : public wxDialog {
public:
    CSettingsDialog(wxWindow* parent, unsigned titleNumber, int treeId, int pageAreaId, int applyId);
    // Runs modally; answers whether the dialog was closed with Ok.
    bool Run();
    wxWindow* CurrentPage() const { return current_; }
    CTreeCtrlColor32* Tree() const { return tree_; }
    // The grid item captioned caption on page, or nullptr.
    wxPGProperty* Item(wxPropertyGrid* page, const wxString& caption) const;
    // The tree item captioned caption below the root, or an invalid item.
    wxTreeItemId TreeItem(const wxString& caption) const;
    // Selects the tree item captioned caption, as a click on it does.
    bool SelectPage(const wxString& caption);

protected:
    wxPropertyGrid* AddPage();
    wxTreeItemId AddTreeItem(const wxTreeItemId& parent, unsigned captionNumber, wxWindow* page);
    void AddCategory(wxPropertyGrid* page, unsigned titleNumber);
    // A list item offering the texts with values 0, 1, ...
    void AddList(wxPropertyGrid* page, unsigned captionNumber, const std::vector<unsigned>& choices,
                 std::int32_t* field);
    void AddNumber(wxPropertyGrid* page, unsigned captionNumber, std::int32_t* field);
    void AddYesNo(wxPropertyGrid* page, unsigned captionNumber, std::int32_t* field);
    // A colour packed red | green << 8 | blue << 16.
    void AddColour(wxPropertyGrid* page, unsigned captionNumber, std::int32_t* field);
    // Shows the first page and lays the dialog out; called once the pages exist.
    void Finish(wxWindow* firstPage);
    // Writes the fields (Apply and Ok).
    virtual void Save() = 0;

private:
    struct Binding {
        wxPGProperty* property;
        std::int32_t* field;
        std::function<std::int32_t(wxPGProperty*)> read;
    };
    void ShowPage(wxWindow* page);
    void OnSelectionChanged(wxTreeEvent& event);
    void OnItemChanged(wxPropertyGridEvent& event);
    void BindField(wxPGProperty* property, std::int32_t* field,
                   std::function<std::int32_t(wxPGProperty*)> read);

    CTreeCtrlColor32* tree_ = nullptr;
    wxWindow* pageArea_ = nullptr;
    wxBoxSizer* pageSizer_ = nullptr;
    wxWindow* current_ = nullptr;
    std::vector<wxWindow*> pages_;
    std::vector<Binding> bindings_;
    int applyId_;
};

} // namespace quadrel::ui
