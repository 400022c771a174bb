// A scripted session for the end-to-end tests: openings that must change nothing. Files that cannot
// be read as documents each give one clear message; a drawing fed through a pipe shows its progress
// while the window keeps painting, and Esc cancels it; the same pipe fed to its end opens.
#pragma once

#include <string>

namespace quadrel::ui {

class CMainFrame;

// directory: a folder of the session's own, emptied first. Answers whether every step had the expected
// effect.
bool ExerciseOpening(CMainFrame& frame, const std::string& directory);

} // namespace quadrel::ui
