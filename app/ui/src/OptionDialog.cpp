/*
 * Fills the settings dialog with three property-grid pages and a page tree, which all work on one
 * copy of the option data. The constructor reads that copy before it builds any item, since each
 * item takes its starting value from the field it is bound to. Edits change only the copy; Save
 * hands it to the data service, so Cancel drops whatever was changed since the last Apply.
 */
#include "OptionDialog.h"

#include "quadrel/DataService.h"
#include "quadrel/Services.h"
#include "quadrel/Strings.h"

#include <wx/propgrid/propgrid.h>

namespace quadrel::ui {

namespace {

constexpr unsigned kUnitNameCount = 21;

// Relies on the unit names having consecutive string numbers, kFirstUnitName to kFirstUnitName +
// 20. A name's position in this list is the value kept in unitsCode, so the order must not change.
std::vector<unsigned> UnitNames() {
    std::vector<unsigned> names;
    for (unsigned i = 0; i < kUnitNameCount; ++i)
        names.push_back(strings::kFirstUnitName + i);
    return names;
}

} // namespace

COptionDialog::COptionDialog(wxWindow* parent)
    : CSettingsDialog(parent, strings::kOptionTitle, kTreeId, kPageAreaId, kApplyId) {
    GetDataService()->GetDataOption(data_);

    units_ = AddPage();
    AddCategory(units_, strings::kOptionUnitsCategory);
    AddList(units_, strings::kOptionNoUnits, UnitNames(), &data_.unitsCode);
    AddList(units_, strings::kOptionDifferentUnits,
            {strings::kOptionDrawUnits, strings::kOptionUnitsTranslate, strings::kOptionNoUnitsTranslate},
            &data_.unitless);

    spline_ = AddPage();
    AddCategory(spline_, strings::kOptionSplineCategory);
    AddNumber(spline_, strings::kOptionSplineTolerance, &data_.splineTolerance);
    AddNumber(spline_, strings::kOptionLineTolerance, &data_.splineLine);
    AddNumber(spline_, strings::kOptionRadiusTolerance, &data_.splineRadius);
    AddList(spline_, strings::kOptionSplineMethod, {strings::kSplineMethod3Points}, &data_.splineMethod);
    AddYesNo(spline_, strings::kOptionShowPolyline, &data_.splineShow);

    nc_ = AddPage();
    AddCategory(nc_, strings::kOptionNcReading);
    AddList(
        nc_, strings::kOptionNcDialect,
        {strings::kOptionNcDialectAuto, strings::kOptionNcDialectMachine, strings::kOptionNcDialectStandard},
        &data_.ncDialect);

    // The invalid id puts this folder directly below the tree's hidden root.
    wxTreeItemId root = AddTreeItem(wxTreeItemId(), strings::kOptionUserBasicPage, units_);
    AddTreeItem(root, strings::kOptionUnitsPage, units_);
    AddTreeItem(root, strings::kOptionSplinePage, spline_);
    AddTreeItem(root, strings::kOptionNcPage, nc_);
    Finish(units_);
}

void COptionDialog::Save() {
    GetDataService()->SetDataOption(data_);
}

bool COptionManager::Run(wxWindow* parent) {
    COptionDialog dialog(parent);
    return dialog.Run();
}

} // namespace quadrel::ui
