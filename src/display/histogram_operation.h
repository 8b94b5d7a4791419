// The histogram screen and the LUT-building modes that run on it.
#pragma once

#include "state/app_state.h"

namespace bandscope {

// The mode is chosen by state.selection: 5 histogram, 17 linear stretch, 18
// equalization, 19 manual stretch, -1 the mask-range mode of radiometric masking.
void HistogramOperation(AppState& state);

}  // namespace bandscope
