// What the GUI test exercises share: waiting for the window system, reporting a check, and a real
// mouse click.
#pragma once

#include <wx/gdicmn.h>

namespace quadrel::ui {

// Lets the window system deliver what was sent and the program handle it.
void Settle();

// Reports one check on standard error as "quadrel: AREA ok|FAILED: WHAT"; answers passed.
bool Check(const char* area, bool passed, const char* what);

// A mouse click at a point of the screen, as a user gives it, with the program settled before and
// after.
void ClickAt(wxPoint point);

} // namespace quadrel::ui
