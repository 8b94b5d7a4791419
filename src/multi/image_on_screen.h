#pragma once

#include "state/app_state.h"

namespace bandscope {

// Before marking a rectangle on the current image: when graphics page 1 does not hold
// it, clears the graphics screen and draws it (DisplayImage waits for a key), and
// records that the screen is in step again.
void EnsureImageDisplayed(AppState& state);

}  // namespace bandscope
