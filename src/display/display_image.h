// Drawing the displayed part of the image on graphics page 1 through the LUT, with the
// LUT colour bar.
#pragma once

#include "state/app_state.h"

namespace bandscope {

// Draws the image and the bar, then waits for a key; page 1 is left displayed.
void DisplayImage(AppState& state);

}  // namespace bandscope
