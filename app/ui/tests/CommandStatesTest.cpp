/*
 * Checks two tables of the command code: the state that StateOfCommand gives for a menu command,
 * and the mapping between command numbers and toolkit identifiers. The states are tested row by
 * row through one parameterised test, the mapping by a loop over sample numbers. Neither test
 * needs a window or a running application.
 */
#include "CommandIds.h"

#include <gtest/gtest.h>

namespace {

using quadrel::ui::EntryState;

struct StateCase {
    int command;
    EntryState state;
};

class CommandStates : public testing::TestWithParam<StateCase> {};

// Runs once for each row below. The command number is added to the failure text because StateCase
// has no printer of its own, and GoogleTest would otherwise show it as raw bytes.
TEST_P(CommandStates, EntryHasItsStatedState) {
    EXPECT_EQ(quadrel::ui::StateOfCommand(GetParam().command), GetParam().state) << GetParam().command;
}

using namespace quadrel::ui;

// GoogleTest numbers the rows from 0 in the order written, so ID_FILE_NEW is case 0, and a row put
// in the middle renumbers the ones after it.
INSTANTIATE_TEST_SUITE_P(
    Menu129, CommandStates,
    testing::Values(
        // Greyed in every state.
        StateCase{ID_FILE_NEW, EntryState::Disabled}, StateCase{ID_FILE_PRINT, EntryState::Disabled},
        StateCase{ID_FILE_PRINT_PREVIEW, EntryState::Disabled},
        StateCase{ID_FILE_PRINT_SETUP, EntryState::Disabled}, StateCase{ID_EDIT_CUT, EntryState::Disabled},
        StateCase{ID_EDIT_SELECT_ALL, EntryState::Disabled}, StateCase{ID_VIEW_REDRAW, EntryState::Disabled},
        StateCase{32787, EntryState::Disabled}, StateCase{32796, EntryState::Disabled},
        StateCase{ID_WORKSPACE_3D, EntryState::Disabled}, StateCase{ID_BLOCK_EDITOR, EntryState::Disabled},
        StateCase{32821, EntryState::Disabled}, StateCase{32828, EntryState::Disabled},
        StateCase{ID_SPLINE_RADIUS, EntryState::Disabled}, StateCase{ID_WINDOW_CLOSE, EntryState::Disabled},
        StateCase{ID_WINDOW_CLOSE_ALL, EntryState::Disabled}, StateCase{ID_HELP_HELP, EntryState::Disabled},
        StateCase{ID_TOOLBAR_WORKSPACE, EntryState::Disabled},
        StateCase{ID_WINDOW_SPLIT, EntryState::Disabled},
        // Enabled and doing nothing.
        StateCase{32849, EntryState::Inert}, StateCase{32860, EntryState::Inert},
        StateCase{32862, EntryState::Inert}, StateCase{32873, EntryState::Inert},
        StateCase{ID_MODIFY_MOVE, EntryState::Inert}, StateCase{ID_SPLINE_TOLERANCE, EntryState::Inert},
        StateCase{ID_SPLINE_LINE, EntryState::Inert},
        // Handled by the program or the toolkit.
        StateCase{ID_FILE_OPEN, EntryState::Handled}, StateCase{ID_FILE_SAVE, EntryState::Handled},
        StateCase{ID_APP_EXIT, EntryState::Handled}, StateCase{ID_ZOOM_WINDOW, EntryState::Handled},
        StateCase{ID_PAN_DOWN, EntryState::Handled}, StateCase{ID_MODIFY_ERASE, EntryState::Handled},
        StateCase{ID_MODIFY_OFFSET, EntryState::Handled}, StateCase{ID_MODIFY_EXPLODE, EntryState::Handled},
        StateCase{ID_SPLINE_SHOW, EntryState::Handled}, StateCase{ID_SPLINE_TYPE, EntryState::Handled},
        StateCase{ID_VIEW_KWIK_TOOLS, EntryState::Handled}, StateCase{ID_WINDOW_TILE, EntryState::Handled},
        StateCase{ID_APP_ABOUT, EntryState::Handled}));

// Every command number maps into the toolkit's identifier range and back.
TEST(ToolkitIdentifiers, RoundTripWithinTheToolkitsRange) {
    // All of these numbers lie above 0x7FFF (32767), the smallest being 32772, so handing a number
    // through unchanged would fail the upper bound below.
    for (int command : {32772, 32797, 32886, 57600, 57616, 57620, 57665, 57681, 59392, 59393}) {
        int id = ToolkitId(command);
        EXPECT_GT(id, 0);
        EXPECT_LT(id, 0x7FFF) << command;
        EXPECT_EQ(CommandOf(id), command);
    }
    // Numbers from the 32xxx and 57xxx groups must not meet on one identifier, or a menu event
    // could not be traced back to its command.
    EXPECT_NE(ToolkitId(32886), ToolkitId(57600));
}

} // namespace
