#include "ops/filter_kernels.h"

namespace bandscope {

namespace {

constexpr std::int16_t kBlockSize = 9;
constexpr std::int16_t kRoundUpRemainder = 5;
constexpr std::int16_t kLowByte = 0xFF;

std::int16_t Difference(std::int16_t p, std::int16_t q) {
  return static_cast<std::int16_t>(p > q ? p - q : q - p);
}

}  // namespace

void SmoothRow(int count, std::span<const std::int16_t> row1, std::span<const std::int16_t> row2,
               std::span<const std::int16_t> row3, std::span<std::int16_t> out) {
  if (count <= 0) return;
  const auto columnSum = [&](int i) {
    return static_cast<std::int16_t>(row1[i] + row2[i] + row3[i]);
  };
  // The three column sums of the block; moving right replaces the oldest.
  std::int16_t left = columnSum(0);
  std::int16_t middle = columnSum(1);
  for (int j = 1; j <= count; ++j) {
    const std::int16_t right = columnSum(j + 1);
    const auto sum = static_cast<std::int16_t>(left + middle + right);
    const auto quotient = static_cast<std::int16_t>(sum / kBlockSize);
    const auto remainder = static_cast<std::int16_t>(sum % kBlockSize);
    out[j] = static_cast<std::int16_t>(quotient + (remainder >= kRoundUpRemainder ? 1 : 0));
    left = middle;
    middle = right;
  }
}

void RobertsRow(int count, std::span<const std::int16_t> a, std::span<const std::int16_t> b,
                std::span<std::int16_t> out) {
  for (int i = 0; i < count; ++i) {
    out[i] = static_cast<std::int16_t>((Difference(a[i], b[i + 1]) + Difference(b[i], a[i + 1])) &
                                       kLowByte);
  }
}

}  // namespace bandscope
