// Smoothing replaces the middle of every 3 unfiltered lines, gradients the top of
// every 2; the driver slides the window, writes back and draws, and each filter then
// shrinks the displayed part to the lines and pixels it has a result for.
#include "ops/filters.h"

#include "ops/filter_driver.h"
#include "ops/filter_kernels.h"

namespace bandscope {
namespace {

// The rounded 3 x 3 mean; the first and last pixels, which have no full block, become 0.
void SmoothFilterRow(int pixels, std::span<const FilterLine* const> window, FilterLine& out) {
  SmoothRow(pixels - 2, *window[0], *window[1], *window[2], out);
  out[0] = 0;
  out[pixels - 1] = 0;
}

// The Roberts cross; the last pixel, which has no 2 x 2 block, becomes 0.
void GradientFilterRow(int pixels, std::span<const FilterLine* const> window, FilterLine& out) {
  RobertsRow(pixels - 1, *window[0], *window[1], out);
  out[pixels - 1] = 0;
}

constexpr LineFilter kSmoothing{3, 1, SmoothFilterRow};
constexpr LineFilter kGradients{2, 0, GradientFilterRow};

}  // namespace

void SmoothImage(AppState& state) {
  if (!RunLineFilter(state, kSmoothing)) return;
  DisplayArea& area = state.displayArea;
  ++area.firstLine;
  --area.lastLine;
  ++area.firstPixel;
  --area.lastPixel;
  ++area.areaLeft;
  ++area.areaTop;
  AreaRect& rect = state.areaRect;
  ++rect.x1;
  ++rect.y1;
  --rect.x2;
  --rect.y2;
  state.pixelExactDisplay = true;
}

void GradientImage(AppState& state) {
  if (!RunLineFilter(state, kGradients)) return;
  --state.displayArea.lastLine;
  --state.displayArea.lastPixel;
  state.pixelExactDisplay = true;
}

}  // namespace bandscope
