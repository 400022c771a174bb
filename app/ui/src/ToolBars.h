// The standard tool bar and the spline converter tool bar of the main frame.
#pragma once

#include <wx/aui/auibar.h>

class wxChoice;

namespace quadrel::ui {

class SpinEdit;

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

    SpinEdit* Tolerance() const { return tolerance_; }
    SpinEdit* Line() const { return line_; }
    SpinEdit* Radius() const { return radius_; }
    wxChoice* Method() const { return method_; }

private:
    SpinEdit* tolerance_;
    SpinEdit* line_;
    SpinEdit* radius_;
    wxChoice* method_;
};

} // namespace quadrel::ui
