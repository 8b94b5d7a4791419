// The bar of the 16 palette slots beside the image area (where the LUT bar of the
// image display stands) and the marker on one slot, shared by the manual stretch and
// the palette editor. Slot s fills rows 273 - 16 s .. 288 - 16 s.
#pragma once

#include <cstdint>
#include <span>

#include "state/app_state.h"

namespace bandscope {

inline constexpr int kSlotCount = 16;
// Entry k is k div 16: the legend shows every slot 16 rows high.
inline constexpr Lut kGreyRampTable = InitialLut();

// The slot whose legend block covers pixel column x, screen row y (from 1), or -1.
int SlotAt(int x, int y);

// What the palette editor shows at a wait: the current slot and its colour value.
struct PaletteSlots {
  int slot = 1;
  int colour = 1;
  const Palette* palette = nullptr;  // the colours as edited so far
};

// What the manual stretch shows at a wait: the cursor's bin, the step (1-based) its
// Caps Lock jumps start from and the grey levels they jump between, the current slot.
struct ManualStretchCursor {
  int cursorBin = 1;
  int stepIndex = 1;
  std::span<const std::int16_t> steps;
  int slot = 0;
};

// The legend on page 1 or (any other value) page 0; called in colour-write state.
void DrawSlotLegend(int page);
// The two 16-pixel marker lines beside slot s, in colour (0 erases).
void DrawSlotMarker(int page, int slot, int colour);

}  // namespace bandscope
