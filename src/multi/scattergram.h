// The scattergram: for every pixel position of a range, the point (u, v) of the grey
// levels of the two images is set in a 256 x 256 square, u across from column 192, v
// up from screen row 287.
#pragma once

#include "multi/second_image.h"
#include "screen/screen_view.h"
#include "state/app_state.h"

namespace bandscope {

enum class ScattergramForm {
  kRectangle,  // page 0, the picture on page 1 kept
  kRatio,      // page 1, both pages cleared first
};

// What a scattergram of a rectangle shows at its wait, for the table of its values:
// the pairs of grey levels of those lines and pixels, the second image's from reader.
struct ScattergramPoints {
  const SecondImageReader* reader = nullptr;
  bool currentAsY = false;
  IndexRange lines;
  IndexRange pixels;
};

// Draws the frame, the scale and the points of image lines `lines` and pixels
// `pixels`, pairing each current-image pixel with the second image's pixel of the
// same line and column, as `reader` read them. With currentAsY the current image is
// the vertical value. Drawing stops where the second file ends.
void DrawScattergram(AppState& state, const SecondImageReader& reader, bool currentAsY,
                     IndexRange lines, IndexRange pixels, ScattergramForm form);

// The "Scattergram." item: marks rectangles on the displayed current image and shows
// the scattergram of each until Esc; then the fresh menu.
MultiOutcome RunScattergram(AppState& state, const SecondImage& image);

}  // namespace bandscope
