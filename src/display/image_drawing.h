// The displayed part drawn on graphics page 1 through the LUT, one line at a time, with
// the LUT colour bar: the pieces "Display image." and the filters (ops/, which links
// this layer) both draw with, so the picture a filter leaves is the one "Display
// image." would draw.
#pragma once

#include "screen/graphics_services.h"
#include "screen/text_services.h"
#include "state/app_state.h"

namespace bandscope {

// Shows page 1 with the palette's slots and border and begins colour writes: called
// before the first DrawDisplayedLine, which draws through the slots it returns.
LutSlots BeginImageDrawing(const AppState& state);

// Draws image line `line` of the displayed part, whose pixels state.lineBuffer holds,
// on the display's current path, through the slots of state.lut.
void DrawDisplayedLine(const AppState& state, const LutSlots& slots, int line);

// Draws the LUT colour bar and ends colour writes: called after the last line.
void EndImageDrawing(const AppState& state);

}  // namespace bandscope
