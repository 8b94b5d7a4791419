// The zoomed picture on graphics page 0 and its read-out: a cross cursor that steps
// one image pixel at a time over the enlarged rectangle.
#pragma once

#include "state/app_state.h"

namespace bandscope {

// Where and how large the marked rectangle is shown.
struct ZoomView {
  int x1 = 0;  // the rectangle's top-left corner on the picture
  int y1 = 0;
  int width = 0;
  int height = 0;
  int factorX = 1;  // 1, 2, 4 or 8
  int factorY = 1;
  int leftCol = 0;  // byte column and screen row of the zoomed picture's top-left
  int topRow = 0;
};

// Clears page 0 and draws the rectangle enlarged, shown with palette.
void DrawZoomedPicture(const AppState& state, const ZoomView& view);

// Reads grey levels and slots under the cross until Esc; page 0 stays displayed.
void ZoomReadout(const AppState& state, const ZoomView& view);

}  // namespace bandscope
