#include "CustomizeDialog.h"

#include "quadrel/DataService.h"
#include "quadrel/Services.h"

#include <wx/propgrid/propgrid.h>

namespace quadrel::ui {

CCustomizeDialog::CCustomizeDialog(wxWindow* parent)
    : CSettingsDialog(parent, 65111, kTreeId, kPageAreaId, kApplyId) {
    GetDataService()->GetDataCustom(data_);

    display_ = AddPage();
    AddCategory(display_, 65095);
    AddList(display_, 65095, {65096, 65097, 65098}, &data_.language);
    AddCategory(display_, 65073);
    AddColour(display_, 65074, &data_.topColor);
    AddColour(display_, 65075, &data_.bottomColor);

    // The preview field belongs to the file dialog and is not shown here.
    tool_ = AddPage();
    AddCategory(tool_, 65076);
    AddYesNo(tool_, 65077, &data_.kwikToolsShown);
    AddYesNo(tool_, 65078, &data_.commandBarShown);
    AddYesNo(tool_, 65079, &data_.splineBarShown);
    AddYesNo(tool_, 65080, &data_.benderBarShown);
    AddYesNo(tool_, 65081, &data_.channelBenderBarShown);
    AddYesNo(tool_, 65082, &data_.counterBarShown);
    AddYesNo(tool_, 65083, &data_.laserBarShown);
    AddYesNo(tool_, 65084, &data_.samplerBarShown);

    wxTreeItemId root = AddTreeItem(wxTreeItemId(), 65071, display_);
    AddTreeItem(root, 65072, display_);
    AddTreeItem(root, 65076, tool_);
    Finish(display_);
}

void CCustomizeDialog::Save() {
    GetDataService()->SetDataCustom(data_);
}

bool CCustomizeManager::Run(wxWindow* parent) {
    CCustomizeDialog dialog(parent);
    return dialog.Run();
}

} // namespace quadrel::ui
