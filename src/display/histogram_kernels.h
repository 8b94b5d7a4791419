// Counting and scaling kernels of the histogram screen: plain functions over the
// 256 bins, touching no screen. Bin b (1-based in the screens) is index b - 1 here.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "state/app_state.h"

namespace bandscope {

inline constexpr int kBinCount = 256;
// The masked grey level when masking is active.
inline constexpr int kMaskedGrey = 255;

using HistogramCounts = std::array<std::int32_t, kBinCount>;
using BarHeights = std::array<std::int16_t, kBinCount>;

// counts[v] += 1 for every byte v of row.
void AccumulateHistogram(HistogramCounts& counts, std::span<const std::uint8_t> row);

// Bar heights 0..257 scaled so that the largest count is 256 pixels high (rounded).
// With maskActive the masked grey level neither sets the scale nor gets a bar.
void ScaleHistogram(const HistogramCounts& counts, BarHeights& heights, bool maskActive);

// Integer percentages of lines x pixels per bin; the part of a bin's count that its
// percentage does not cover is carried into the next bin, so that running sums follow
// the cumulative percentage. Masked pixels count too. An empty area gives all zeros.
void ComputeBinPercents(const HistogramCounts& counts, int lines, int pixels,
                        BinPercents& percents);

}  // namespace bandscope
