#pragma once

#include "shell/app_state.h"

namespace bandscope {

// Prints the displayed part as dot-matrix shades; a printer fault ends it early.
void PRI(AppState& state);

}  // namespace bandscope
