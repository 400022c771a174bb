/*
 * Builds the two menu bars out of wxWidgets menus, using one number both as the command id and as
 * the key of the label in the string table. Small helpers each return one finished menu, and the
 * two builders at the end append these to a bar in the order shown to the user. Nothing is handled
 * or greyed here: an entry just sends its id, mapped through ToolkitId, to whoever listens. Both
 * bars draw on the file history passed in, and each registers a recent-file submenu of its own
 * with it.
 */
#include "MenuBar.h"

#include "CommandIds.h"
#include "quadrel/Strings.h"

#include <initializer_list>
#include <wx/filehistory.h>
#include <wx/menu.h>

namespace quadrel::ui {

namespace {

// Zero stands for a line in the id lists, so a command given to MenuOf must not have the id 0.
constexpr int kSeparator = 0;

wxString Text(unsigned int number) {
    return wxString::FromUTF8(StringText(number));
}

// Makes one menu in list order: {ID_PAN_REAL, kSeparator, ID_PAN_LEFT} gives an entry, a line and
// an entry. The label is looked up with the plain id, not with the mapped one. Entries are of the
// plain kind, so a command that shows a tick has to be added with AppendCheckItem instead. The
// caller owns the menu until it is appended to a bar or to another menu.
wxMenu* MenuOf(std::initializer_list<int> ids) {
    auto* menu = new wxMenu;
    for (int id : ids) {
        if (id == kSeparator)
            menu->AppendSeparator();
        else
            menu->Append(ToolkitId(id), Text(static_cast<unsigned int>(id)));
    }
    return menu;
}

// Adds the common end of both File menus. It puts no line before the submenu, so the list the
// caller builds first has to end in kSeparator.
void AppendRecentAndExit(wxMenu* menu, wxFileHistory& history) {
    auto* recent = new wxMenu;
    menu->AppendSubMenu(recent, Text(strings::kMenuRecentFile));
    // From here on the history updates this submenu whenever a path is added or removed. It keeps
    // the bare pointer, so a menu deleted before the history must first be taken out with
    // RemoveMenu.
    history.UseMenu(recent);
    // UseMenu only registers the menu; this fills in the paths already known. Naming the menu
    // keeps the entries of the other bar's submenu from being added twice.
    history.AddFilesToMenu(recent);
    menu->AppendSeparator();
    menu->Append(ToolkitId(ID_APP_EXIT), Text(ID_APP_EXIT));
}

wxMenu* FileMenu(wxFileHistory& history) {
    wxMenu* menu = MenuOf({ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_CLOSE, ID_FILE_SAVE, ID_FILE_SAVE_AS,
                           kSeparator, ID_FILE_EXPORT_NC, kSeparator, ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW,
                           ID_FILE_PRINT_SETUP, kSeparator});
    AppendRecentAndExit(menu, history);
    return menu;
}

// Built by hand because the tool bar and status bar entries carry a tick, which MenuOf cannot
// make; the zoom and pan submenus are plain and come from it.
wxMenu* ViewMenu() {
    wxMenu* menu = new wxMenu;
    menu->AppendCheckItem(ToolkitId(ID_VIEW_TOOLBAR), Text(ID_VIEW_TOOLBAR));
    menu->AppendCheckItem(ToolkitId(ID_VIEW_STATUS_BAR), Text(ID_VIEW_STATUS_BAR));
    menu->Append(ToolkitId(ID_VIEW_KWIK_TOOLS), Text(ID_VIEW_KWIK_TOOLS));
    menu->Append(ToolkitId(ID_VIEW_COMMAND_BAR), Text(ID_VIEW_COMMAND_BAR));
    menu->AppendSeparator();
    menu->Append(ToolkitId(ID_VIEW_REDRAW), Text(ID_VIEW_REDRAW));
    menu->AppendSubMenu(MenuOf({ID_ZOOM_WINDOW, ID_ZOOM_IN, ID_ZOOM_OUT, ID_ZOOM_FIT}),
                        Text(strings::kMenuZoom));
    menu->AppendSubMenu(MenuOf({ID_PAN_REAL, kSeparator, ID_PAN_LEFT, ID_PAN_RIGHT, ID_PAN_UP, ID_PAN_DOWN}),
                        Text(strings::kMenuPan));
    return menu;
}

wxMenu* TypeMenu() {
    auto* menu = new wxMenu;
    // The last id is included. The ids must run without gaps, and each needs a string under its
    // own number, since the loop adds an entry for every number in the range.
    for (int id = ID_TYPE_FIRST; id <= ID_TYPE_LAST; ++id)
        menu->Append(ToolkitId(id), Text(static_cast<unsigned int>(id)));
    return menu;
}

wxMenu* ToolMenu() {
    auto* menu = new wxMenu;
    menu->AppendSubMenu(MenuOf({ID_WORKSPACE_2D, ID_WORKSPACE_3D}), Text(strings::kMenuWorkSpace));
    menu->AppendSubMenu(MenuOf({ID_DRAW_ORDER_FRONT, ID_DRAW_ORDER_BACK}), Text(strings::kMenuDrawOrder));
    menu->AppendSubMenu(MenuOf({ID_INFORMATION_DISTANCE, ID_INFORMATION_AREA, ID_INFORMATION_MASS}),
                        Text(strings::kMenuInformation));
    menu->Append(ToolkitId(ID_BLOCK_EDITOR), Text(ID_BLOCK_EDITOR));
    menu->AppendSeparator();
    menu->Append(ToolkitId(ID_TOOL_CUSTOMIZE), Text(ID_TOOL_CUSTOMIZE));
    menu->Append(ToolkitId(ID_TOOL_OPTION), Text(ID_TOOL_OPTION));
    return menu;
}

// Gives one entry for each id from first to last, both included: a range of 5 to 7 makes three
// entries, and one with first above last makes an empty menu.
wxMenu* RangeMenu(int first, int last) {
    auto* menu = new wxMenu;
    for (int id = first; id <= last; ++id)
        menu->Append(ToolkitId(id), Text(static_cast<unsigned int>(id)));
    return menu;
}

// Joins three parts: the named commands with a line after them, the unbroken run of ids between
// the two INERT limits, and the move command, which stands outside that run and so is added last
// by itself.
wxMenu* ModifyMenu() {
    auto* menu = MenuOf({ID_MODIFY_ERASE, ID_MODIFY_OFFSET, ID_MODIFY_EXPLODE, kSeparator});
    for (int id = ID_MODIFY_FIRST_INERT; id <= ID_MODIFY_LAST_INERT; ++id)
        menu->Append(ToolkitId(id), Text(static_cast<unsigned int>(id)));
    menu->Append(ToolkitId(ID_MODIFY_MOVE), Text(ID_MODIFY_MOVE));
    return menu;
}

// The menu holds a single submenu. ID_SPLINE_SHOW is a check item, so its tick can follow a
// setting; the other four are plain commands.
wxMenu* ExpertMenu() {
    auto* spline = new wxMenu;
    spline->Append(ToolkitId(ID_SPLINE_TOLERANCE), Text(ID_SPLINE_TOLERANCE));
    spline->Append(ToolkitId(ID_SPLINE_LINE), Text(ID_SPLINE_LINE));
    spline->Append(ToolkitId(ID_SPLINE_RADIUS), Text(ID_SPLINE_RADIUS));
    spline->Append(ToolkitId(ID_SPLINE_TYPE), Text(ID_SPLINE_TYPE));
    spline->AppendCheckItem(ToolkitId(ID_SPLINE_SHOW), Text(ID_SPLINE_SHOW));
    auto* menu = new wxMenu;
    menu->AppendSubMenu(spline, Text(strings::kMenuSpline));
    return menu;
}

} // namespace

// Makes a new bar at each call, which belongs to the caller until a frame takes it. Its File menu
// is a separate object from the one in the full bar, because a wxMenu can hang in one place only.
wxMenuBar* BuildMenuBarWithoutDocument(wxFileHistory& history) {
    auto* bar = new wxMenuBar;
    wxMenu* file =
        MenuOf({ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_PRINT_SETUP, kSeparator, ID_FILE_CLOSE, kSeparator});
    AppendRecentAndExit(file, history);
    bar->Append(file, Text(strings::kMenuFile));
    auto* view = new wxMenu;
    view->AppendCheckItem(ToolkitId(ID_VIEW_TOOLBAR), Text(ID_VIEW_TOOLBAR));
    view->AppendCheckItem(ToolkitId(ID_VIEW_STATUS_BAR), Text(ID_VIEW_STATUS_BAR));
    bar->Append(view, Text(strings::kMenuView));
    bar->Append(MenuOf({ID_APP_ABOUT}), Text(strings::kMenuHelp));
    return bar;
}

// The order of the Append calls is the order on screen and also fixes each menu's position index,
// which matters to code that finds a menu by position. As above, the caller receives the
// ownership.
wxMenuBar* BuildMenuBar(wxFileHistory& history) {
    auto* bar = new wxMenuBar;
    bar->Append(FileMenu(history), Text(strings::kMenuFile));
    bar->Append(MenuOf({ID_EDIT_UNDO, ID_EDIT_REDO, kSeparator, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE,
                        ID_EDIT_BLOCK_PASTE, ID_EDIT_ERASE, kSeparator, ID_EDIT_SELECT_ALL}),
                Text(strings::kMenuEdit));
    bar->Append(ViewMenu(), Text(strings::kMenuView));
    bar->Append(TypeMenu(), Text(strings::kMenuType));
    bar->Append(ToolMenu(), Text(strings::kMenuTool));
    bar->Append(RangeMenu(ID_DRAW_FIRST, ID_DRAW_LAST), Text(strings::kMenuDraw));
    bar->Append(RangeMenu(ID_DIMENSION_FIRST, ID_DIMENSION_LAST), Text(strings::kMenuDimension));
    bar->Append(ModifyMenu(), Text(strings::kMenuModify));
    bar->Append(ExpertMenu(), Text(strings::kMenuExpert));
    bar->Append(MenuOf({ID_WINDOW_NEW, ID_WINDOW_CASCADE, ID_WINDOW_TILE, ID_WINDOW_ARRANGE, kSeparator,
                        ID_WINDOW_CLOSE, ID_WINDOW_CLOSE_ALL}),
                Text(strings::kMenuWindow));
    bar->Append(MenuOf({ID_HELP_HELP, kSeparator, ID_APP_ABOUT}), Text(strings::kMenuHelp));
    return bar;
}

} // namespace quadrel::ui
