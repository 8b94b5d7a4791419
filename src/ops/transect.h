// A transect: the line between the two corners drawn over the picture, the grey levels
// under it read from the ImageStore, and their profile added to the graph.
#pragma once

#include <array>
#include <cstdint>

#include "ops/confirm_selection.h"
#include "ops/cursor_marker.h"
#include "ops/transect_plot.h"

namespace bandscope {

using TransectColours = std::array<std::uint8_t, kMaxTransectPoints>;

// Point k (k = 0..n-1) of a transect: corner 1 plus k steps of (dx, dy), accumulated
// and rounded to the nearest pixel; corner 2 itself is not a point.
struct TransectSteps {
  float dx = 0.0F;
  float dy = 0.0F;
};

// Draws the n points on page 1 in colour 14, saving the colours they covered; n >= 1.
TransectSteps DrawTransectLine(const SelectionCorners& corners, const RowOffsets& rowOffsets, int n,
                               TransectColours& saved);

// Gives the n points back their saved colours; unless the key was Space, first reads
// the image pixel shown at each point and its grey level into points.
void ReadTransect(const DisplayArea& area, const SelectionCorners& corners, std::uint8_t keyCode,
                  const RowOffsets& rowOffsets, int n, const TransectColours& saved,
                  TransectSteps steps, TransectPoints& points, const ImageSize& size);

// The line branch of the confirmation. A transect of no steps (coinciding end points)
// is refused with a beep. Enter plots the profile (accepted when the graph is left with
// Esc), Space drops the line, Esc quits.
Confirmation ConfirmTransect(AppState& state, const SelectionCorners& corners, int n,
                             int& transectCount);

}  // namespace bandscope
