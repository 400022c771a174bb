/*
 * Builds a settings dialog over its own copy of the custom settings. The constructor reads the
 * stored settings into data_ and gives the property rows the addresses of its fields; Save hands
 * the whole copy back to the data service. The manager runs one dialog per call and passes on its
 * result.
 */
#include "CustomizeDialog.h"

#include "quadrel/DataService.h"
#include "quadrel/Services.h"
#include "quadrel/Strings.h"

#include <wx/propgrid/propgrid.h>

namespace quadrel::ui {

CCustomizeDialog::CCustomizeDialog(wxWindow* parent)
    : CSettingsDialog(parent, strings::kCustomizeTitle, kTreeId, kPageAreaId, kApplyId) {
    // Read before the first row is added, so every row is bound to a field that already holds its
    // stored value.
    GetDataService()->GetDataCustom(data_);

    display_ = AddPage();
    AddCategory(display_, strings::kCustomizeLanguage);
    AddList(display_, strings::kCustomizeLanguage,
            {strings::kCustomizeLanguageAuto, strings::kCustomizeLanguageKorean,
             strings::kCustomizeLanguageEnglish},
            &data_.language);
    AddCategory(display_, strings::kCustomizeBackground);
    AddColour(display_, strings::kCustomizeBackgroundTop, &data_.topColor);
    AddColour(display_, strings::kCustomizeBackgroundBottom, &data_.bottomColor);

    // The preview field belongs to the file dialog and is not shown here.
    tool_ = AddPage();
    AddCategory(tool_, strings::kCustomizeToolPage);
    AddYesNo(tool_, strings::kCustomizeKwikToolsShown, &data_.kwikToolsShown);
    AddYesNo(tool_, strings::kCustomizeCommandBarShown, &data_.commandBarShown);
    AddYesNo(tool_, strings::kCustomizeSplineBarShown, &data_.splineBarShown);
    AddYesNo(tool_, strings::kCustomizeBenderBarShown, &data_.benderBarShown);
    AddYesNo(tool_, strings::kCustomizeChannelBenderBarShown, &data_.channelBenderBarShown);
    AddYesNo(tool_, strings::kCustomizeCounterBarShown, &data_.counterBarShown);
    AddYesNo(tool_, strings::kCustomizeLaserBarShown, &data_.laserBarShown);
    AddYesNo(tool_, strings::kCustomizeSamplerBarShown, &data_.samplerBarShown);

    // The root has no page of its own: it and its first child both lead to the display page.
    wxTreeItemId root = AddTreeItem(wxTreeItemId(), strings::kCustomizeInterfacePage, display_);
    AddTreeItem(root, strings::kCustomizeDisplayPage, display_);
    AddTreeItem(root, strings::kCustomizeToolPage, tool_);
    Finish(display_);
}

void CCustomizeDialog::Save() {
    // Fields without a row, such as the preview setting, go back as they were read.
    GetDataService()->SetDataCustom(data_);
}

bool CCustomizeManager::Run(wxWindow* parent) {
    CCustomizeDialog dialog(parent);
    return dialog.Run();
}

} // namespace quadrel::ui
