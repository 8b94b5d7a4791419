// What the main menu does with a chosen item: loading and saving, the submenus, and the
// "No image loaded" / "No image displayed" pop-ups that stand in for items needing an
// image.
#pragma once

#include "state/app_state.h"

namespace bandscope {

// Handles item state.selection; leaves in state.selection the code the menu acts on:
// the item itself, the action code of a submenu, 4 when the user chose to view the
// image, or 1 after loading an image from the not-loaded pop-up.
void HandleMenuItem(AppState& state);

// The work the menu does itself for item state.selection: the load dialogs (1..3), the
// image save (9), the LUT and palette saves (10, 11) and the two submenus (6, 7).
void RunLoadItem(AppState& state);
void RunSaveImageItem(AppState& state);
void RunSaveTableItem(AppState& state);
void RunModifyLutMenu(AppState& state);
void RunModifyImageMenu(AppState& state);

}  // namespace bandscope
