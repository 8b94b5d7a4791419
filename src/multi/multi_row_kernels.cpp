// The row kernels are branch-free loops over restrict pointers for the vectorizer,
// built for AVX2 too where the processor has it (target_clones, and the ratio in AVX2
// by hand), on x86 targets only. With WebAssembly SIMD (the web page) each has a vector
// path by hand too, since the compiler widens none of them well there; the plain loops
// finish what the vectors leave, and elsewhere they are the one build.
#include "multi/multi_row_kernels.h"

#include <algorithm>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif
#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

namespace bandscope {

#if defined(__wasm_simd128__)
namespace {
constexpr int kWasmLanes = 16;  // bytes in a WebAssembly vector
}  // namespace
#endif

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target_clones("avx2", "default")))
#endif
void MaskRow(int count, int threshold, std::span<std::uint8_t> a, std::span<const std::uint8_t> m) {
  const auto t = static_cast<std::uint8_t>(threshold & 0xFF);
  std::uint8_t* __restrict out = a.data();
  const std::uint8_t* __restrict mask = m.data();
  int i = 0;
#if defined(__wasm_simd128__)
  // Unsigned order is signed order with the sign bits flipped, and the signed byte
  // comparison is one instruction on the hosts the page runs on.
  const v128_t sign = wasm_i8x16_splat(static_cast<std::int8_t>(0x80));
  const v128_t limit = wasm_v128_xor(wasm_u8x16_splat(t), sign);
  // Unrolled, the browsers' loop checks and constants serve four rounds.
#pragma clang loop unroll_count(4)
  for (; i + kWasmLanes <= count; i += kWasmLanes) {
    const v128_t above = wasm_i8x16_gt(wasm_v128_xor(wasm_v128_load(mask + i), sign), limit);
    wasm_v128_store(out + i, wasm_v128_or(wasm_v128_load(out + i), above));
  }
#endif
  for (; i < count; ++i) {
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

// Below this k every quotient is under 2^16, where rounding never reaches the next
// integer: the quotients need no check.
[[maybe_unused]] constexpr std::uint32_t kExactScale = 256;

#if defined(__wasm_simd128__)
constexpr float kMantissaBase = 8388608.0F;  // 2^23, whose bits are 0x4B000000

// The negated floats of the low (or high) four of eight 16-bit lanes: interleaved with
// 0xCB00 each lane is the float -(2^23 + lane), exactly, and 2^23 added leaves -lane.
// (The compiler turns a conversion of widened lanes into one lane at a time.) Negated,
// the one constant 2^23 serves these and the quotients' rounding below.
template <bool kHigh>
v128_t NegatedWordFloats(v128_t words) {
  const v128_t exponent = wasm_i16x8_splat(static_cast<std::int16_t>(0xCB00));
  const v128_t lanes = kHigh ? wasm_i16x8_shuffle(words, exponent, 4, 12, 5, 13, 6, 14, 7, 15)
                             : wasm_i16x8_shuffle(words, exponent, 0, 8, 1, 9, 2, 10, 3, 11);
  return wasm_f32x4_add(lanes, wasm_f32x4_splat(kMantissaBase));
}

// The scale k: as 16-bit lanes for products below kExactScale, as floats from it on;
// and 2^23 plus the offset, which below kExactScale rounds the quotients and adds the
// offset in one step.
struct RatioScale {
  v128_t words;
  v128_t floats;
  v128_t offsetBase;
};

// (a x k) div b for the four pixels of a and b in the chosen half of their 16-bit lanes,
// as the AVX2 version makes them, with the low byte of each quotient in the low byte of
// its 32-bit lane; where b is 0 the lane holds rubbish that the caller replaces. Below
// kExactScale a holds the products a x k, every quotient is under 2^16 and whole after
// trunc, and 2^23 plus the offset added puts it, the offset added, in the low bits of
// its lane (the browsers' saturating conversion takes many steps); from it on each
// quotient is checked, and the offset is the caller's to add.
template <bool kCheck, bool kHigh>
v128_t Quotients(v128_t a, v128_t b, const RatioScale& scale) {
  const v128_t divisor = NegatedWordFloats<kHigh>(b);
  if (!kCheck) {
    const v128_t whole = wasm_f32x4_trunc(wasm_f32x4_div(NegatedWordFloats<kHigh>(a), divisor));
    return wasm_f32x4_add(whole, scale.offsetBase);
  }
  const v128_t numerator = wasm_f32x4_mul(NegatedWordFloats<kHigh>(a), scale.floats);
  const v128_t quotient = wasm_i32x4_trunc_sat_f32x4(wasm_f32x4_div(numerator, divisor));
  // Both negated: q x b > a x k.
  const v128_t over =
      wasm_f32x4_lt(wasm_f32x4_mul(wasm_f32x4_convert_i32x4(quotient), divisor), numerator);
  return wasm_i32x4_add(quotient, over);  // over is -1
}

// The low bytes of the quotients of eight pixels of a and b (16-bit lanes) in 16-bit
// lanes.
template <bool kCheck>
v128_t LowQuotientWords(v128_t a, v128_t b, const RatioScale& scale) {
  if (!kCheck) a = wasm_i16x8_mul(a, scale.words);
  const v128_t low = wasm_i32x4_splat(0xFF);
  return wasm_u16x8_narrow_i32x4(wasm_v128_and(Quotients<kCheck, false>(a, b, scale), low),
                                 wasm_v128_and(Quotients<kCheck, true>(a, b, scale), low));
}

template <bool kCheck>
int RatioVectors(int count, RatioScale scale, v128_t offset, std::uint8_t* a,
                 const std::uint8_t* b) {
  const v128_t zero = wasm_i8x16_splat(0);
  int i = 0;
  // Unrolled, the browsers load the loop's constants once for four rounds.
#pragma clang loop unroll_count(4)
  for (; i + kWasmLanes <= count; i += kWasmLanes) {
    // Loads that widen the bytes to 16 bits spare the shuffles of widening them.
    const v128_t quotients = wasm_u8x16_narrow_i16x8(
        LowQuotientWords<kCheck>(wasm_u16x8_load8x8(a + i), wasm_u16x8_load8x8(b + i), scale),
        LowQuotientWords<kCheck>(wasm_u16x8_load8x8(a + i + kWasmLanes / 2),
                                 wasm_u16x8_load8x8(b + i + kWasmLanes / 2), scale));
    const v128_t unbounded = wasm_i8x16_eq(wasm_v128_load(b + i), zero);
    // 255 where the denominator is 0 and the numerator is not, 0 where both are.
    const v128_t overflow =
        wasm_u8x16_sub_sat(unbounded, wasm_i8x16_eq(wasm_v128_load(a + i), zero));
    const v128_t stretched = kCheck ? wasm_i8x16_add(quotients, offset) : quotients;
    wasm_v128_store(a + i, wasm_v128_or(wasm_v128_andnot(stretched, unbounded), overflow));
  }
  return i;
}

// How many leading pixels the vectors have done.
int RatioLanes(int count, RatioParams params, std::uint8_t* a, const std::uint8_t* b) {
  const auto k = static_cast<std::uint32_t>(params.k) & 0xFFFFu;
  const RatioScale scale{
      wasm_i16x8_splat(static_cast<std::int16_t>(k)), wasm_f32x4_splat(static_cast<float>(k)),
      wasm_f32x4_splat(kMantissaBase + static_cast<float>(params.offset & 0xFF))};
  const v128_t offset = wasm_i8x16_splat(static_cast<std::int8_t>(params.offset & 0xFF));
  return k < kExactScale ? RatioVectors<false>(count, scale, offset, a, b)
                         : RatioVectors<true>(count, scale, offset, a, b);
}
#else
// How many leading pixels the widest vectors have done: none without AVX2.
#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("default")))
#endif
int RatioLanes(int, RatioParams, std::uint8_t*, const std::uint8_t*) {
  return 0;
}
#endif

#if defined(__x86_64__) || defined(__i386__)
constexpr int kRatioLanes = 32;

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
// vectorizer turns into one instruction each; WebAssembly has one instruction for each
// whole rule.
struct Average {
  static std::uint8_t Of(std::uint8_t p, std::uint8_t q) {
    return static_cast<std::uint8_t>((p + q + 1) / 2);
  }
#if defined(__wasm_simd128__)
  static v128_t Of(v128_t p, v128_t q) {
    return wasm_u8x16_avgr(p, q);
  }
#endif
};

// p - min(p, q) is max(p - q, 0).
struct Subtraction {
  static std::uint8_t Of(std::uint8_t p, std::uint8_t q) {
    return static_cast<std::uint8_t>(p - std::min(p, q));
  }
#if defined(__wasm_simd128__)
  static v128_t Of(v128_t p, v128_t q) {
    return wasm_u8x16_sub_sat(p, q);
  }
#endif
};

// p + min(q, 255 - p) is min(p + q, 255).
struct Addition {
  static std::uint8_t Of(std::uint8_t p, std::uint8_t q) {
    return static_cast<std::uint8_t>(p + std::min(q, static_cast<std::uint8_t>(255 - p)));
  }
#if defined(__wasm_simd128__)
  static v128_t Of(v128_t p, v128_t q) {
    return wasm_u8x16_add_sat(p, q);
  }
#endif
};

template <typename Op>
void CombineWith(int offset, int count, std::span<const std::uint8_t> a,
                 std::span<std::uint8_t> b) {
  const std::uint8_t* __restrict p = a.data();
  std::uint8_t* __restrict q = b.data() + offset;
  int i = 0;
#if defined(__wasm_simd128__)
#pragma clang loop unroll_count(4)
  for (; i + kWasmLanes <= count; i += kWasmLanes) {
    wasm_v128_store(q + i, Op::Of(wasm_v128_load(p + i), wasm_v128_load(q + i)));
  }
#endif
  // Clang takes the unrolling as a reason not to vectorize, so only GCC is asked.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC unroll 4
#endif
  for (; i < count; ++i) q[i] = Op::Of(p[i], q[i]);
}

}  // namespace

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target_clones("avx2", "default")))
#endif
void CombineRows(int op, int offset, int count, std::span<const std::uint8_t> a,
                 std::span<std::uint8_t> b) {
  switch (op) {
    case kArithmeticAverage: CombineWith<Average>(offset, count, a, b); break;
    case kArithmeticSubtraction: CombineWith<Subtraction>(offset, count, a, b); break;
    default: CombineWith<Addition>(offset, count, a, b); break;
  }
}

}  // namespace bandscope
