/*
 * Brings the histogram up to date, then hands control to the mode named by state.selection.
 * Equalization leaves before any chart is drawn; the other modes start from a fresh chart.
 */
#include "display/histogram_operation.h"

#include "display/histogram_modes.h"

namespace bandscope {

void HistogramOperation(AppState& state) {
  RefreshHistogram(state);
  if (state.selection == selection::kEqualization) {
    RunEqualization(state);
    return;
  }
  const bool known =
      state.selection == selection::kHistogram || state.selection == selection::kLinearStretch ||
      state.selection == selection::kManualStretch || state.selection == selection::kMaskRange;
  // Returning before the mode switch leaves the display untouched for other selections.
  if (!known) return;

  SetVideoModeKeep(kGraphicsMode);
  DrawHistogramBase(state);
  HistogramScreen screen(state.histogramCache.binPercents);
  // Matches the new HistogramScreen, whose cursor and left line start at bin 1's column.
  state.stretchLeftBin = 1;
  switch (state.selection) {
    case selection::kHistogram: RunHistogramDisplay(state, screen); break;
    case selection::kLinearStretch: RunLinearStretch(state, screen); break;
    case selection::kMaskRange: RunMaskRange(state, screen); break;
    default: RunManualStretch(state); break;
  }
}

}  // namespace bandscope
