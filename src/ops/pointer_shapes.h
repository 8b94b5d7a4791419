// What the marking screens of the image operations show at a wait, for the front-ends
// that turn a pointer into their keys (src/pointer).
#pragma once

#include "ops/confirm_selection.h"
#include "screen/screen_view.h"

namespace bandscope {

// A cursor over a grid of cells: the cursor read-out (a cell a screen pixel) and the
// zoom read-out (a cell an enlarged image pixel). The arrows move it one cell, with
// Caps Lock largeStep cells; a move off the grid is refused.
struct CursorGrid {
  int left = 0;  // pixel column of cell column 0
  int top = 1;   // screen row (from 1) of cell row 0
  int cellWidth = 1;
  int cellHeight = 1;
  int columns = 0;
  int rows = 0;
  int column = 0;  // the cursor's cell, from 0
  int row = 0;
  int largeStep = 1;
  // The image pixel (column and line from 0) that cell (0, 0) shows, for the read-outs
  // of the values and the map position under the cursor.
  int imageColumn = 0;
  int imageLine = 0;
};

// The two corners of area selection: the arrows move the first, with Scroll Lock the
// second, with Caps Lock by kCornerLargeStep; a corner stays inside bounds.
struct MarkedCorners {
  int kind = kKindRectangle;
  SelectionCorners corners;
  ScreenBox bounds;
  // The screen the corners are marked on, where it has numbers of its own (the ratio
  // scattergram's points), for the table of values; nothing on the image itself.
  const ScreenView* within = nullptr;
};

inline constexpr int kCornerLargeStep = 20;

}  // namespace bandscope
