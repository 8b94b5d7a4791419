#include "raster/byte_scaling.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace bandscope {
namespace {

constexpr double kMaxGrey = 255.0;

// grey may be infinite (a value far outside the range); NaN, from a range that is not
// finite, must still not reach the cast.
std::uint8_t ClampedGrey(double grey) {
  if (std::isnan(grey)) return 0;
  return static_cast<std::uint8_t>(std::clamp(std::round(grey), 0.0, kMaxGrey));
}

// The 0-based rank of the smallest value whose cumulative count reaches fraction.
std::size_t RankOfFraction(std::size_t count, double fraction) {
  const auto needed = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(count)));
  return std::clamp<std::size_t>(needed, 1, count) - 1;
}

}  // namespace

std::optional<ValueRange> CumulativeCountRange(std::span<const double> values, double lowFraction,
                                               double highFraction) {
  std::vector<double> valid;
  valid.reserve(values.size());
  std::copy_if(values.begin(), values.end(), std::back_inserter(valid),
               [](double v) { return std::isfinite(v); });
  if (valid.empty()) return std::nullopt;
  const auto nth = [&](std::size_t rank) {
    std::nth_element(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(rank), valid.end());
    return valid[rank];
  };
  const double low = nth(RankOfFraction(valid.size(), lowFraction));
  const double high = nth(RankOfFraction(valid.size(), highFraction));
  return ValueRange{low, high};
}

void StretchToBytes(std::span<const double> values, ValueRange range, std::span<std::uint8_t> out) {
  const std::size_t count = std::min(values.size(), out.size());
  if (range.high == range.low) {
    for (std::size_t i = 0; i < count; ++i) {
      out[i] = !std::isfinite(values[i]) || values[i] <= range.low ? 0 : 255;
    }
    return;
  }
  // A range so wide that (v - low) * 255 would overflow is worked at 1/512 scale: exact
  // for a power of two, and its width (at most twice the largest double) times 255 fits.
  const double scale = std::isfinite((range.high - range.low) * kMaxGrey) ? 1.0 : 0x1p-9;
  const double low = range.low * scale;
  const double span = range.high * scale - low;
  // Multiplied before dividing, so that a value halfway between rounds up exactly.
  for (std::size_t i = 0; i < count; ++i) {
    const double v = values[i];
    out[i] = std::isfinite(v) ? ClampedGrey((v * scale - low) * kMaxGrey / span) : 0;
  }
}

void RoundToBytes(std::span<const double> values, std::span<std::uint8_t> out) {
  const std::size_t count = std::min(values.size(), out.size());
  for (std::size_t i = 0; i < count; ++i) {
    out[i] = std::isfinite(values[i]) ? ClampedGrey(values[i]) : 0;
  }
}

}  // namespace bandscope
