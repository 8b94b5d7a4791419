#include "display/histogram_kernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace bandscope {

// Eight grey levels per load. Separate count tables merged at the end were measured
// slower here: on a 512-pixel row, clearing and merging them costs more than the
// store-to-load stalls of equal neighbours that they avoid.
void AccumulateHistogram(HistogramCounts& counts, std::span<const std::uint8_t> row) {
  constexpr std::size_t kWord = 8;
  const std::uint8_t* in = row.data();
  const std::size_t n = row.size();
  std::size_t i = 0;
  for (; i + kWord <= n; i += kWord) {
    std::uint64_t grey = 0;
    std::memcpy(&grey, in + i, kWord);
    for (std::size_t k = 0; k < kWord; ++k) ++counts[(grey >> (8 * k)) & 0xFF];
  }
  for (; i < n; ++i) ++counts[in[i]];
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
