// The printout: the displayed part of the image as dot-matrix shades, in strips at most
// 100 pixels wide with a legend of the 16 shades after the first strip.
#pragma once

#include <array>
#include <cstdint>

#include "state/app_state.h"

namespace bandscope {

inline constexpr int kPrintStripPixels = 100;
inline constexpr int kPrintLegendStart = 999;  // the first pixel that asks for the legend
inline constexpr int kDotColumnsPerPixel = 4;

// Each slot's 4 x 4 dot cell: four bit-image columns, low 4 bits used (bit 3 the top dot).
using ShadeCell = std::array<std::uint8_t, kDotColumnsPerPixel>;
const ShadeCell& ShadePattern(int slot);

// Prints the displayed part as dot-matrix shades; a printer fault ends it early.
void PRI(AppState& state);

// Prints `width` pixels from image pixel firstPixel (1-based) of lines firstLine ..
// lastLine, or the legend when firstPixel is kPrintLegendStart; abort is set when the
// printer reported a fault.
void PrintStrip(int firstLine, int lastLine, int firstPixel, int width, const Lut& lut,
                const ImageSize& imageSize, bool& abort);

}  // namespace bandscope
