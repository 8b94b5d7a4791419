// What the main loop runs for the operations that need more than their own function:
// the screen work around it that belongs to the loop (graphics mode for the picture,
// the key that ends a printout, the area selection before subimage and zoom). Every
// other entry of the operation table runs its layer's function itself.
#pragma once

#include "state/app_state.h"

namespace bandscope {

void RunDisplayImage(AppState& state);
void RunPrintImage(AppState& state);
void RunTransect(AppState& state);
void RunSubimage(AppState& state);
void RunZoom(AppState& state);

}  // namespace bandscope
