// The modes of HistogramOperation. Each is entered with the histogram counted; all but
// equalization find the chart drawn on page 0 with the cursor and lines at bins 1 and
// 256 and stretchLeftBin = 1.
#pragma once

#include "display/histogram_cache.h"
#include "display/histogram_screen.h"
#include "state/app_state.h"

namespace bandscope {

// Selection 5: the bin cursor and the statistics line, until Esc.
void RunHistogramDisplay(AppState& state, HistogramScreen& screen);
// Selection 17: two boundary lines, previews with Space, the LUT rebuilt on Enter.
void RunLinearStretch(AppState& state, HistogramScreen& screen);
// Selection 18: the equalized LUT at once, shown on the image.
void RunEqualization(AppState& state);
// Selection -1: one line picks the mask range; state.selection returns the ending key
// (13 Enter or 27 Esc) and stretchLeftBin the highest masked grey level plus one.
void RunMaskRange(AppState& state, HistogramScreen& screen);
// Selection 19: grey-level ranges painted with chosen slots, previewed and saved.
void RunManualStretch(AppState& state);

}  // namespace bandscope
