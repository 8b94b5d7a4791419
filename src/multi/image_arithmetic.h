#pragma once

#include "multi/second_image.h"
#include "state/app_state.h"

namespace bandscope {

inline constexpr int kArithmeticCancelled = 7;

// The box below the multi-image menu offering "Addition.", "Average." and
// "Subtraction."; returns 1, 2 or 3, or kArithmeticCancelled for Esc (the box then
// removed and the standard palette back). The box palette stays loaded otherwise.
int ArithmeticMenu();

// Combines the second image into the current image inside the accepted rectangle
// (screen corners) with the operation (1 add, 2 average, 3 subtract); the rectangle
// becomes the displayed part. A second file that ends early leaves the later lines
// as they were.
void CombineImages(AppState& state, const SecondImage& image, const AreaRect& rect, int operation);

// The "Image  arithmetic." item: the operation, the rectangle, the combination.
MultiOutcome ImageArithmetic(AppState& state, const SecondImage& image);

}  // namespace bandscope
