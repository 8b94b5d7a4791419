/*
 * Draws the palette slots as a column with slot 0 at the bottom, and maps a screen position back
 * to a slot using the same constants.
 */
#include "display/slot_legend.h"

#include "machine/video.h"
#include "screen/graphics_services.h"

namespace bandscope {

namespace {
constexpr int kLegendByteColumn = 73;  // pixel columns 584..599
constexpr int kLegendBottomRow = 288;
constexpr int kRowsPerSlot = 16;
constexpr int kMarkerColumns[] = {582, 601};
constexpr int kLegendLeftColumn = 8 * kLegendByteColumn;
constexpr int kLegendWidth = 16;
}  // namespace

int SlotAt(int x, int y) {
  // Row 288 gives 0 and row 273 gives 15, both slot 0; row 272 gives 16, slot 1. Negative values
  // are rejected before the division, which would round -5 / 16 to slot 0.
  const int rowsUp = kLegendBottomRow - y;
  if (x < kLegendLeftColumn || x >= kLegendLeftColumn + kLegendWidth || rowsUp < 0 ||
      rowsUp >= kRowsPerSlot * kSlotCount) {
    return -1;
  }
  return rowsUp / kRowsPerSlot;
}

void DrawSlotLegend(int page) {
  DrawLutBar(page, kLegendByteColumn, RowOffset(kLegendBottomRow), kGreyRampTable);
}

void DrawSlotMarker(int page, int slot, int colour) {
  const int bottomRow = kLegendBottomRow - kRowsPerSlot * slot;
  const auto c = static_cast<std::int16_t>(colour);
  for (const int x : kMarkerColumns) {
    DrawVerticalBar(page, x, RowOffset(bottomRow), kRowsPerSlot - 1, {c, c});
  }
}

}  // namespace bandscope
