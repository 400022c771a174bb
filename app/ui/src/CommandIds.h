// Command numbers of the menus and tool bars. They are also the string numbers of the captions.
#pragma once

namespace quadrel::ui {

enum CommandId : int {
    ID_EDIT_BLOCK_PASTE = 32772,
    ID_EDIT_ERASE = 32773,
    ID_VIEW_REDRAW = 32774,
    ID_ZOOM_WINDOW = 32777,
    ID_ZOOM_IN = 32778,
    ID_ZOOM_OUT = 32779,
    ID_ZOOM_FIT = 32780,
    ID_PAN_REAL = 32783,
    ID_PAN_RIGHT = 32784,
    ID_TYPE_FIRST = 32787,
    ID_TYPE_LAST = 32796,
    ID_TOOLBAR_WORKSPACE = 32797,
    ID_WORKSPACE_2D = 32798,
    ID_WORKSPACE_3D = 32799,
    ID_DRAW_ORDER_FRONT = 32801,
    ID_DRAW_ORDER_BACK = 32802,
    ID_INFORMATION_DISTANCE = 32804,
    ID_INFORMATION_AREA = 32805,
    ID_INFORMATION_MASS = 32806,
    ID_BLOCK_EDITOR = 32807,
    ID_TOOL_CUSTOMIZE = 32808,
    ID_TOOL_OPTION = 32809,
    ID_DIMENSION_FIRST = 32821,
    ID_DIMENSION_LAST = 32828,
    ID_HELP_HELP = 32844,
    ID_WINDOW_CLOSE = 32845,
    ID_WINDOW_CLOSE_ALL = 32846,
    ID_DRAW_FIRST = 32849,
    ID_DRAW_LAST = 32860,
    ID_MODIFY_ERASE = 32861,
    ID_MODIFY_FIRST_INERT = 32862,
    ID_MODIFY_LAST_INERT = 32873,
    ID_MODIFY_OFFSET = 32874,
    ID_MODIFY_EXPLODE = 32875,
    ID_MODIFY_MOVE = 32876,
    ID_PAN_LEFT = 32877,
    ID_PAN_UP = 32878,
    ID_PAN_DOWN = 32879,
    ID_SPLINE_TOLERANCE = 32880,
    ID_SPLINE_LINE = 32881,
    ID_SPLINE_SHOW = 32882,
    ID_SPLINE_TYPE = 32883,
    ID_SPLINE_RADIUS = 32884,
    ID_VIEW_KWIK_TOOLS = 32885,
    ID_VIEW_COMMAND_BAR = 32886,
    ID_FILE_EXPORT_NC = 32900,
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_CLOSE = 57602,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_PRINT_SETUP = 57606,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_PREVIEW = 57609,
    ID_FILE_MRU_FIRST = 57616,
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_SELECT_ALL = 57642,
    ID_EDIT_UNDO = 57643,
    ID_EDIT_REDO = 57644,
    ID_WINDOW_NEW = 57648,
    ID_WINDOW_ARRANGE = 57649,
    ID_WINDOW_CASCADE = 57650,
    ID_WINDOW_TILE = 57651,
    ID_WINDOW_SPLIT = 57652,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_NEXT_PANE = 57680,
    ID_PREV_PANE = 57681,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,
};

inline constexpr int kRecentFileCount = 5;

// The toolkit takes identifiers below 32767 only, so menu entries, tool bar buttons and controls
// carry their command number moved into that range: 32768-32999 by 20000, 57000-59999 by 40000.
constexpr int ToolkitId(int command) {
    if (command >= 32768 && command <= 32999)
        return command - 20000;
    if (command >= 57000 && command <= 59999)
        return command - 40000;
    return command;
}
constexpr int CommandOf(int toolkitId) {
    if (toolkitId >= 12768 && toolkitId <= 12999)
        return toolkitId + 20000;
    if (toolkitId >= 17000 && toolkitId <= 19999)
        return toolkitId + 40000;
    return toolkitId;
}

// What a menu entry does when nothing else handles it.
enum class EntryState { Handled, Inert, Disabled };

// Disabled: no handler exists and the entry is greyed; inert: enabled, does nothing.
EntryState StateOfCommand(int id);

} // namespace quadrel::ui
