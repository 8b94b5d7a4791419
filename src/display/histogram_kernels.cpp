#include "display/histogram_kernels.h"

#include <algorithm>
#include <cmath>

namespace bandscope {

void AccumulateHistogram(HistogramCounts& counts, std::span<const std::uint8_t> row) {
  for (const std::uint8_t v : row) ++counts[v];
}

void ScaleHistogram(const HistogramCounts& counts, BarHeights& heights, bool maskActive) {
  const int scaled = maskActive ? kBinCount - 1 : kBinCount;
  const auto first = counts.begin();
  const std::uint32_t max = static_cast<std::uint32_t>(*std::max_element(first, first + scaled));
  heights.fill(0);
  if (max == 0) return;
  // Below 65536 the count times 256 still fits 32 bits; above, divide by max / 256.
  constexpr std::uint32_t kWideCount = 65536;
  const bool wide = max >= kWideCount;
  const std::uint32_t divisor = wide ? max / 256 : max;
  for (int b = 0; b < scaled; ++b) {
    const std::uint32_t count = static_cast<std::uint32_t>(counts[b]);
    const std::uint32_t numerator = wide ? count : count * 256;
    const std::uint32_t q = numerator / divisor;
    const std::uint32_t r = numerator % divisor;
    heights[b] = static_cast<std::int16_t>(r >= divisor / 2 ? q + 1 : q);
  }
}

void ComputeBinPercents(const HistogramCounts& counts, int lines, int pixels,
                        BinPercents& percents) {
  const std::int32_t total = lines * pixels;
  percents.fill(0);
  if (lines <= 0 || pixels <= 0) return;
  constexpr std::int32_t kSmallArea = 100;
  std::int32_t carry = 0;
  for (int b = 0; b < kBinCount; ++b) {
    const std::int32_t p = (counts[b] + carry) * 100 / total;
    percents[b] = static_cast<std::int16_t>(p);
    if (total >= kSmallArea) {
      carry += counts[b] - p * total / 100;
    } else {
      // Small areas round the uncovered part in single precision instead.
      const float r = static_cast<float>(counts[b]) -
                      static_cast<float>(p * total) / 100.0F + 0.5F;
      carry += static_cast<std::int32_t>(std::trunc(r)) - (r <= 0.0F ? 1 : 0);
    }
  }
}

}  // namespace bandscope
