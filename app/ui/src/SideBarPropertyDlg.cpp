/*
 * Shows the categories and items computed by the model in a property grid, doing as little window
 * work as possible. The setters only store values; ShowEntityProperties asks the model for the
 * categories and then either writes new values into the existing properties or rebuilds the grid's
 * contents. That choice rests on shownItems_, the layout last built. The flat list properties_
 * holds the grid's properties in the same order, so both must change together, as they do in
 * BuildGrid.
 */
#include "SideBarPropertyDlg.h"

#include <wx/propgrid/advprops.h>
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>
#include <wx/sizer.h>

#include <algorithm>

namespace quadrel::ui {

namespace {

wxString Utf8(const std::string& text) {
    return wxString::FromUTF8(text);
}

// A colour packed as red in the low byte, then green and blue.
wxColour ColourOf(unsigned long packed) {
    // For example, 0x804020 gives red 32, green 64 and blue 128; bits above the lowest 24 are
    // ignored.
    return wxColour(packed & 0xff, (packed >> 8) & 0xff, (packed >> 16) & 0xff);
}

// Wraps an item's value in the variant type that the property made for its kind in BuildGrid works
// with: long for wxIntProperty, a string for wxStringProperty, a colour for wxColourProperty and
// the plain number for wxFloatProperty. A new kind needs a case in both places.
wxVariant ValueOf(const PropertyItem& item) {
    switch (item.kind) {
    case PropertyKind::Number:
        return wxVariant(static_cast<long>(item.number));
    case PropertyKind::Text:
        return wxVariant(Utf8(item.text));
    case PropertyKind::Colour: {
        const auto packed = static_cast<unsigned long>(item.number);
        wxVariant value;
        // wxVariant has no constructor for a colour; the value goes in through the stream
        // operator.
        value << ColourOf(packed);
        return value;
    }
    case PropertyKind::Decimal:
        break;
    }
    return wxVariant(item.number);
}

} // namespace

CSideBarPropertyDlg::CSideBarPropertyDlg(wxWindow* parent, const ForwardTarget& target)
    : wxPanel(parent, wxID_ANY), target_(target) {
    // The sizer must exist before ShowEntityProperties runs below, because the first BuildGrid
    // adds the grid to it. That first call also means Grid() is not null once the panel is
    // constructed.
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
    const std::vector<PropertyCategory> categories = model_.ShowEntityProperties(type, colorNumber, a);
    // Filling a grid again costs the toolkit a millisecond or more, and making one several: too much for
    // every hover change.
    if (grid_ && ShowsItemsOf(categories))
        ShowValues(categories);
    else
        BuildGrid(categories);
}

// Values are left out of the comparison, since ShowValues can replace them. Descriptions count,
// because help strings are set only while building: the same captions with another description
// need a rebuild.
bool CSideBarPropertyDlg::ShowsItemsOf(const std::vector<PropertyCategory>& categories) const {
    const auto sameItem = [](const PropertyItem& a, const PropertyItem& b) {
        return a.caption == b.caption && a.kind == b.kind && a.description == b.description;
    };
    // With both end iterators given, std::equal also returns false for lists of different length,
    // so a match guarantees one property for each item ShowValues will visit.
    return std::equal(categories.begin(), categories.end(), shownItems_.begin(), shownItems_.end(),
                      [&sameItem](const PropertyCategory& a, const PropertyCategory& b) {
                          return a.title == b.title && std::equal(a.items.begin(), a.items.end(),
                                                                  b.items.begin(), b.items.end(), sameItem);
                      });
}

// Call this only after ShowsItemsOf has returned true. The walk pairs items with properties by
// position alone: with categories of 2 and 3 items, the first item of the second category takes
// properties_[2].
void CSideBarPropertyDlg::ShowValues(const std::vector<PropertyCategory>& categories) {
    std::size_t next = 0;
    for (const PropertyCategory& category : categories)
        for (const PropertyItem& item : category.items)
            properties_[next++]->SetValue(ValueOf(item));
}

void CSideBarPropertyDlg::BuildGrid(const std::vector<PropertyCategory>& categories) {
    // The grid window stays; its items go.
    shownItems_.clear();
    // These pointers belong to the grid, which deletes the properties in Clear() below, so none
    // may be kept past this point.
    properties_.clear();
    const bool made = !grid_;
    if (made) {
        grid_ = new wxPropertyGrid(this, kGridId, wxDefaultPosition, wxDefaultSize,
                                   wxPG_SPLITTER_AUTO_CENTER | wxPG_DEFAULT_STYLE);
        grid_->SetExtraStyle(wxPG_EX_HELP_AS_TOOLTIPS);
        // Done once for the window, which outlives its contents; repeating it on a rebuild would
        // attach the key handling again.
        ForwardKeys(grid_, target_);
    } else {
        grid_->Clear();
    }
    for (const PropertyCategory& category : categories) {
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
            case PropertyKind::Colour:
                property = new wxColourProperty(label, wxPG_LABEL,
                                                ColourOf(static_cast<unsigned long>(item.number)));
                break;
            }
            // Captions repeat across categories ("Layer", "X0"), so each item is named by its place.
            property->SetName(wxString::Format("%s.%s", Utf8(category.title), label));
            grid_->AppendIn(parent, property);
            if (!item.description.empty())
                grid_->SetPropertyHelpString(property, Utf8(item.description));
            // Stored in the order of the nested loops, which ShowValues repeats. Category rows are
            // not stored, as they carry no value.
            properties_.push_back(property);
        }
        grid_->Expand(parent);
    }
    shownItems_ = categories;
    // The grid joins the sizer only when it is new, since a window may be in a sizer just once.
    if (made)
        GetSizer()->Add(grid_, 1, wxEXPAND);
    Layout();
}

} // namespace quadrel::ui
