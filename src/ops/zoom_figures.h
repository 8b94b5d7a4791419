// The two boxes of area selection for zoom: the largest horizontal and vertical zoom
// factors the marked rectangle allows, kept up to date while the corners move.
#pragma once

#include "ops/confirm_selection.h"

namespace bandscope {

// Byte groups and rows a zoomed picture may occupy.
inline constexpr int kZoomWidthBytes = 76;
inline constexpr int kZoomHeightRows = 300;

class ZoomFigures {
 public:
  // Draws the boxes on page 1 and both figures for the corners.
  explicit ZoomFigures(const SelectionCorners& corners);
  // Rewrites the figure whose span changed (one corner moves along one axis per key).
  void Update(const SelectionCorners& corners);

 private:
  int lastWidth_ = 0;
  int lastHeight_ = 0;
};

}  // namespace bandscope
