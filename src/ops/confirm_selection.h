// The check and preview of a marked line or rectangle: the rectangle's outline or the
// transect's line over the picture, and the keys that accept, drop or quit it.
#pragma once

#include "state/app_state.h"

namespace bandscope {

inline constexpr int kKindLine = 1;
inline constexpr int kKindRectangle = 2;

// Screen corners: pixel columns and 1-based screen rows.
struct SelectionCorners {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
};

struct Confirmation {
  bool accepted = false;
  bool quit = false;
};

// A rectangle of at least 7 x 7 pixels with corner 2 below and right of corner 1: the
// only one the confirmation outlines.
bool RectangleLargeEnough(const SelectionCorners& corners);

// Rectangle: refuses one smaller than 7 x 7 (or with corner 2 not below and right of
// corner 1) with a beep; otherwise outlines it until Space (neither flag), Enter
// (accepted) or Esc (quit). Line: the transect over the n steps (see transect.h).
// Whatever it draws on page 1 is removed before it returns.
Confirmation ConfirmSelection(AppState& state, const SelectionCorners& corners, int kind, int n,
                              int& transectCount);

}  // namespace bandscope
