// A picture of a window as the screen shows it, GL views included, saved as PNG.
#pragma once

#include <string>

class wxWindow;

namespace quadrel::ui {

// Answers whether the file was written; colours receives the number of distinct colours seen
// (up to a bound), so a caller can tell a blank picture from a drawn one.
bool CaptureWindowToPng(wxWindow* window, const std::string& path, int* colours);

} // namespace quadrel::ui
