// Tools > Option: the units, spline and NC reading settings of Option.ini.
#pragma once

#include "OptionDialogPages.h"
#include "quadrel/Settings.h"

namespace quadrel::ui {

class COptionDialog : public CSettingsDialog {
public:
    static constexpr int kTreeId = 1018;
    static constexpr int kPageAreaId = 1019;
    static constexpr int kApplyId = 1017;

    explicit COptionDialog(wxWindow* parent);
    const OptionData& Data() const { return data_; }
    wxPropertyGrid* UnitsPage() const { return units_; }
    wxPropertyGrid* SplinePage() const { return spline_; }
    wxPropertyGrid* NcPage() const { return nc_; }

protected:
    void Save() override;

private:
    OptionData data_;
    wxPropertyGrid* units_ = nullptr;
    wxPropertyGrid* spline_ = nullptr;
    wxPropertyGrid* nc_ = nullptr;
};

// Opens the Option dialog; answers whether it was closed with Ok. Nothing else in the program is
// told: views keep their own spline values, and the NC reading applies to programs opened later.
class COptionManager {
public:
    bool Run(wxWindow* parent);
};

} // namespace quadrel::ui
