#include "display/histogram_operation.h"

#include "display/histogram_modes.h"

namespace bandscope {

void HistogramOperation(AppState& state) {
  // The percentages and statistics belong to state.histogram and outlive the visit.
  static HistogramCache cache;
  RefreshHistogram(state, cache);
  if (state.selection == selection::kEqualization) {
    RunEqualization(state);
    return;
  }
  const bool known = state.selection == selection::kHistogram ||
                     state.selection == selection::kLinearStretch ||
                     state.selection == selection::kManualStretch ||
                     state.selection == selection::kMaskRange;
  if (!known) return;

  SetVideoModeKeep(kGraphicsMode);
  DrawHistogramBase(state);
  HistogramScreen screen(cache.binPercents);
  state.stretchLeftBin = 1;
  switch (state.selection) {
    case selection::kHistogram:
      RunHistogramDisplay(state, screen, cache);
      break;
    case selection::kLinearStretch:
      RunLinearStretch(state, screen);
      break;
    case selection::kMaskRange:
      RunMaskRange(state, screen);
      break;
    default:
      RunManualStretch(state);
      break;
  }
}

}  // namespace bandscope
