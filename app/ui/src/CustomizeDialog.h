// Tools > Customize: the display and tool bar settings of Custom.ini.
#pragma once

#include "OptionDialogPages.h"
#include "quadrel/Settings.h"

namespace quadrel::ui {

class CCustomizeDialog : public CSettingsDialog {
public:
    static constexpr int kTreeId = 1020;
    static constexpr int kPageAreaId = 1021;
    static constexpr int kApplyId = 1022;

    explicit CCustomizeDialog(wxWindow* parent);
    const CustomData& Data() const { return data_; }
    wxPropertyGrid* DisplayPage() const { return display_; }
    wxPropertyGrid* ToolPage() const { return tool_; }

protected:
    void Save() override;

private:
    CustomData data_;
    wxPropertyGrid* display_ = nullptr;
    wxPropertyGrid* tool_ = nullptr;
};

// Opens the Customize dialog; answers whether it was closed with Ok. The caller compares the
// settings read before and after, however the dialog was closed (an earlier Apply counts).
class CCustomizeManager {
public:
    bool Run(wxWindow* parent);
};

} // namespace quadrel::ui
