// The Modify-LUT and Modify-image submenus, opened over the main menu. While open they
// use selection for their own item number; they leave the action code on Enter
// (17..19, 20..23) or the parent item (6, 7) on Esc.
#pragma once

#include "screen/text_services.h"
#include "state/app_state.h"

namespace bandscope {

void ModifyLutMenu(MenuSelection& selection, const FrameChars& frame);
void ModifyImageMenu(MenuSelection& selection, const FrameChars& frame);

}  // namespace bandscope
