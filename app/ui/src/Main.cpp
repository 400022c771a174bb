// quadrel, the editor.
#include "QuadrelApp.h"

// Passes a function that creates the application object, not the object itself.
int main(int argc, char** argv) {
    return quadrel::ui::RunApplication(argc, argv,
                                       []() -> wxAppConsole* { return new quadrel::ui::CQuadrelApp; });
}
