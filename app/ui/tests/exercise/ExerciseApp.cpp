// quadrel-exercise: the editor with the scripted sessions of the GUI tests. It is the application
// itself, built from the same code, with four more options whose sessions run when the first view
// has painted, before the screenshot:
//   --exercise-input                          real input events (InputExercise.h)
//   --exercise-commands offset|undo|redo|erase the command line and undo (CommandExercise.h)
//   --exercise-dialogs DIR                    the side bar and the settings dialogs (SideBarExercise.h)
//   --exercise-opening DIR                    openings that fail or are cancelled (OpeningExercise.h)
#include "CommandExercise.h"
#include "InputExercise.h"
#include "OpeningExercise.h"
#include "QuadrelApp.h"
#include "SideBarExercise.h"

#include <cstdio>
#include <string>

namespace quadrel::ui {
namespace {

class CExerciseApp : public CQuadrelApp {
protected:
    int TakeOption(int index) override {
        const std::string word = Word(index);
        if (word == "--exercise-input") {
            input_ = true;
            return 1;
        }
        if (word == "--exercise-commands" && index + 1 < argc) {
            const std::string stage = Word(index + 1);
            commands_ = stage == "offset"  ? CommandStage::Offset
                        : stage == "undo"  ? CommandStage::Undo
                        : stage == "redo"  ? CommandStage::Redo
                        : stage == "erase" ? CommandStage::Erase
                                           : CommandStage::None;
            if (commands_ == CommandStage::None) {
                std::fprintf(stderr, "quadrel: --exercise-commands takes offset, undo, redo or erase\n");
                return -1;
            }
            return 2;
        }
        if (word == "--exercise-dialogs" && index + 1 < argc) {
            dialogs_ = Word(index + 1);
            return 2;
        }
        if (word == "--exercise-opening" && index + 1 < argc) {
            opening_ = Word(index + 1);
            return 2;
        }
        return 0;
    }

    std::string ExtraUsage() const override {
        return " [--exercise-input] [--exercise-commands offset|undo|redo|erase] [--exercise-dialogs DIR] "
               "[--exercise-opening DIR]";
    }

    bool BeforeScreenshot(CMainFrame& frame) override {
        bool passed = true;
        if (input_ && !ExerciseInput(frame))
            passed = false;
        if (commands_ != CommandStage::None && !ExerciseCommands(frame, commands_))
            passed = false;
        if (!dialogs_.empty() && !ExerciseSideBarAndDialogs(frame, dialogs_))
            passed = false;
        if (!opening_.empty() && !ExerciseOpening(frame, opening_))
            passed = false;
        return passed;
    }

private:
    std::string Word(int index) const { return argv[index].ToStdString(wxConvUTF8); }

    bool input_ = false;
    CommandStage commands_ = CommandStage::None;
    // Where the side bar and dialog session puts its screenshots; empty when it is not run.
    std::string dialogs_;
    // An empty folder for the opening session's files; empty when it is not run.
    std::string opening_;
};

} // namespace
} // namespace quadrel::ui

int main(int argc, char** argv) {
    return quadrel::ui::RunApplication(argc, argv,
                                       []() -> wxAppConsole* { return new quadrel::ui::CExerciseApp; });
}
