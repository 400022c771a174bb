#include "SideBarPropertyDlg.h"

#include <wx/propgrid/advprops.h>
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>
#include <wx/sizer.h>

namespace quadrel::ui {

namespace {

wxString Utf8(const std::string& text) {
    return wxString::FromUTF8(text);
}

} // namespace

CSideBarPropertyDlg::CSideBarPropertyDlg(wxWindow* parent, const ForwardTarget& target)
    : wxPanel(parent, wxID_ANY), target_(target) {
    SetSizer(new wxBoxSizer(wxVERTICAL));
    ForwardKeys(this, target_);
    ShowEntityProperties(0, 0, nullptr);
}

void CSideBarPropertyDlg::SetPropertyCommon(int show, int colorNumber, double lineScale, double lineWeight,
                                            double x0, double y0, double z0, double x1, double y1,
                                            const std::string& layer) {
    model_.SetPropertyCommon(show, colorNumber, lineScale, lineWeight, x0, y0, z0, x1, y1, layer);
}

void CSideBarPropertyDlg::ShowEntityProperties(unsigned type, int colorNumber, const double a[9]) {
    // A new grid each time: the categories differ from one kind to the next.
    if (grid_) {
        GetSizer()->Detach(grid_);
        grid_->Destroy();
    }
    grid_ = new wxPropertyGrid(this, kGridId, wxDefaultPosition, wxDefaultSize,
                               wxPG_SPLITTER_AUTO_CENTER | wxPG_DEFAULT_STYLE);
    grid_->SetExtraStyle(wxPG_EX_HELP_AS_TOOLTIPS);
    ForwardKeys(grid_, target_);
    for (const PropertyCategory& category : model_.ShowEntityProperties(type, colorNumber, a)) {
        wxPGProperty* parent = grid_->Append(new wxPropertyCategory(Utf8(category.title)));
        for (const PropertyItem& item : category.items) {
            wxPGProperty* property = nullptr;
            wxString label = Utf8(item.caption);
            switch (item.kind) {
            case PropertyKind::Number:
                property = new wxIntProperty(label, wxPG_LABEL, static_cast<long>(item.number));
                break;
            case PropertyKind::Text:
                property = new wxStringProperty(label, wxPG_LABEL, Utf8(item.text));
                break;
            case PropertyKind::Decimal:
                property = new wxFloatProperty(label, wxPG_LABEL, item.number);
                break;
            case PropertyKind::Colour: {
                const auto packed = static_cast<unsigned long>(item.number);
                property = new wxColourProperty(
                    label, wxPG_LABEL, wxColour(packed & 0xff, (packed >> 8) & 0xff, (packed >> 16) & 0xff));
                break;
            }
            }
            // Captions repeat across categories ("Layer", "X0"), so each item is named by its place.
            property->SetName(wxString::Format("%s.%s", Utf8(category.title), label));
            grid_->AppendIn(parent, property);
            if (!item.description.empty())
                grid_->SetPropertyHelpString(property, Utf8(item.description));
        }
        grid_->Expand(parent);
    }
    GetSizer()->Add(grid_, 1, wxEXPAND);
    Layout();
}

} // namespace quadrel::ui
