// A scripted session of the end-to-end tests for the command line and undo: OFFSET typed and
// clicked through the window system, then Ctrl+Z, then Edit > Redo, then Delete on a selection and
// Alt+Backspace. A run stops after one of these stages, so that the screenshot taken afterwards
// shows it.
#pragma once

namespace quadrel::ui {

class CMainFrame;

enum class CommandStage { None, Offset, Undo, Redo, Erase };

// Answers whether every step up to the last stage had the expected effect.
bool ExerciseCommands(CMainFrame& frame, CommandStage last);

} // namespace quadrel::ui
