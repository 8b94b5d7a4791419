// The Modify-LUT and Modify-image submenus, opened over the main menu. While open they
// use selection for their own item number; they leave the action code on Enter
// or the item that opened them on Esc.
#pragma once

#include "screen/text_services.h"
#include "state/app_state.h"

namespace bandscope {

void ModifyLutMenu(MenuSelection& selection, const FrameChars& frame);
void ModifyImageMenu(MenuSelection& selection, const FrameChars& frame);

}  // namespace bandscope
