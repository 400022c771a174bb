/*
 * Builds the side bar, a scrolled column of seven collapsible panels, and connects it to the rest
 * of the program. Four panels are rows of command buttons sharing one base class; they differ in
 * their commands, in which buttons are enabled and in whether a click is sent on. A click that is
 * sent becomes a menu event for the main window. Keys pressed in the panels' controls do not stay
 * there but go to the forward target as an event of their own.
 */
#include "SideBarDlg.h"

#include "CommandIds.h"
#include "SideBarPropertyDlg.h"
#include "quadrel/Strings.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/collpane.h>
#include <wx/sizer.h>
#include <wx/wrapsizer.h>

namespace quadrel::ui {

wxDEFINE_EVENT(EVT_KEY_FORWARD, wxCommandEvent);

namespace {

wxString Text(unsigned int number) {
    return wxString::FromUTF8(StringText(number));
}

// A menu caption without its mnemonic marker, for a button's label and tip.
wxString Caption(int command) {
    // A caption such as "&Erase" becomes "Erase". A command without a text shows its number, so
    // that no button is left blank.
    wxString caption = Text(static_cast<unsigned>(command));
    caption.Replace("&", "");
    return caption.empty() ? wxString::Format("%d", command) : caption;
}

// Both ends are included: 3 and 5 give 3, 4, 5, and a first above last gives an empty list. Every
// number between the ends becomes a button, so the ids of a panel must be consecutive.
std::vector<int> Range(int first, int last) {
    std::vector<int> commands;
    for (int command = first; command <= last; ++command)
        commands.push_back(command);
    return commands;
}

// Shows the drawing commands for display only: its buttons are disabled, and Sends would hold back
// a click as well.
class CSideBarDrawView : public CPaneView {
public:
    CSideBarDrawView(wxWindow* parent, const ForwardTarget& target)
        : CPaneView(parent, Range(ID_DRAW_FIRST, ID_DRAW_LAST), target) {
        // Called here and not in the base constructor, because Build asks the virtual Enabled, and
        // during base construction that call would not reach this class.
        Build();
    }

protected:
    bool Enabled(int) const override { return false; }
    bool Sends() const override { return false; }
};

class CSideBarDimView : public CPaneView {
public:
    CSideBarDimView(wxWindow* parent, const ForwardTarget& target)
        : CPaneView(parent, Range(ID_DIMENSION_FIRST, ID_DIMENSION_LAST), target) {
        Build();
    }

protected:
    bool Enabled(int) const override { return false; }
    bool Sends() const override { return false; }
};

// Shows the whole range from erase to move but enables just the three commands that
// CQuadrelView::StartCommand can start.
class CSideBarModifyView : public CPaneView {
public:
    CSideBarModifyView(wxWindow* parent, const ForwardTarget& target)
        : CPaneView(parent, Range(ID_MODIFY_ERASE, ID_MODIFY_MOVE), target) {
        Build();
    }

protected:
    bool Enabled(int command) const override {
        return command == ID_MODIFY_ERASE || command == ID_MODIFY_OFFSET || command == ID_MODIFY_EXPLODE;
    }
    bool Sends() const override { return true; }
};

// The commands are listed one by one instead of as a range, which also fixes the order of the
// buttons.
class CSideBarViewView : public CPaneView {
public:
    CSideBarViewView(wxWindow* parent, const ForwardTarget& target)
        : CPaneView(parent, {ID_ZOOM_WINDOW, ID_ZOOM_IN, ID_ZOOM_OUT, ID_ZOOM_FIT, ID_PAN_REAL}, target) {
        Build();
    }

protected:
    bool Enabled(int) const override { return true; }
    bool Sends() const override { return true; }
};

// The Layer and Text panels are present with their controls disabled; their lists stay empty.
wxWindow* LayerPanel(wxWindow* parent, const ForwardTarget& target) {
    auto* panel = new wxPanel(parent, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* list = new wxChoice(panel, 1008);
    auto* more = new wxButton(panel, 1003, " ...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    row->Add(list, 1, wxEXPAND | wxRIGHT, 4);
    row->Add(more, 0);
    sizer->Add(row, 0, wxEXPAND | wxALL, 4);
    auto* images = new wxBoxSizer(wxHORIZONTAL);
    const wxArtID pictures[] = {wxART_LIST_VIEW, wxART_REPORT_VIEW, wxART_TICK_MARK, wxART_CROSS_MARK};
    for (int i = 0; i < 4; ++i) {
        // The four pictures take the ids 1004 to 1007, between the button's 1003 and the list's
        // 1008.
        auto* button =
            new wxBitmapButton(panel, 1004 + i, wxArtProvider::GetBitmapBundle(pictures[i], wxART_BUTTON));
        button->Disable();
        ForwardKeys(button, target);
        images->Add(button, 0, wxRIGHT, 4);
    }
    sizer->Add(images, 0, wxLEFT | wxBOTTOM, 4);
    list->Disable();
    more->Disable();
    // Keys are forwarded from disabled controls too, so enabling one later needs no further
    // wiring.
    ForwardKeys(list, target);
    ForwardKeys(more, target);
    panel->SetSizer(sizer);
    return panel;
}

wxWindow* TextPanel(wxWindow* parent, const ForwardTarget& target) {
    auto* panel = new wxPanel(parent, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* first = new wxChoice(panel, 1002);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // The id 1003 also belongs to the button of the Layer panel, so a search by id has to start
    // from the panel it is meant for.
    auto* second = new wxChoice(panel, 1003);
    auto* more = new wxButton(panel, 1009, " ...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    sizer->Add(first, 0, wxEXPAND | wxALL, 4);
    row->Add(second, 1, wxEXPAND | wxRIGHT, 4);
    row->Add(more, 0);
    sizer->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 4);
    for (wxWindow* control :
         {static_cast<wxWindow*>(first), static_cast<wxWindow*>(second), static_cast<wxWindow*>(more)}) {
        control->Disable();
        ForwardKeys(control, target);
    }
    panel->SetSizer(sizer);
    return panel;
}

} // namespace

// The handler keeps its own copy of target, so later changes to the caller's have no effect.
// Without a target window, Enter and Escape are swallowed and other keys go on to the control.
// With one, every key goes to the target and none is skipped on, so the control does not act on it
// itself.
void ForwardKeys(wxWindow* window, const ForwardTarget& target) {
    window->Bind(wxEVT_KEY_DOWN, [window, target](wxKeyEvent& event) {
        int key = event.GetKeyCode();
        if (!target.window) {
            if (key != WXK_RETURN && key != WXK_NUMPAD_ENTER && key != WXK_ESCAPE)
                event.Skip();
            return;
        }
        wxCommandEvent forwarded(EVT_KEY_FORWARD, target.message);
        forwarded.SetEventObject(window);
        forwarded.SetInt(key);
        // Two values share one long: the modifiers in the low 16 bits, the character above them.
        // Shift+A gives 4 | (65 << 16), which is 4259844; the receiver takes them apart the same
        // way. The key code travels separately as the event's int.
        forwarded.SetExtraLong(static_cast<long>(event.GetModifiers()) |
                               (static_cast<long>(event.GetUnicodeKey()) << 16));
        // The target handles the event at once, before this handler returns.
        target.window->ProcessEvent(forwarded);
    });
}

// The buttons are not made here; each derived class calls Build once this constructor has
// finished.
CPaneView::CPaneView(wxWindow* parent, const std::vector<int>& commands, const ForwardTarget& target)
    : wxPanel(parent, wxID_ANY), commands_(commands) {
    ForwardKeys(this, target);
    Bind(wxEVT_BUTTON, &CPaneView::OnButton, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        // The buttons wrap into as many rows as the panel's width needs.
        if (GetSizer())
            GetSizer()->SetDimension(wxPoint(0, 0), event.GetSize());
        event.Skip();
    });
    // Build hands this to each button, so it must be set before the derived constructor goes on.
    target_ = target;
}

// Meant to run once per panel. Buttons are added in the order of commands_, so both lists share
// their indexes, and Button depends on that.
void CPaneView::Build() {
    auto* sizer = new wxWrapSizer(wxHORIZONTAL);
    for (int command : commands_) {
        auto* button = new wxButton(this, ToolkitId(command), Caption(command), wxDefaultPosition,
                                    wxSize(-1, 24), wxBU_EXACTFIT);
        button->SetToolTip(Caption(command));
        button->Enable(Enabled(command));
        ForwardKeys(button, target_);
        buttons_.push_back(button);
        sizer->Add(button, 0, wxALL, 1);
    }
    SetSizer(sizer);
}

// Usable only after Build has filled the buttons. A command that is not on the panel gives null.
wxButton* CPaneView::Button(int command) const {
    for (std::size_t i = 0; i < commands_.size(); ++i)
        if (commands_[i] == command)
            return buttons_[i];
    return nullptr;
}

void CPaneView::OnButton(wxCommandEvent& event) {
    // The command is noted before Sends is asked, so it is known even for a panel that passes
    // nothing on.
    lastCommand_ = CommandOf(event.GetId());
    if (!Sends())
        return;
    // The main window routes the command to the active view, exactly as the menu entry does.
    if (wxWindow* frame = wxGetTopLevelParent(this)) {
        wxCommandEvent command(wxEVT_MENU, ToolkitId(lastCommand_));
        command.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(command);
    }
}

CSideBarDlg::CSideBarDlg(wxWindow* parent, const ForwardTarget& target)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL), target_(target) {
    // AddPane adds to this sizer, so it must be in place before the first panel.
    SetSizer(new wxBoxSizer(wxVERTICAL));
    ForwardKeys(this, target_);
    // The order of these calls is the order on the screen and must match Order. The heights add up
    // to 1174 pixels, to which the panels' headers are added, so a lower window has to scroll.
    AddPane(kLayer, strings::kSideBarLayer, 200, 100);
    AddPane(kText, strings::kSideBarText, 200, 100);
    AddPane(kDraw, strings::kSideBarDraw, 100, 93);
    AddPane(kModify, strings::kSideBarModify, 200, 125);
    AddPane(kDimension, strings::kSideBarDimension, 200, 93);
    AddPane(kView, strings::kSideBarView, 200, 63);
    AddPane(kProperty, strings::kSideBarProperty, 200, 600);
    // A rate of 0 turns sideways scrolling off; vertically one step is 10 pixels.
    SetScrollRate(0, 10);
    // Scrolls when the pane is shorter than the panels' sizes together.
    FitInside();
    Bind(wxEVT_COLLAPSIBLEPANE_CHANGED, &CSideBarDlg::OnPaneChanged, this);
}

void CSideBarDlg::AddPane(int id, unsigned title, int width, int height) {
    // wxCP_NO_TLW_RESIZE keeps the main window's size when a panel is opened or closed;
    // OnPaneChanged adjusts the column instead.
    auto* pane = new wxCollapsiblePane(this, id, Text(title), wxDefaultPosition, wxDefaultSize,
                                       wxCP_DEFAULT_STYLE | wxCP_NO_TLW_RESIZE);
    wxWindow* area = pane->GetPane();
    wxWindow* content = nullptr;
    switch (id) {
    case kLayer:
        content = LayerPanel(area, target_);
        break;
    case kText:
        content = TextPanel(area, target_);
        break;
    case kDraw:
        content = new CSideBarDrawView(area, target_);
        break;
    case kModify:
        content = new CSideBarModifyView(area, target_);
        break;
    case kDimension:
        content = new CSideBarDimView(area, target_);
        break;
    case kView:
        content = new CSideBarViewView(area, target_);
        break;
    // Any id without a case of its own gets the property panel, so a new panel needs its case
    // above.
    default:
        property_ = new CSideBarPropertyDlg(area, target_);
        content = property_;
        break;
    }
    content->SetMinSize(wxSize(width, height));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(content, 1, wxEXPAND);
    area->SetSizer(sizer);
    pane->Expand();
    // Only the property panel grows, taking whatever height the others leave over.
    GetSizer()->Add(pane, id == kProperty ? 1 : 0, wxEXPAND);
    // These lists only point to the windows; the toolkit destroys them with their parents.
    panes_.emplace_back(id, pane);
    contents_.emplace_back(id, content);
}

// Opening or closing a panel changes the column's height, so the scroll range is worked out again
// before the panels are placed.
void CSideBarDlg::OnPaneChanged(wxCollapsiblePaneEvent&) {
    FitInside();
    Layout();
}

wxCollapsiblePane* CSideBarDlg::Pane(int id) const {
    for (const auto& [paneId, pane] : panes_)
        if (paneId == id)
            return pane;
    return nullptr;
}

// Answers the window inside the panel, where Pane answers the collapsible frame around it; null
// for an unknown id.
wxWindow* CSideBarDlg::Content(int id) const {
    for (const auto& [paneId, content] : contents_)
        if (paneId == id)
            return content;
    return nullptr;
}

// Written out separately from the constructor's AddPane calls, so a change to one has to be made
// in the other.
const std::vector<int>& CSideBarDlg::Order() const {
    static const std::vector<int> order = {kLayer, kText, kDraw, kModify, kDimension, kView, kProperty};
    return order;
}

} // namespace quadrel::ui
