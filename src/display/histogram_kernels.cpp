#include "display/histogram_kernels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace bandscope {

namespace {

// From this many bytes on the count is spread over several tables: an image has long
// runs of equal neighbours, whose increments would otherwise each wait for the one
// before. Below it, clearing and merging the tables costs more than those stalls.
constexpr std::size_t kSpreadFrom = 4096;
#if defined(__wasm__)
// The browsers make each increment a load, an add and a store of their own, so a count
// waits longer for the one before: eight tables put eight bytes between the counts of
// one table (an eighth less time on the sample image; four tables suffice natively).
constexpr std::size_t kSpreadTables = 8;
#else
constexpr std::size_t kSpreadTables = 4;
#endif

// Adds the bytes of in[0..n) to the tables, four grey levels per load and two loads
// per step, byte j of a step's eight to table j mod the number of tables.
template <std::size_t kTables>
void CountInto(const std::array<HistogramCounts*, kTables>& tables, const std::uint8_t* in,
               std::size_t n) {
  constexpr std::size_t kWord = 4;
  std::size_t i = 0;
  for (; i + 2 * kWord <= n; i += 2 * kWord) {
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    std::memcpy(&first, in + i, kWord);
    std::memcpy(&second, in + i + kWord, kWord);
    for (std::size_t k = 0; k < kWord; ++k) {
      ++(*tables[k % kTables])[(first >> (8 * k)) & 0xFF];
      ++(*tables[(kWord + k) % kTables])[(second >> (8 * k)) & 0xFF];
    }
  }
  for (; i < n; ++i) ++(*tables[0])[in[i]];
}

}  // namespace

void AccumulateHistogram(HistogramCounts& counts, std::span<const std::uint8_t> row) {
  if (row.size() < kSpreadFrom) {
    CountInto<1>({&counts}, row.data(), row.size());
    return;
  }
  std::array<HistogramCounts, kSpreadTables> tables{};
  std::array<HistogramCounts*, kSpreadTables> spread{};
  for (std::size_t t = 0; t < kSpreadTables; ++t) spread[t] = &tables[t];
  CountInto(spread, row.data(), row.size());
  for (const HistogramCounts& table : tables) {
    for (int g = 0; g < kBinCount; ++g) counts[g] += table[g];
  }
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
      const float r = static_cast<float>(counts[b]) - static_cast<float>(p * total) / 100.0F + 0.5F;
      carry += static_cast<std::int32_t>(std::trunc(r)) - (r <= 0.0F ? 1 : 0);
    }
  }
}

}  // namespace bandscope
