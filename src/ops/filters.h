// Smoothing and gradients of the displayed part, rewriting the ImageStore in place.
#pragma once

#include "state/app_state.h"

namespace bandscope {

void SmoothImage(AppState& state);
void GradientImage(AppState& state);

}  // namespace bandscope
