// One-bin steps of the cursor and the boundary lines of the histogram screen. Each
// step moves by 2 pixel columns, redraws one bar, keeps its region's percentage and
// writes its two read-outs; a step past its limit beeps and changes nothing.
#pragma once

#include "display/histogram_screen.h"
#include "state/app_state.h"

namespace bandscope {

// The histogram display's cursor over bins 1..256, at stretchLeftBin.
void MoveCursorRight(AppState& state, HistogramScreen& screen);
void MoveCursorLeft(AppState& state, HistogramScreen& screen);
// The grey level and count under the cursor.
void WriteCursorReadout(const AppState& state, HistogramScreen& screen);

// The linear stretch's lines: the left one over 1 .. rightBin - 1, the right one over
// stretchLeftBin + 1 .. 256.
void MoveLeftLineRight(AppState& state, HistogramScreen& screen);
void MoveLeftLineLeft(AppState& state, HistogramScreen& screen);
void MoveRightLineLeft(AppState& state, HistogramScreen& screen);
void MoveRightLineRight(AppState& state, HistogramScreen& screen);

// The mask-range line over bins 1..256, at stretchLeftBin.
void MoveMaskLineRight(AppState& state, HistogramScreen& screen);
void MoveMaskLineLeft(AppState& state, HistogramScreen& screen);

}  // namespace bandscope
