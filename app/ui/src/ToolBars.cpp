/*
 * Builds the main frame's two tool bars from command ids, with captions taken from the string
 * table. The standard bar is filled from one list and needs no further state. The spline converter
 * bar keeps pointers to its edits and its choice, so that ShowValues can write a set of values
 * into them and Values can read it back; its check tool is reached by id instead.
 */
#include "ToolBars.h"

#include "CommandIds.h"
#include "Icons.h"
#include "SpinEdit.h"
#include "quadrel/Strings.h"

#include <initializer_list>
#include <wx/choice.h>
#include <wx/stattext.h>

namespace quadrel::ui {

namespace {

constexpr int kControlWidth = 70;

wxString Text(unsigned int number) {
    return wxString::FromUTF8(StringText(number));
}

// The tool tip of a button is its menu caption without the mnemonic and the accelerator.
wxString TipOf(int id) {
    // The command id is also the number of its caption string. A caption such as "&Open\tCtrl+O"
    // becomes "Open".
    return wxStripMenuCodes(Text(static_cast<unsigned int>(id)));
}

SpinEdit* NewSpinEdit(wxWindow* parent, int id) {
    return new SpinEdit(parent, id, kControlWidth);
}

} // namespace

wxAuiToolBar* CreateStandardBar(wxWindow* parent) {
    // Without wxAUI_TB_TEXT the label passed to each tool is not drawn; the same caption appears
    // as its tool tip.
    auto* bar = new wxAuiToolBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_HORIZONTAL);
    bar->SetToolBitmapSize(wxSize(24, 24));
    // Marks a gap in the list below, so no command in it may have the id 0.
    const int kSeparator = 0;
    for (int id : std::initializer_list<int>{
             ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_PRINT, kSeparator, ID_EDIT_UNDO, ID_EDIT_REDO,
             kSeparator, ID_TOOLBAR_WORKSPACE, kSeparator, ID_WINDOW_CLOSE, ID_WINDOW_CLOSE_ALL,
             ID_WINDOW_CASCADE, ID_WINDOW_TILE, ID_WINDOW_SPLIT}) {
        if (id == kSeparator)
            bar->AddSeparator();
        else
            bar->AddTool(ToolkitId(id), TipOf(id), ToolIcon(id), TipOf(id));
    }
    // Realize lays out the tools added so far, so it has to follow the loop.
    bar->Realize();
    return bar;
}

SplineConverterBar::SplineConverterBar(wxWindow* parent)
    : wxAuiToolBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                   wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_HORIZONTAL | wxAUI_TB_TEXT) {
    AddControl(new wxStaticText(this, wxID_ANY, Text(strings::kSplineToleranceLabel)));
    // The edit sends its change events with this id, so handlers must bind to the converted
    // ToolkitId value, not to the plain command id.
    tolerance_ = NewSpinEdit(this, ToolkitId(ID_SPLINE_TOLERANCE));
    AddControl(tolerance_);
    AddControl(new wxStaticText(this, wxID_ANY, Text(strings::kSplineLineLabel)));
    line_ = NewSpinEdit(this, ToolkitId(ID_SPLINE_LINE));
    AddControl(line_);
    AddControl(new wxStaticText(this, wxID_ANY, Text(strings::kSplineRadiusLabel)));
    radius_ = NewSpinEdit(this, ToolkitId(ID_SPLINE_RADIUS));
    AddControl(radius_);
    AddControl(new wxStaticText(this, wxID_ANY, Text(strings::kSplineMethodLabel)));
    method_ = new wxChoice(this, ToolkitId(ID_SPLINE_TYPE), wxDefaultPosition, wxSize(kControlWidth, -1));
    method_->Append(Text(strings::kSplineMethod3Points));
    // A new wxChoice has nothing selected; choosing the first entry lets Values return index 0
    // rather than wxNOT_FOUND.
    method_->SetSelection(0);
    AddControl(method_);
    AddControl(new wxStaticText(this, wxID_ANY, Text(strings::kSplineShowLabel)));
    // The check tool has an empty label, so even on this bar with text only the icon and the tool
    // tip identify it.
    AddTool(ToolkitId(ID_SPLINE_SHOW), wxString(), ToolIcon(ID_TOOLBAR_WORKSPACE), TipOf(ID_SPLINE_SHOW),
            wxITEM_CHECK);
    Realize();
}

void SplineConverterBar::ShowValues(const SplineBarValues& values) {
    // SpinEdit::SetValue sends no event, so filling the bar does not come back as edits by the
    // user.
    tolerance_->SetValue(values.tolerance);
    line_->SetValue(values.line);
    radius_->SetValue(values.radius);
    // An index outside the list keeps the current selection. With the single entry added by the
    // constructor, only 0 passes.
    if (values.method >= 0 && values.method < static_cast<int>(method_->GetCount()))
        method_->SetSelection(values.method);
    ToggleTool(ToolkitId(ID_SPLINE_SHOW), values.showPolyline);
    Refresh();
}

// Reads the edits' current text, so a number typed but not yet confirmed with Enter is already
// included.
SplineBarValues SplineConverterBar::Values() const {
    SplineBarValues values;
    values.tolerance = tolerance_->GetValue();
    values.line = line_->GetValue();
    values.radius = radius_->GetValue();
    values.method = method_->GetSelection();
    values.showPolyline = GetToolToggled(ToolkitId(ID_SPLINE_SHOW));
    return values;
}

} // namespace quadrel::ui
