#pragma once

#include "multi/multi_row_kernels.h"
#include "multi/second_image.h"
#include "screen/screen_view.h"
#include "state/app_state.h"

namespace bandscope {

// The rectangle first offered on the ratio scattergram.
inline constexpr AreaRect kRatioStartRect = {291, 131, 370, 200};

// The ratio, numerator / denominator, that point (x, y) of the ratio scattergram
// stands for.
float RatioAt(int x, int y);

// The stretch that maps the ratio at the rectangle's top-left corner to 255 and the
// one at its bottom-right corner to 0, the corners read on the ratio scattergram
// (denominator across, numerator up). The rectangle is one SelectArea accepts.
RatioParams ComputeRatioParams(const AreaRect& rect);

// Two band ratioing: the current image is the numerator, the second image the
// denominator. The user marks the range of ratios on their scattergram; the stretched
// ratio image becomes the current image. No rectangle: the fresh menu.
MultiOutcome RatioImages(AppState& state, const SecondImage& image);

}  // namespace bandscope
