/*
 * Maps a command id to the fixed part of its menu state. The answer depends on the id alone, so
 * anything that varies with the open document is left to the caller. Ranges are tested before the
 * single ids, and the first match wins.
 */
#include "CommandIds.h"

namespace quadrel::ui {

EntryState StateOfCommand(int id) {
    if ((id >= ID_DRAW_FIRST && id <= ID_DRAW_LAST) ||
        (id >= ID_MODIFY_FIRST_INERT && id <= ID_MODIFY_LAST_INERT) || id == ID_MODIFY_MOVE ||
        id == ID_SPLINE_TOLERANCE || id == ID_SPLINE_LINE)
        return EntryState::Inert;
    // Both ends of a range count, so an id added between them becomes disabled without a change
    // here.
    if ((id >= ID_TYPE_FIRST && id <= ID_TYPE_LAST) || (id >= ID_DIMENSION_FIRST && id <= ID_DIMENSION_LAST))
        return EntryState::Disabled;
    switch (id) {
    case ID_FILE_NEW:
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_PREVIEW:
    case ID_FILE_PRINT_SETUP:
    case ID_EDIT_CUT:
    case ID_EDIT_COPY:
    case ID_EDIT_PASTE:
    case ID_EDIT_BLOCK_PASTE:
    case ID_EDIT_ERASE:
    case ID_EDIT_SELECT_ALL:
    case ID_VIEW_REDRAW:
    case ID_WORKSPACE_2D:
    case ID_WORKSPACE_3D:
    case ID_DRAW_ORDER_FRONT:
    case ID_DRAW_ORDER_BACK:
    case ID_INFORMATION_DISTANCE:
    case ID_INFORMATION_AREA:
    case ID_INFORMATION_MASS:
    case ID_BLOCK_EDITOR:
    case ID_SPLINE_RADIUS:
    case ID_WINDOW_CLOSE:
    case ID_WINDOW_CLOSE_ALL:
    case ID_HELP_HELP:
    case ID_TOOLBAR_WORKSPACE:
    case ID_WINDOW_SPLIT:
        return EntryState::Disabled;
    default:
        // An id named nowhere above counts as handled.
        return EntryState::Handled;
    }
}

} // namespace quadrel::ui
