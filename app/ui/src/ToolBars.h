// The standard tool bar and the spline converter tool bar of the main frame.
#pragma once

#include <wx/aui/auibar.h>

class wxSpinCtrl;
class wxChoice;

namespace quadrel::ui {

wxAuiToolBar* CreateStandardBar(wxWindow* parent);

// The five values the spline converter bar shows, as integers.
struct SplineBarValues {
    int tolerance = 50;
    int line = 10;
    int radius = 500;
    int method = 0;
    bool showPolyline = true;
};

class SplineConverterBar : public wxAuiToolBar {
public:
    explicit SplineConverterBar(wxWindow* parent);

    void ShowValues(const SplineBarValues& values);
    SplineBarValues Values() const;

    wxSpinCtrl* Tolerance() const { return tolerance_; }
    wxSpinCtrl* Line() const { return line_; }
    wxSpinCtrl* Radius() const { return radius_; }
    wxChoice* Method() const { return method_; }

private:
    wxSpinCtrl* tolerance_;
    wxSpinCtrl* line_;
    wxSpinCtrl* radius_;
    wxChoice* method_;
};

} // namespace quadrel::ui
