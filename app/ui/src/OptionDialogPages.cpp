/*
 * Builds a dialog in which a tree selects one of several property grids stacked in the same area.
 * A derived class adds pages, items and tree entries in its constructor and ends with Finish,
 * which shows the first page. Each item is bound to an integer field: a change event looks the
 * item up in bindings_ and writes the field at once, while Save runs only on Apply or Ok.
 * Selecting a tree item leads through its PageData to ShowPage, which keeps current_ as the one
 * visible page.
 */
#include "OptionDialogPages.h"

#include "quadrel/Settings.h"
#include "quadrel/Strings.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>
#include <wx/sizer.h>

namespace quadrel::ui {

namespace {

wxString Text(unsigned int number) {
    return wxString::FromUTF8(StringText(number));
}

constexpr int kImageSize = 16;

// Captions may repeat a category's title ("Language"), so items are named by their string number.
wxString ItemName(unsigned captionNumber) {
    return wxString::Format("item%u", captionNumber);
}

} // namespace

// The pictures are added in the order of the Image enum, because the enum values are used as
// indices into the list. SetImageList does not take ownership, so images_ must live as long as the
// control. The handlers for expanding and collapsing call Skip so that other handlers still get
// the event.
CTreeCtrlColor32::CTreeCtrlColor32(wxWindow* parent, int id)
    : wxTreeCtrl(parent, id, wxDefaultPosition, wxSize(190, -1),
                 wxTR_DEFAULT_STYLE | wxTR_HIDE_ROOT | wxTR_NO_LINES | wxTR_FULL_ROW_HIGHLIGHT),
      images_(kImageSize, kImageSize, true) {
    const wxArtID pictures[] = {wxART_GO_FORWARD, wxART_NORMAL_FILE, wxART_FOLDER, wxART_FOLDER_OPEN};
    for (const wxArtID& picture : pictures)
        images_.Add(wxArtProvider::GetBitmap(picture, wxART_OTHER, wxSize(kImageSize, kImageSize)));
    SetImageList(&images_);
    AddRoot("");
    Bind(wxEVT_TREE_ITEM_EXPANDED, [this](wxTreeEvent& event) {
        SetItemImage(event.GetItem(), kFolderOpen);
        event.Skip();
    });
    Bind(wxEVT_TREE_ITEM_COLLAPSED, [this](wxTreeEvent& event) {
        SetItemImage(event.GetItem(), kFolderClosed);
        event.Skip();
    });
    // No drag and drop and no tool tips: the events are refused.
    Bind(wxEVT_TREE_BEGIN_DRAG, [](wxTreeEvent& event) { event.Veto(); });
    Bind(wxEVT_TREE_ITEM_GETTOOLTIP, [](wxTreeEvent& event) { event.SetToolTip(wxString()); });
}

void CTreeCtrlColor32::UpdateImages(wxWindow* current) {
    UpdateBelow(GetRootItem(), current);
}

// Walks the tree recursively; each level needs its own cookie, as it holds the position among that
// level's children. An item with children shows a folder whatever page it carries, and a leaf
// without PageData counts as another page.
void CTreeCtrlColor32::UpdateBelow(const wxTreeItemId& item, wxWindow* current) {
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(item, cookie); child.IsOk(); child = GetNextChild(item, cookie)) {
        if (ItemHasChildren(child)) {
            SetItemImage(child, IsExpanded(child) ? kFolderOpen : kFolderClosed);
            UpdateBelow(child, current);
        } else {
            auto* data = dynamic_cast<PageData*>(GetItemData(child));
            SetItemImage(child, data && data->page == current ? kCurrentPage : kOtherPage);
        }
    }
}

