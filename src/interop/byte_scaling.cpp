/*
 * Turns doubles into grey bytes. CumulativeCountRange takes low and high bounds from the ranks of
 * the values that are not NaN, and StretchToBytes maps such a range linearly onto 0 to 255;
 * RoundToBytes needs no range and keeps the values' own scale. Both conversions write 0 for NaN.
 */
#include "interop/byte_scaling.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace bandscope {
namespace {

constexpr double kMaxGrey = 255.0;

std::uint8_t ClampedGrey(double value) {
  // Tested first because clamp would let NaN through, and converting NaN to an integer is
  // undefined.
  if (std::isnan(value)) return 0;
  return static_cast<std::uint8_t>(std::clamp(std::round(value), 0.0, kMaxGrey));
}

// The 0-based rank of the smallest value whose cumulative count reaches fraction.
std::size_t RankOfFraction(std::size_t count, double fraction) {
  // With 10 values and a fraction of 0.25, 2.5 rounds up to 3 and the rank is 2. A fraction of 0
  // is lifted to the first value. The clamp needs count to be at least 1.
  const auto needed = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(count)));
  return std::clamp<std::size_t>(needed, 1, count) - 1;
}

}  // namespace

std::optional<ValueRange> CumulativeCountRange(std::span<const double> values, double lowFraction,
                                               double highFraction) {
  std::vector<double> valid;
  valid.reserve(values.size());
  std::copy_if(values.begin(), values.end(), std::back_inserter(valid),
               [](double v) { return !std::isnan(v); });
  if (valid.empty()) return std::nullopt;
  const auto nth = [&](std::size_t rank) {
    std::nth_element(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(rank), valid.end());
    return valid[rank];
  };
  // nth only reorders valid, so the second search still sees the same values.
  const double low = nth(RankOfFraction(valid.size(), lowFraction));
  const double high = nth(RankOfFraction(valid.size(), highFraction));
  return ValueRange{low, high};
}

void StretchToBytes(std::span<const double> values, ValueRange range, std::span<std::uint8_t> out) {
  const std::size_t count = std::min(values.size(), out.size());
  if (range.high == range.low) {
    for (std::size_t i = 0; i < count; ++i) {
      out[i] = std::isnan(values[i]) || values[i] <= range.low ? 0 : 255;
    }
    return;
  }
  // Multiplied before dividing, so that a value halfway between rounds up exactly.
  const double span = range.high - range.low;
  for (std::size_t i = 0; i < count; ++i) {
    out[i] = ClampedGrey((values[i] - range.low) * kMaxGrey / span);
  }
}

void RoundToBytes(std::span<const double> values, std::span<std::uint8_t> out) {
  const std::size_t count = std::min(values.size(), out.size());
  for (std::size_t i = 0; i < count; ++i) out[i] = ClampedGrey(values[i]);
}

}  // namespace bandscope
