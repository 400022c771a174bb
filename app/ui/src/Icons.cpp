/*
 * Makes the program's icons from short SVG fragments held in the code. ToolIcon finds the fragment
 * for a command, and Svg puts it into a common 24 by 24 drawing before the toolkit turns it into a
 * bitmap bundle. ProgramIcon uses the same frame with a fragment of its own.
 */
#include "Icons.h"

#include "CommandIds.h"

#include <map>
#include <string>

namespace quadrel::ui {

namespace {

constexpr int kToolIconSize = 24;

// Shapes inherit the stroke and have no fill unless the fragment sets one. Fragments use
// coordinates from 0 to 24.
std::string Svg(const char* body) {
    return std::string("<svg xmlns='http://www.w3.org/2000/svg' width='24' height='24' viewBox='0 0 24 24' "
                       "fill='none' stroke='#2b4a7a' stroke-width='1.6' stroke-linejoin='round' "
                       "stroke-linecap='round'>") +
           body + "</svg>";
}

// Built at the first call and kept until the program ends. The map holds pointers to string
// literals, so nothing needs freeing.
const std::map<int, const char*>& Bodies() {
    static const std::map<int, const char*> bodies = {
        {ID_FILE_NEW, "<path d='M6 3h8l4 4v14H6z' fill='#ffffff'/><path d='M14 3v4h4'/>"},
        {ID_FILE_OPEN, "<path d='M3 7h6l2 2h10v11H3z' fill='#f3d27a'/><path d='M3 11h18'/>"},
        {ID_FILE_SAVE, "<path d='M4 4h13l3 3v13H4z' fill='#cfe0f5'/><path d='M8 4v5h8V4M8 20v-6h8v6'/>"},
        {ID_FILE_PRINT, "<path d='M7 3h10v6H7zM4 9h16v8H4zM7 14h10v7H7z' fill='#ffffff'/>"},
        {ID_EDIT_UNDO, "<path d='M9 6L4 11l5 5'/><path d='M4 11h10a6 6 0 0 1 0 12'/>"},
        {ID_EDIT_REDO, "<path d='M15 6l5 5-5 5'/><path d='M20 11H10a6 6 0 0 0 0 12'/>"},
        {ID_TOOLBAR_WORKSPACE, "<path d='M4 20h16M4 20V4M4 20l12-12' stroke='#a04020'/>"},
        {ID_WINDOW_CLOSE,
         "<rect x='4' y='5' width='16' height='14' fill='#ffffff'/><path d='M9 9l6 6M15 9l-6 6'/>"},
        {ID_WINDOW_CLOSE_ALL,
         "<rect x='2' y='3' width='14' height='12' fill='#ffffff'/><rect x='7' y='8' width='15' height='13' "
         "fill='#ffffff'/><path d='M12 12l5 5M17 12l-5 5'/>"},
        {ID_WINDOW_CASCADE,
         "<rect x='2' y='2' width='13' height='10' fill='#ffffff'/><rect x='6' y='7' width='13' height='10' "
         "fill='#ffffff'/><rect x='10' y='12' width='12' height='10' fill='#cfe0f5'/>"},
        {ID_WINDOW_TILE,
         "<rect x='2' y='4' width='9' height='16' fill='#ffffff'/><rect x='13' y='4' width='9' height='16' "
         "fill='#cfe0f5'/>"},
        {ID_WINDOW_SPLIT,
         "<rect x='3' y='3' width='18' height='18' fill='#ffffff'/><path d='M12 3v18M3 12h18'/>"},
    };
    return bodies;
}

} // namespace

wxBitmapBundle ToolIcon(int commandId) {
    auto found = Bodies().find(commandId);
    // A command without a picture gets an empty bundle, which the caller has to allow for.
    if (found == Bodies().end())
        return {};
    // The temporary string lives until the end of this full expression, so the pointer from
    // c_str() stays valid during the call.
    return wxBitmapBundle::FromSVG(Svg(found->second).c_str(), wxSize(kToolIconSize, kToolIconSize));
}

// Drawn on the 24-unit grid but sized 32, so everything grows by a third: the 2-unit line comes
// out about 2.7 pixels wide.
wxBitmapBundle ProgramIcon() {
    return wxBitmapBundle::FromSVG(
        Svg("<rect x='2' y='2' width='20' height='20' rx='3' fill='#10305a' stroke='#10305a'/>"
            "<path d='M6 17l5-10 3 6 4-5' stroke='#ffd040' stroke-width='2'/>"
            "<circle cx='18' cy='8' r='1.6' fill='#ffffff' stroke='#ffffff'/>")
            .c_str(),
        wxSize(32, 32));
}

} // namespace quadrel::ui
