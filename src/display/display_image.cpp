#include "display/display_image.h"

#include <span>

#include "screen/graphics_services.h"
#include "screen/image_store.h"
#include "screen/key_input.h"
#include "screen/text_services.h"

namespace bandscope {
namespace {

constexpr int kPixelsPerByte = 8;
// The colour bar: bytes 73 and 74 of a row (pixels 584..599), grey level 0 on row 288.
constexpr int kLutBarColumn = 73;
constexpr int kLutBarBottomRow = 288;
// Slots 0..15 and the border colour.
constexpr std::size_t kLoadedPaletteBytes = 17;

}  // namespace

void DisplayImage(AppState& state) {
  const DisplayArea& area = state.displayArea;
  const int n = area.lastPixel - area.firstPixel + 1;
  const int width = state.imageSize.lineLength;
  const std::span<const std::uint8_t> pixels(state.lineBuffer);

  SetDisplayPage(kImagePage);
  SetPalette(std::span<const std::uint8_t>(state.palette).first(kLoadedPaletteBytes));
  BeginColourWrite();
  for (int line = area.firstLine; line <= area.lastLine; ++line) {
    FetchImageRow(state.lineBuffer, line - 1, width, area.firstPixel - 1, n);
    if (state.pixelExactDisplay) {
      // Every pixel keeps the column it has in the full image.
      DrawPixelRowAt(area.originLeft + area.firstPixel - 1, state.rowOffsets[line + area.originTop],
                     state.lut, n, pixels);
    } else {
      // Whole groups of 8 only: a last partial group is not drawn.
      DrawPixelRow(area.areaLeft / kPixelsPerByte, state.rowOffsets[line + area.areaTop], state.lut,
                   n / kPixelsPerByte, pixels);
    }
  }
  DrawLutBar(kImagePage, kLutBarColumn, state.rowOffsets[kLutBarBottomRow], state.lut);
  EndColourWrite();
  ReadMenuKey(0);
}

}  // namespace bandscope
