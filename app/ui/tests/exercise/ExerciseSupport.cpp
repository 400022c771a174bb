/*
 * Gives the exercises their pauses, check reports and clicks.
 */
#include "ExerciseSupport.h"

#include <chrono>
#include <cstdio>
#include <thread>
#include <wx/app.h>
#include <wx/uiaction.h>

namespace quadrel::ui {

void Settle() {
    // Six rounds of 40 ms make a pause of at least 240 ms, with events handled after each sleep so
    // that follow-up events get their turn too.
    for (int round = 0; round < 6; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
    }
}

bool Check(const char* area, bool passed, const char* what) {
    std::fprintf(stderr, "quadrel: %s %s: %s\n", area, passed ? "ok" : "FAILED", what);
    return passed;
}

void ClickAt(wxPoint point) {
    wxUIActionSimulator input;
    input.MouseMove(point);
    Settle();
    input.MouseClick();
    Settle();
}

} // namespace quadrel::ui