CSettingsDialog::CSettingsDialog(wxWindow* parent, unsigned titleNumber, int treeId, int pageAreaId,
                                 int applyId)
    : wxDialog(parent, wxID_ANY, Text(titleNumber), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      applyId_(applyId) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* body = new wxBoxSizer(wxHORIZONTAL);
    tree_ = new CTreeCtrlColor32(this, treeId);
    pageArea_ = new wxPanel(this, pageAreaId);
    pageSizer_ = new wxBoxSizer(wxVERTICAL);
    pageArea_->SetSizer(pageSizer_);
    body->Add(tree_, 0, wxEXPAND | wxRIGHT, 6);
    body->Add(pageArea_, 1, wxEXPAND);
    top->Add(body, 1, wxEXPAND | wxALL, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, Text(strings::kDialogOk)), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, Text(strings::kDialogCancel)), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, applyId_, Text(strings::kDialogApply)), 0);
    top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizer(top);
    SetEscapeId(wxID_CANCEL);
    SetAffirmativeId(wxID_OK);

    wxDialog::Bind(wxEVT_TREE_SEL_CHANGED, &CSettingsDialog::OnSelectionChanged, this, treeId);
    // Apply saves and leaves the dialog open.
    wxDialog::Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Save(); }, applyId_);
    // Handles Ok without Skip, so the toolkit's own Ok handling does not run as well. EndModal
    // needs the dialog to be running modally, as Run does.
    wxDialog::Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            Save();
            EndModal(wxID_OK);
        },
        wxID_OK);
}

bool CSettingsDialog::Run() {
    return ShowModal() == wxID_OK;
}

// A new page starts hidden and disabled. The sizer gives hidden windows no room, so all pages can
// share it and the one that ShowPage reveals fills the area.
wxPropertyGrid* CSettingsDialog::AddPage() {
    auto* page = new wxPropertyGrid(pageArea_, wxID_ANY, wxDefaultPosition, wxSize(420, 320),
                                    wxPG_SPLITTER_AUTO_CENTER | wxPG_DEFAULT_STYLE | wxTAB_TRAVERSAL);
    page->Hide();
    page->Disable();
    pageSizer_->Add(page, 1, wxEXPAND);
    pages_.push_back(page);
    page->wxEvtHandler::Bind(wxEVT_PG_CHANGED, &CSettingsDialog::OnItemChanged, this);
    return page;
}

// An invalid parent means the top level, below the hidden root. The tree owns the PageData and
// deletes it with the item.
wxTreeItemId CSettingsDialog::AddTreeItem(const wxTreeItemId& parent, unsigned captionNumber,
                                          wxWindow* page) {
    wxTreeItemId within = parent.IsOk() ? parent : tree_->GetRootItem();
    return tree_->AppendItem(within, Text(captionNumber), CTreeCtrlColor32::kOtherPage, -1,
                             new PageData(page));
}

// Names must be unique within a grid, and the prefix keeps a category apart from an item with the
// same text: number 7 gives "category7" here and "item7" there.
void CSettingsDialog::AddCategory(wxPropertyGrid* page, unsigned titleNumber) {
    page->Append(new wxPropertyCategory(Text(titleNumber), wxString::Format("category%u", titleNumber)));
}

// Keeps the bare pointer to the field, so the field must stay at its address as long as the dialog
// can change items.
void CSettingsDialog::BindField(wxPGProperty* property, std::int32_t* field,
                                std::function<std::int32_t(wxPGProperty*)> read) {
    bindings_.push_back({property, field, std::move(read)});
}

void CSettingsDialog::AddList(wxPropertyGrid* page, unsigned captionNumber,
                              const std::vector<unsigned>& choices, std::int32_t* field) {
    wxPGChoices list;
    for (std::size_t i = 0; i < choices.size(); ++i)
        list.Add(Text(choices[i]), static_cast<int>(i));
    // A stored value outside the list shows the first choice: with three choices, 2 stays 2, but 3
    // or -1 shows 0.
    int value = *field >= 0 && static_cast<std::size_t>(*field) < choices.size() ? *field : 0;
    auto* property =
        page->Append(new wxEnumProperty(Text(captionNumber), ItemName(captionNumber), list, value));
    BindField(property, field,
              [](wxPGProperty* item) { return static_cast<std::int32_t>(item->GetValue().GetLong()); });
}

void CSettingsDialog::AddNumber(wxPropertyGrid* page, unsigned captionNumber, std::int32_t* field) {
    auto* property = page->Append(new wxIntProperty(Text(captionNumber), ItemName(captionNumber), *field));
    BindField(property, field,
              [](wxPGProperty* item) { return static_cast<std::int32_t>(item->GetValue().GetLong()); });
}

// Any nonzero value shows as checked; a change by the user writes exactly 1 or 0.
void CSettingsDialog::AddYesNo(wxPropertyGrid* page, unsigned captionNumber, std::int32_t* field) {
    auto* property =
        page->Append(new wxBoolProperty(Text(captionNumber), ItemName(captionNumber), *field != 0));
    property->SetAttribute(wxPG_BOOL_USE_CHECKBOX, true);
    BindField(property, field, [](wxPGProperty* item) { return item->GetValue().GetBool() ? 1 : 0; });
}

