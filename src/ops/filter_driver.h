// The row-window driver of the filters: it slides a window of unfiltered lines down
// the displayed part, hands the window to a row filter and writes back and draws each
// filtered line. Each line is read from the ImageStore once, before any line it helps
// to compute is written back, and every finished line is shown at once.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "state/app_state.h"

namespace bandscope {

inline constexpr int kMaxFilterSpan = 3;

// One line of the displayed part as 16-bit entries: entry i is its pixel i (0-based).
using FilterLine = std::array<std::int16_t, kMaxLineLength>;

struct LineFilter {
  // How many consecutive unfiltered lines each filtered line is computed from, at most
  // kMaxFilterSpan.
  int span;
  // Which of them the filtered line replaces: 0 for the top one.
  int resultLine;
  // Fills out[0..pixels-1] from window[0..span-1], the unfiltered lines top to bottom.
  void (*filterRow)(int pixels, std::span<const FilterLine* const> window, FilterLine& out);
};

// Runs the filter over the displayed part on a cleared graphics screen, draws the LUT
// bar and waits for a key; lines of the part that no filtered line replaces keep their
// values and are not drawn. A part of fewer than span lines or pixels is refused with a
// beep and false, leaving image and screen alone.
bool RunLineFilter(AppState& state, const LineFilter& filter);

}  // namespace bandscope
