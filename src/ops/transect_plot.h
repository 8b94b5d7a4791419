// The profile graph of the transects on graphics page 0: axes, labels and one profile
// per transect, each in the next colour.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

#include "ops/cursor_marker.h"

namespace bandscope {

inline constexpr int kMaxTransectPoints = 640;
using Profile = std::array<std::int16_t, kMaxTransectPoints>;

// The points of a transect and the grey levels read under them: what its plot shows at
// its wait, for the table of the values.
struct TransectPoints {
  int transect = 0;  // the profile's number in the graph's series, from 1
  int count = 0;
  Profile grey{};
  // The image pixel of each point, column and line from 0.
  std::array<std::int16_t, kMaxTransectPoints> column{};
  std::array<std::int16_t, kMaxTransectPoints> line{};
};

// The nearest integer, halves rounded up.
inline int NearestPixel(float value) {
  return static_cast<int>(std::floor(value + 0.5F));
}

// A line of pixels on page 0 from (x0, y0) up to but without (x1, y1); then
// (x0, y0) := (x1, y1). Nothing happens when the two points coincide.
void DrawPlotSegment(int& x0, int& y0, int x1, int y1, const RowOffsets& rowOffsets, int colour);

// Shows page 0 with the graph palette and draws the grey levels of points over the graph
// in the colour of transectCount (wrapped to 1 after 7), then waits for a key. Returns
// true (done) for Esc; any other key displays page 1 again.
bool PlotProfile(const RowOffsets& rowOffsets, const TransectPoints& points, int& transectCount);

}  // namespace bandscope
