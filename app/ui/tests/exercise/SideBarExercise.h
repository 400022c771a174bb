// An end-to-end exercise of the side bar and the settings dialogs for the GUI tests: shows an
// entity in the Property panel, types a key there, runs Option and Customize by their menu
// commands, changes items, and checks what the frame, the files and the screen then show.
// Screenshots go into a directory.
#pragma once

#include <string>

namespace quadrel::ui {

class CMainFrame;

// Answers whether every check held; each failure is described on stderr. The settings files are
// restored afterwards.
bool ExerciseSideBarAndDialogs(CMainFrame& frame, const std::string& directory);

} // namespace quadrel::ui
