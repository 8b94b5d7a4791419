#include "display/image_drawing.h"

#include "machine/video.h"

namespace bandscope {
namespace {

// The colour bar: bytes 73 and 74 of a row (pixels 584..599), grey level 0 on row 288.
constexpr int kLutBarColumn = 73;
constexpr int kLutBarBottomRow = 288;

}  // namespace

LutSlots BeginImageDrawing(const AppState& state) {
  SetDisplayPage(kImagePage);
  SetPalette(state.palette);
  BeginColourWrite();
  return SlotsOfLut(state.lut);
}

void DrawDisplayedLine(const AppState& state, const LutSlots& slots, int line) {
  const DisplayArea& area = state.displayArea;
  const int pixels = area.lastPixel - area.firstPixel + 1;
  if (state.pixelExactDisplay) {
    // Every pixel keeps the column it has in the full image.
    DrawPixelRowAt(area.originLeft + area.firstPixel - 1, state.rowOffsets[line + area.originTop],
                   slots, pixels, state.lineBuffer);
  } else {
    // Whole groups of 8 only: a last partial group is not drawn.
    DrawPixelRow(area.areaLeft / kPixelsPerByte, state.rowOffsets[line + area.areaTop], slots,
                 pixels / kPixelsPerByte, state.lineBuffer);
  }
}

void EndImageDrawing(const AppState& state) {
  DrawLutBar(kImagePage, kLutBarColumn, state.rowOffsets[kLutBarBottomRow], state.lut);
  EndColourWrite();
}

}  // namespace bandscope