// Splits the packed number into its three parts for the grid and packs the chosen colour again on
// a change. Red 255, green 128, blue 0 is 255 + 128 * 256 = 33023.
void CSettingsDialog::AddColour(wxPropertyGrid* page, unsigned captionNumber, std::int32_t* field) {
    wxColour colour(RedOf(*field), GreenOf(*field), BlueOf(*field));
    auto* property = page->Append(new wxColourProperty(Text(captionNumber), ItemName(captionNumber), colour));
    BindField(property, field, [](wxPGProperty* item) {
        wxColour chosen;
        chosen << item->GetValue();
        return CustomData::PackColor(chosen.Red(), chosen.Green(), chosen.Blue());
    });
}

// Serves the items of all pages, since AddPage binds each grid to it; the property pointer alone
// tells which field is meant.
void CSettingsDialog::OnItemChanged(wxPropertyGridEvent& event) {
    for (const Binding& binding : bindings_)
        if (binding.property == event.GetProperty())
            *binding.field = binding.read(binding.property);
}

// Categories are passed over because one may carry the same caption as an item.
wxPGProperty* CSettingsDialog::Item(wxPropertyGrid* page, const wxString& caption) const {
    for (wxPropertyGridIterator it = page->GetIterator(); !it.AtEnd(); ++it)
        if ((*it)->GetLabel() == caption && !(*it)->IsCategory())
            return *it;
    return nullptr;
}

// Searches depth first with a stack of its own. Children are pushed in order and taken from the
// end, so among siblings with the same caption the last one is found. The hidden root is never an
// answer.
wxTreeItemId CSettingsDialog::TreeItem(const wxString& caption) const {
    std::vector<wxTreeItemId> pending = {tree_->GetRootItem()};
    while (!pending.empty()) {
        wxTreeItemId item = pending.back();
        pending.pop_back();
        if (item != tree_->GetRootItem() && tree_->GetItemText(item) == caption)
            return item;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree_->GetFirstChild(item, cookie); child.IsOk();
             child = tree_->GetNextChild(item, cookie))
            pending.push_back(child);
    }
    return wxTreeItemId();
}

bool CSettingsDialog::SelectPage(const wxString& caption) {
    wxTreeItemId item = TreeItem(caption);
    if (!item.IsOk())
        return false;
    // The selection event this raises leads to OnSelectionChanged, which shows the page.
    tree_->SelectItem(item);
    return true;
}

// Makes page the only visible one. Layout must follow the showing and hiding, since the sizer
// skips hidden windows, and current_ must be set before UpdateImages, which marks that page's
// leaf. On the first call there is no old page to hide.
void CSettingsDialog::ShowPage(wxWindow* page) {
    if (!page || page == current_)
        return;
    page->Show();
    page->Enable();
    page->SetWindowStyleFlag(page->GetWindowStyleFlag() | wxTAB_TRAVERSAL);
    if (current_) {
        current_->Hide();
        current_->Disable();
    }
    current_ = page;
    pageArea_->Layout();
    tree_->UpdateImages(current_);
    tree_->Refresh();
}

void CSettingsDialog::OnSelectionChanged(wxTreeEvent& event) {
    auto* data = dynamic_cast<PageData*>(tree_->GetItemData(event.GetItem()));
    if (!data)
        return;
    ShowPage(data->page);
    // The parent shows the same page from now on, so clicking it keeps the page in view.
    wxTreeItemId parent = tree_->GetItemParent(event.GetItem());
    // Top-level items stop here: their parent is the hidden root, which carries no page.
    if (parent.IsOk() && parent != tree_->GetRootItem())
        if (auto* parentData = dynamic_cast<PageData*>(tree_->GetItemData(parent)))
            parentData->page = data->page;
}

// Comes after all pages and tree items are added. The tree is expanded first so that ShowPage
// gives the folders their open picture; the size hints then set the smallest size from the visible
// page, and centring comes last because it depends on the final size.
void CSettingsDialog::Finish(wxWindow* firstPage) {
    tree_->ExpandAll();
    ShowPage(firstPage);
    GetSizer()->SetSizeHints(this);
    SetSize(wxSize(660, 420));
    CentreOnParent();
}

} // namespace quadrel::ui
