// How raster values of any type become grey levels 0..255: a linear stretch between
// two values, found by default at the 2 % and 98 % cumulative counts. Values that are
// not finite (NaN, which stands for "no data", and the infinities) count nowhere and
// become 0.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace bandscope {

// The values shown as grey levels 0 and 255.
struct ValueRange {
  double low = 0.0;
  double high = 0.0;
};

inline constexpr double kLowCumulativeFraction = 0.02;
inline constexpr double kHighCumulativeFraction = 0.98;

// The smallest value v with count(values <= v) >= fraction of the finite values, for
// both fractions; nullopt when no value is finite.
std::optional<ValueRange> CumulativeCountRange(std::span<const double> values,
                                               double lowFraction = kLowCumulativeFraction,
                                               double highFraction = kHighCumulativeFraction);

// out[i] := round((values[i] - low) * 255 / (high - low)) clamped to 0..255; a value
// that is not finite becomes 0. A range with high == low puts values up to low at 0
// and above it at 255. low and high must be finite.
void StretchToBytes(std::span<const double> values, ValueRange range, std::span<std::uint8_t> out);

// out[i] := values[i] rounded and clamped to 0..255; a value that is not finite becomes 0.
void RoundToBytes(std::span<const double> values, std::span<std::uint8_t> out);

}  // namespace bandscope
