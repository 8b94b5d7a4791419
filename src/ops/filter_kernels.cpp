// Both kernels are written for the vectorizer: plain loops over restrict pointers with
// no branches, built for AVX2 too where the processor has it (target_clones, on x86
// targets only; elsewhere the plain loop is the one build).
#include "ops/filter_kernels.h"

#include <algorithm>

namespace bandscope {

namespace {

constexpr std::int16_t kBlockSize = 9;
constexpr std::int16_t kRoundUpRemainder = 5;
constexpr std::int16_t kLowByte = 0xFF;
// Column sums are made for this many outputs at a time, in a buffer on the stack.
constexpr int kColumnBlock = 256;

// |p - q| modulo 65536, as 16-bit arithmetic gives it.
std::uint16_t Difference(std::int16_t p, std::int16_t q) {
  return static_cast<std::uint16_t>(std::max(p, q) - std::min(p, q));
}

}  // namespace

// The three column sums of a block are each made once and serve three means, the
// economy of a running set of three sums, but in a form the vectorizer can widen.
#if defined(__x86_64__) || defined(__i386__)
__attribute__((target_clones("avx2", "default")))
#endif
void SmoothRow(int count, std::span<const std::int16_t> row1, std::span<const std::int16_t> row2,
               std::span<const std::int16_t> row3, std::span<std::int16_t> out) {
  const std::int16_t* __restrict a = row1.data();
  const std::int16_t* __restrict b = row2.data();
  const std::int16_t* __restrict c = row3.data();
  std::int16_t* __restrict result = out.data();
  std::int16_t columns[kColumnBlock + 2];
  for (int first = 0; first < count; first += kColumnBlock) {
    const int n = std::min(kColumnBlock, count - first);
    for (int i = 0; i < n + 2; ++i) {
      columns[i] = static_cast<std::int16_t>(a[first + i] + b[first + i] + c[first + i]);
    }
    for (int j = 0; j < n; ++j) {
      const auto sum = static_cast<std::int16_t>(columns[j] + columns[j + 1] + columns[j + 2]);
      const auto quotient = static_cast<std::int16_t>(sum / kBlockSize);
      const auto remainder = static_cast<std::int16_t>(sum - quotient * kBlockSize);
      result[first + j + 1] =
          static_cast<std::int16_t>(quotient + (remainder >= kRoundUpRemainder ? 1 : 0));
    }
  }
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target_clones("avx2", "default")))
#endif
void RobertsRow(int count, std::span<const std::int16_t> a, std::span<const std::int16_t> b,
                std::span<std::int16_t> out) {
  const std::int16_t* __restrict p = a.data();
  const std::int16_t* __restrict q = b.data();
  std::int16_t* __restrict result = out.data();
  for (int i = 0; i < count; ++i) {
    // Only the low byte is kept, so the sum may wrap in 16 bits.
    const auto sum =
        static_cast<std::uint16_t>(Difference(p[i], q[i + 1]) + Difference(q[i], p[i + 1]));
    result[i] = static_cast<std::int16_t>(sum & kLowByte);
  }
}

}  // namespace bandscope
