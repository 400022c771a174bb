#include "OptionDialog.h"

#include "quadrel/DataService.h"
#include "quadrel/Services.h"
#include "quadrel/Strings.h"

#include <wx/propgrid/propgrid.h>

namespace quadrel::ui {

namespace {

constexpr unsigned kUnitNameCount = 21;

std::vector<unsigned> UnitNames() {
    std::vector<unsigned> names;
    for (unsigned i = 0; i < kUnitNameCount; ++i)
        names.push_back(strings::kFirstUnitName + i);
    return names;
}

} // namespace

COptionDialog::COptionDialog(wxWindow* parent)
    : CSettingsDialog(parent, 65110, kTreeId, kPageAreaId, kApplyId) {
    GetDataService()->GetDataOption(data_);

    units_ = AddPage();
    AddCategory(units_, 65049);
    AddList(units_, 65050, UnitNames(), &data_.unitsCode);
    AddList(units_, 65051, {65052, 65053, 65054}, &data_.unitless);

    spline_ = AddPage();
    AddCategory(spline_, 65056);
    AddNumber(spline_, 65057, &data_.splineTolerance);
    AddNumber(spline_, 65058, &data_.splineLine);
    AddNumber(spline_, 65059, &data_.splineRadius);
    AddList(spline_, 65060, {strings::kSplineMethod3Points}, &data_.splineMethod);
    AddYesNo(spline_, 65068, &data_.splineShow);

    nc_ = AddPage();
    AddCategory(nc_, 65101);
    AddList(nc_, 65102, {65103, 65104, 65105}, &data_.ncDialect);

    wxTreeItemId root = AddTreeItem(wxTreeItemId(), 65047, units_);
    AddTreeItem(root, 65048, units_);
    AddTreeItem(root, 65055, spline_);
    AddTreeItem(root, 65100, nc_);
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
