// The program's own tool bar pictures and the frame icon, drawn as small SVG images.
#pragma once

#include <wx/bmpbndl.h>

namespace quadrel::ui {

wxBitmapBundle ToolIcon(int commandId);
wxBitmapBundle ProgramIcon();

} // namespace quadrel::ui
