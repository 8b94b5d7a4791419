#include "multi/multi_row_kernels.h"

#include <algorithm>

namespace bandscope {

void MaskRow(int count, int threshold, std::span<std::uint8_t> a,
             std::span<const std::uint8_t> m) {
  const auto t = static_cast<std::uint8_t>(threshold & 0xFF);
  for (int i = 0; i < count; ++i) {
    // All ones where the mask lies above the range, so the OR gives 255.
    const auto above = static_cast<std::uint8_t>(0u - static_cast<unsigned>(m[i] > t));
    a[i] = static_cast<std::uint8_t>(a[i] | above);
  }
}

void RatioRow(int count, RatioParams params, std::span<std::uint8_t> a,
              std::span<const std::uint8_t> b) {
  const auto k = static_cast<std::uint32_t>(params.k) & 0xFFFFu;
  const auto offset = static_cast<std::uint32_t>(params.offset) & 0xFFFFu;
  for (int i = 0; i < count; ++i) {
    const std::uint32_t numerator = a[i];
    const std::uint32_t denominator = b[i];
    // Divide by 1 where the denominator is 0 and pick the zero-denominator value after.
    const std::uint32_t divisor = denominator | static_cast<std::uint32_t>(denominator == 0);
    const auto stretched = static_cast<std::uint8_t>(numerator * k / divisor + offset);
    const auto unbounded = static_cast<std::uint8_t>(numerator != 0 ? 255 : 0);
    a[i] = denominator != 0 ? stretched : unbounded;
  }
}

namespace {

template <typename Op>
void CombineWith(int offset, int count, std::span<const std::uint8_t> a,
                 std::span<std::uint8_t> b, Op op) {
  std::span<std::uint8_t> out = b.subspan(static_cast<std::size_t>(offset));
  for (int i = 0; i < count; ++i) {
    out[i] = static_cast<std::uint8_t>(op(int{a[i]}, int{out[i]}));
  }
}

}  // namespace

void CombineRows(int op, int offset, int count, std::span<const std::uint8_t> a,
                 std::span<std::uint8_t> b) {
  switch (op) {
    case kArithmeticAverage:
      CombineWith(offset, count, a, b, [](int p, int q) { return (p + q + 1) / 2; });
      break;
    case kArithmeticSubtraction:
      CombineWith(offset, count, a, b, [](int p, int q) { return std::max(p - q, 0); });
      break;
    default:
      CombineWith(offset, count, a, b, [](int p, int q) { return std::min(p + q, 255); });
      break;
  }
}

}  // namespace bandscope
