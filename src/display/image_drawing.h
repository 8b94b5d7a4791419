// The displayed part drawn on graphics page 1 through the LUT, one line at a time, with
// the LUT colour bar: the pieces "Display image." and the filters both draw with, so
// the picture a filter leaves is the one "Display image." would draw. Inline over the
// screen services and the state only, so that ops/, which does not link this library,
// draws with them too.
#pragma once

#include "screen/graphics_services.h"
#include "screen/text_services.h"
#include "state/app_state.h"

namespace bandscope {

namespace image_drawing {
inline constexpr int kPixelsPerByte = 8;
// The colour bar: bytes 73 and 74 of a row (pixels 584..599), grey level 0 on row 288.
inline constexpr int kLutBarColumn = 73;
inline constexpr int kLutBarBottomRow = 288;
}  // namespace image_drawing

// Shows page 1 with the palette's slots and border and begins colour writes: called
// before the first DrawDisplayedLine, which draws through the slots it returns.
inline LutSlots BeginImageDrawing(const AppState& state) {
  SetDisplayPage(kImagePage);
  SetPalette(state.palette);
  BeginColourWrite();
  return SlotsOfLut(state.lut);
}

// Draws image line `line` of the displayed part, whose pixels state.lineBuffer holds,
// on the display's current path, through the slots of state.lut.
inline void DrawDisplayedLine(const AppState& state, const LutSlots& slots, int line) {
  const DisplayArea& area = state.displayArea;
  const int pixels = area.lastPixel - area.firstPixel + 1;
  if (state.pixelExactDisplay) {
    // Every pixel keeps the column it has in the full image.
    DrawPixelRowAt(area.originLeft + area.firstPixel - 1, state.rowOffsets[line + area.originTop],
                   slots, pixels, state.lineBuffer);
  } else {
    // Whole groups of 8 only: a last partial group is not drawn.
    DrawPixelRow(area.areaLeft / image_drawing::kPixelsPerByte,
                 state.rowOffsets[line + area.areaTop], slots,
                 pixels / image_drawing::kPixelsPerByte, state.lineBuffer);
  }
}

// Draws the LUT colour bar and ends colour writes: called after the last line.
inline void EndImageDrawing(const AppState& state) {
  DrawLutBar(kImagePage, image_drawing::kLutBarColumn,
             state.rowOffsets[image_drawing::kLutBarBottomRow], state.lut);
  EndColourWrite();
}

}  // namespace bandscope
