#pragma once

#include "state/app_state.h"

namespace bandscope {

inline constexpr int kSubimageFlag = 0;
inline constexpr int kZoomFlag = 1;

// Narrows displayArea to state.areaRect (zoomFlag 0) or shows it enlarged (1).
void SubimageZoom(AppState& state, int zoomFlag);

}  // namespace bandscope
