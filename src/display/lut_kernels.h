// Kernels that build and combine LUTs for the contrast modes. Bins are 1-based
// (bin b holds grey level b - 1); the tables are indexed by grey level.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "display/histogram_kernels.h"
#include "state/app_state.h"

namespace bandscope {

// A LUT entry of the manual stretch that no range has painted.
inline constexpr std::uint8_t kUnpainted = 16;

using LutSteps = std::array<std::int16_t, kLutSize>;

// Fills steps with every grey level g in 1..255 whose entry differs from that of g - 1,
// in increasing order; returns how many there are.
int FindLutSteps(const Lut& lut, LutSteps& steps);

// Spreads the grey levels strictly between the lines at bins lowBin < highBin evenly
// over slots 1..14. Without overlay the levels up to the left line's become slot 0 and
// those from the right line's on slot 15; with overlay they keep their slots.
void BuildLinearStretchLut(bool overlay, int lowBin, int highBin, Lut& lut);

// Gives each of the 16 slots about the same number of pixels of the area. With
// maskActive the masked grey level is slot 15 and the other pixels share slots 0..14.
void BuildEqualizationLut(bool maskActive, Lut& lut, const HistogramCounts& counts,
                          const DisplayArea& area);

// table[lowBin - 1 .. highBin - 1] := low byte of value.
void FillLutRange(int lowBin, int highBin, int value, std::span<std::uint8_t, kLutSize> table);

// Without overlay lut := manual; with overlay only the painted entries of manual are
// copied.
void MergeLut(bool overlay, Lut& lut, const Lut& manual);

}  // namespace bandscope
