// The row kernels of the multi-image operations: plain loops over whole rows of
// unsigned bytes, touching neither the screen nor the image store. count is the
// number of bytes to work on; the spans must hold at least that many (CombineRows:
// b at least offset + count).
#pragma once

#include <cstdint>
#include <span>

namespace bandscope {

// a[i] := 255 where m[i] > the low byte of threshold; otherwise a[i] is kept.
void MaskRow(int count, int threshold, std::span<std::uint8_t> a, std::span<const std::uint8_t> m);

// The linear stretch of the ratio a / b: only the low 16 bits of k and offset count.
struct RatioParams {
  std::int32_t k = 0;
  std::int32_t offset = 0;
};

// Where b[i] is not 0: a[i] := low byte of (a[i] x k) div b[i] + offset (unsigned
// arithmetic, the sum modulo 65536). Where b[i] is 0: 255 when a[i] is not 0, else 0.
void RatioRow(int count, RatioParams params, std::span<std::uint8_t> a,
              std::span<const std::uint8_t> b);

inline constexpr int kArithmeticAddition = 1;
inline constexpr int kArithmeticAverage = 2;
inline constexpr int kArithmeticSubtraction = 3;

// With p = a[i] and q = b[offset + i], b[offset + i] := min(p + q, 255) (addition, and
// any unknown op), (p + q + 1) div 2 (average) or max(p - q, 0) (subtraction).
void CombineRows(int op, int offset, int count, std::span<const std::uint8_t> a,
                 std::span<std::uint8_t> b);

}  // namespace bandscope
