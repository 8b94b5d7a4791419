// What the main loop runs for each operation of the menus: the operation itself and
// the screen work around it that belongs to the loop (graphics mode for the picture,
// the key that ends a printout).
#pragma once

#include "state/app_state.h"

namespace bandscope {

void RunDisplayImage(AppState& state);
void RunHistogramScreen(AppState& state);
void RunEditPalette(AppState& state);
void RunCursorReadout(AppState& state);
void RunPrintImage(AppState& state);
void RunMultiImageMenu(AppState& state);
void RunTransect(AppState& state);
void RunSubimage(AppState& state);
void RunZoom(AppState& state);
void RunSmooth(AppState& state);
void RunGradients(AppState& state);

}  // namespace bandscope
