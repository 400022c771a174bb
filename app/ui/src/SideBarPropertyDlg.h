// The Property panel: a property grid showing the entity under the cursor or the only selected one.
// Its items are not bound to the drawing; editing a value changes nothing.
#pragma once

#include "SideBarDlg.h"
#include "quadrel/SideBarProperties.h"

#include <wx/panel.h>

class wxPGProperty;
class wxPropertyGrid;

namespace quadrel::ui {

class CSideBarPropertyDlg : public wxPanel {
public:
    static constexpr int kGridId = 2000;

    CSideBarPropertyDlg(wxWindow* parent, const ForwardTarget& target);

    void SetPropertyCommon(int show, int colorNumber, double lineScale, double lineWeight, double x0,
                           double y0, double z0, double x1, double y1, const std::string& layer);
    // Shows the grid for an entity of type (0 for none) from the first elements of a0 to a8: the values
    // of the grid shown where it has the same items (an entity of the kind shown before), else a new grid.
    void ShowEntityProperties(unsigned type, int colorNumber, const double a[9]);
    void SetDisplayColor(bool known, unsigned long packed) { model_.SetDisplayColor(known, packed); }

    wxPropertyGrid* Grid() const { return grid_; }
    const CSideBarPropertyModel& Model() const { return model_; }

private:
    void BuildGrid(const std::vector<PropertyCategory>& categories);
    // Whether the grid shown has these categories with these items, in this order.
    bool ShowsItemsOf(const std::vector<PropertyCategory>& categories) const;
    void ShowValues(const std::vector<PropertyCategory>& categories);

    ForwardTarget target_;
    CSideBarPropertyModel model_;
    wxPropertyGrid* grid_ = nullptr;
    // What the grid shows: its categories (values aside) and their properties, item by item.
    std::vector<PropertyCategory> shownItems_;
    std::vector<wxPGProperty*> properties_;
};

} // namespace quadrel::ui
