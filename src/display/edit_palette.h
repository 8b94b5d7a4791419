#pragma once

#include "state/app_state.h"

namespace bandscope {

// Recolours the palette slots live over the displayed image; state.palette changes
// only on Enter.
void EditPalette(AppState& state);

}  // namespace bandscope
