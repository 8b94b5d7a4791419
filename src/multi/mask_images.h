#pragma once

#include "multi/second_image.h"
#include "state/app_state.h"

namespace bandscope {

// Radiometric masking: the current image is the mask. The user picks the range
// 0..t on its histogram; the second image, with 255 wherever the mask lies above t,
// becomes the current image and maskActive is set. Esc on the histogram: the fresh
// menu, the image unchanged.
MultiOutcome MaskImages(AppState& state, const SecondImage& image);

}  // namespace bandscope
