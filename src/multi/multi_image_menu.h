#pragma once

#include "state/app_state.h"

namespace bandscope {

// The multi-image menu: masking, band ratio, scattergram and image arithmetic.
void MultiImageMenu(AppState& state);

}  // namespace bandscope
