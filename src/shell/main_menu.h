// The main menu: sixteen items in two columns on text page 0.
#pragma once

#include "shell/menu_history.h"
#include "state/app_state.h"

namespace bandscope {

// Runs the menu until an item the main loop carries out is chosen; leaves its code in
// state.selection (0 quit, 4, 5, 8, 12, 13, 14, 15 or 17..23). Loading, saving, the
// submenus and the pop-ups are handled without returning, and so are a front-end's
// undo and redo, through history.
void MainMenu(AppState& state, MenuHistory& history);

}  // namespace bandscope
