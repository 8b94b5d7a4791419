// The row kernels are branch-free loops over restrict pointers for the vectorizer,
// built for AVX2 too where the processor has it (target_clones, and the ratio in AVX2
// by hand), on x86 targets only: elsewhere the plain loops are the one build.
#include "multi/multi_row_kernels.h"

#include <algorithm>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace bandscope {

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target_clones("avx2", "default")))
#endif
void MaskRow(int count, int threshold, std::span<std::uint8_t> a, std::span<const std::uint8_t> m) {
  const auto t = static_cast<std::uint8_t>(threshold & 0xFF);
  std::uint8_t* __restrict out = a.data();
  const std::uint8_t* __restrict mask = m.data();
  for (int i = 0; i < count; ++i) {
    // All ones where the mask lies above the range, so the OR gives 255.
    const auto above = static_cast<std::uint8_t>(0u - static_cast<unsigned>(mask[i] > t));
    out[i] = static_cast<std::uint8_t>(out[i] | above);
  }
}

namespace {

// The product a x k stays below 2^24 (255 x 65535), so it, the divisor and the
// quotient times the divisor are exact in single precision. The rounded quotient is at
// most one too large (only when the true remainder is divisor - 1 can rounding reach the
// next integer, and only for quotients from 2^16 on), and one exact comparison mends it.
void RatioLoop(int count, RatioParams params, std::uint8_t* a, const std::uint8_t* b) {
  const auto scale = static_cast<float>(static_cast<std::uint32_t>(params.k) & 0xFFFFu);
  const auto offset = static_cast<std::uint32_t>(params.offset) & 0xFFFFu;
  for (int i = 0; i < count; ++i) {
    const float numerator = static_cast<float>(a[i]) * scale;
    const auto divisor = static_cast<float>(b[i]);
    auto quotient = static_cast<std::uint32_t>(numerator / std::max(divisor, 1.0F));
    quotient -= static_cast<std::uint32_t>(static_cast<float>(quotient) * divisor > numerator);
    const auto unbounded = static_cast<std::uint8_t>(a[i] != 0 ? 255 : 0);
    a[i] = b[i] != 0 ? static_cast<std::uint8_t>(quotient + offset) : unbounded;
  }
}

// How many leading pixels the widest vectors have done: none without AVX2.
#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("default")))
#endif
int RatioLanes(int, RatioParams, std::uint8_t*, const std::uint8_t*) {
  return 0;
}

#if defined(__x86_64__) || defined(__i386__)
constexpr int kRatioLanes = 32;
// Below this k every quotient is under 2^16, where rounding never reaches the next
// integer: the quotients need no check.
constexpr std::uint32_t kExactScale = 256;

__attribute__((target("avx2"))) __m256 EightFloats(const std::uint8_t* bytes) {
  return _mm256_cvtepi32_ps(
      _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes))));
}

// Low bytes of (a x k) div b for eight bytes of a and b; where b is 0 the lane holds
// rubbish that the caller replaces.
template <bool kCheck>
__attribute__((target("avx2"))) __m256i LowQuotients(const std::uint8_t* a, const std::uint8_t* b,
                                                     __m256 scale) {
  const __m256 numerator = _mm256_mul_ps(EightFloats(a), scale);
  const __m256 divisor = EightFloats(b);
  __m256i quotient = _mm256_cvttps_epi32(_mm256_div_ps(numerator, divisor));
  if (kCheck) {
    const __m256 over =
        _mm256_cmp_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(quotient), divisor), numerator, _CMP_GT_OQ);
    quotient = _mm256_add_epi32(quotient, _mm256_castps_si256(over));  // over is -1
  }
  return _mm256_and_si256(quotient, _mm256_set1_epi32(0xFF));
}

// The same rule for 32 pixels at a time; the offset is added to the bytes, since only
// low bytes count.
template <bool kCheck>
__attribute__((target("avx2"))) int RatioVectors(int count, __m256 scale, std::uint8_t offset,
                                                 std::uint8_t* a, const std::uint8_t* b) {
  const __m256i zero = _mm256_setzero_si256();
  // packus works within 128-bit halves; this puts the groups of four back in order.
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  int i = 0;
  for (; i + kRatioLanes <= count; i += kRatioLanes) {
    const __m256i words01 = _mm256_packus_epi32(LowQuotients<kCheck>(a + i, b + i, scale),
                                                LowQuotients<kCheck>(a + i + 8, b + i + 8, scale));
    const __m256i words23 =
        _mm256_packus_epi32(LowQuotients<kCheck>(a + i + 16, b + i + 16, scale),
                            LowQuotients<kCheck>(a + i + 24, b + i + 24, scale));
    const __m256i stretched =
        _mm256_add_epi8(_mm256_permutevar8x32_epi32(_mm256_packus_epi16(words01, words23), order),
                        _mm256_set1_epi8(static_cast<char>(offset)));
    const __m256i numerators = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
    const __m256i unbounded =
        _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i)), zero);
    // 255 where the denominator is 0 and the numerator is not, 0 where both are.
    const __m256i overflow = _mm256_andnot_si256(_mm256_cmpeq_epi8(numerators, zero), unbounded);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(a + i),
                        _mm256_or_si256(_mm256_andnot_si256(unbounded, stretched), overflow));
  }
  return i;
}

__attribute__((target("avx2"))) int RatioLanes(int count, RatioParams params, std::uint8_t* a,
                                               const std::uint8_t* b) {
  const auto k = static_cast<std::uint32_t>(params.k) & 0xFFFFu;
  const __m256 scale = _mm256_set1_ps(static_cast<float>(k));
  const auto offset = static_cast<std::uint8_t>(params.offset & 0xFF);
  return k < kExactScale ? RatioVectors<false>(count, scale, offset, a, b)
                         : RatioVectors<true>(count, scale, offset, a, b);
}
#endif

}  // namespace

void RatioRow(int count, RatioParams params, std::span<std::uint8_t> a,
              std::span<const std::uint8_t> b) {
  const int done = RatioLanes(count, params, a.data(), b.data());
  RatioLoop(count - done, params, a.data() + done, b.data() + done);
}

namespace {

// The saturating forms use only byte minimum, addition and subtraction, which the
// vectorizer turns into one instruction each.
template <typename Op>
void CombineWith(int offset, int count, std::span<const std::uint8_t> a, std::span<std::uint8_t> b,
                 Op op) {
  const std::uint8_t* __restrict p = a.data();
  std::uint8_t* __restrict q = b.data() + offset;
#pragma GCC unroll 4
  for (int i = 0; i < count; ++i) q[i] = op(p[i], q[i]);
}

}  // namespace

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target_clones("avx2", "default")))
#endif
void CombineRows(int op, int offset, int count, std::span<const std::uint8_t> a,
                 std::span<std::uint8_t> b) {
  switch (op) {
    case kArithmeticAverage:
      CombineWith(offset, count, a, b, [](std::uint8_t p, std::uint8_t q) {
        return static_cast<std::uint8_t>((p + q + 1) / 2);
      });
      break;
    case kArithmeticSubtraction:
      // p - min(p, q) is max(p - q, 0).
      CombineWith(offset, count, a, b, [](std::uint8_t p, std::uint8_t q) {
        return static_cast<std::uint8_t>(p - std::min(p, q));
      });
      break;
    default:
      // p + min(q, 255 - p) is min(p + q, 255).
      CombineWith(offset, count, a, b, [](std::uint8_t p, std::uint8_t q) {
        return static_cast<std::uint8_t>(p + std::min(q, static_cast<std::uint8_t>(255 - p)));
      });
      break;
  }
}

}  // namespace bandscope
