// A scripted session for the end-to-end tests: real input events through the window system
// (mouse moves, a crossing drag, typed keys, Esc, the wheel), with what the program made of them
// printed on standard error.
#pragma once

namespace quadrel::ui {

class CMainFrame;

// Answers whether every step had the expected effect.
bool ExerciseInput(CMainFrame& frame);

} // namespace quadrel::ui
