#pragma once

#include "state/app_state.h"

namespace bandscope {

// Reads positions, grey levels and slots under a cross cursor; returns on Esc.
void CursorReadout(AppState& state);

}  // namespace bandscope
