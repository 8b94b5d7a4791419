// Both kernels are portable loops written for the vectorizer over restrict pointers,
// and on x86 targets an AVX2 version by hand for the processors that have it, chosen
// once by GCC's function multi-versioning; the portable loop finishes what the vectors
// leave. Elsewhere the portable loop is the one build; with WebAssembly SIMD (the web
// page) both have vectors by hand too, which the compiler does not make well there.
#include "ops/filter_kernels.h"

#include <algorithm>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif
#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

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

#if defined(__wasm_simd128__)
constexpr int kWasmLanes = 8;  // 16-bit words in a WebAssembly vector

// The high halves of the products of eight unsigned 16-bit pairs.
v128_t MulHighUnsigned(v128_t x, v128_t y) {
  return wasm_i16x8_shuffle(wasm_u32x4_extmul_low_u16x8(x, y), wasm_u32x4_extmul_high_u16x8(x, y),
                            1, 3, 5, 7, 9, 11, 13, 15);
}

// The rounded means of eight block sums, by the rule and the arithmetic of the AVX2
// version's RoundedMeans below.
v128_t RoundedMeans(v128_t sum) {
  const v128_t biased = wasm_v128_xor(sum, wasm_i16x8_splat(static_cast<std::int16_t>(0x8000)));
  const v128_t upward = wasm_v128_and(wasm_u16x8_shr(biased, 13), wasm_i16x8_splat(4));
  const v128_t quotient =
      wasm_u16x8_shr(MulHighUnsigned(wasm_i16x8_sub(biased, upward),
                                     wasm_i16x8_splat(static_cast<std::int16_t>(58255))),
                     3);
  return wasm_i16x8_sub(quotient, wasm_i16x8_splat(3640));
}

v128_t ColumnSums(const std::int16_t* a, const std::int16_t* b, const std::int16_t* c) {
  return wasm_i16x8_add(wasm_i16x8_add(wasm_v128_load(a), wasm_v128_load(b)), wasm_v128_load(c));
}

// The eight block sums from column j on, from the column sums of columns j..j+7 and of
// the next eight, shifted together (one instruction each in the browsers).
v128_t BlockSums(v128_t columns, v128_t next) {
  return wasm_i16x8_add(
      wasm_i16x8_add(columns, wasm_i16x8_shuffle(columns, next, 1, 2, 3, 4, 5, 6, 7, 8)),
      wasm_i16x8_shuffle(columns, next, 2, 3, 4, 5, 6, 7, 8, 9));
}

// The eight block sums from column j on, from loads at j, j + 1 and j + 2; the column
// sums of columns j..j+9 are ORed into columnBits.
v128_t LoadedBlockSums(const std::int16_t* a, const std::int16_t* b, const std::int16_t* c,
                       v128_t& columnBits) {
  const v128_t first = ColumnSums(a, b, c);
  const v128_t third = ColumnSums(a + 2, b + 2, c + 2);
  columnBits = wasm_v128_or(columnBits, wasm_v128_or(first, third));
  return wasm_i16x8_add(wasm_i16x8_add(first, ColumnSums(a + 1, b + 1, c + 1)), third);
}

// The means of eight block sums. With kSmall they are those of sums s of three column
// sums each below 4096, as filtered grey levels give: (s + 4) div 9 is then s / 9
// rounded, which the rounded product by 3641 / 32768 makes exactly (for every s in
// 0..16379).
template <bool kSmall>
v128_t Means(v128_t sum) {
  if constexpr (kSmall) {
    return wasm_i16x8_q15mulr_sat(sum, wasm_i16x8_splat(3641));
  } else {
    return RoundedMeans(sum);
  }
}

// The AVX2 version's order of outputs (SmoothVectors below), eight at a time, every
// column sum ORed into columnBits. False when kSmall and a column sum was too large for
// the short form (or negative).
template <bool kSmall>
bool SmoothVectors(int count, const std::int16_t* a, const std::int16_t* b, const std::int16_t* c,
                   std::int16_t* out) {
  v128_t columns = ColumnSums(a, b, c);
  v128_t columnBits = columns;
  // Pointers stepped, not indices: the browsers then fold the steps of the unrolled
  // rounds into the loads' and stores' own offsets.
  const std::int16_t* const aEnd = a + count + 2;
  const std::int16_t* p = a;
  const std::int16_t* q = b;
  const std::int16_t* r = c;
  std::int16_t* o = out + 1;
#pragma clang loop unroll_count(4)
  for (; p + 2 * kWasmLanes <= aEnd;
       p += kWasmLanes, q += kWasmLanes, r += kWasmLanes, o += kWasmLanes) {
    const v128_t next = ColumnSums(p + kWasmLanes, q + kWasmLanes, r + kWasmLanes);
    columnBits = wasm_v128_or(columnBits, next);
    wasm_v128_store(o, Means<kSmall>(BlockSums(columns, next)));
    columns = next;
  }
  int j = static_cast<int>(p - a);
  for (; j + kWasmLanes <= count; j += kWasmLanes) {
    wasm_v128_store(out + j + 1, Means<kSmall>(LoadedBlockSums(a + j, b + j, c + j, columnBits)));
  }
  if (j < count) {
    const int last = count - kWasmLanes;
    wasm_v128_store(out + last + 1,
                    Means<kSmall>(LoadedBlockSums(a + last, b + last, c + last, columnBits)));
  }
  return !wasm_v128_any_true(
      wasm_v128_and(columnBits, wasm_i16x8_splat(static_cast<std::int16_t>(0xF000))));
}

// |x - y| modulo 65536 for eight pairs.
v128_t Differences(v128_t x, v128_t y) {
  return wasm_i16x8_sub(wasm_i16x8_max(x, y), wasm_i16x8_min(x, y));
}

void StoreRoberts(const std::int16_t* p, const std::int16_t* q, std::int16_t* out) {
  const v128_t sum = wasm_i16x8_add(Differences(wasm_v128_load(p), wasm_v128_load(q + 1)),
                                    Differences(wasm_v128_load(q), wasm_v128_load(p + 1)));
  wasm_v128_store(out, wasm_v128_and(sum, wasm_i16x8_splat(kLowByte)));
}

// Eight outputs at a time, the last eight repeating some, as the AVX2 version; the
// pointers stepped as SmoothVectors' are.
int RobertsLanes(int count, const std::int16_t* p, const std::int16_t* q, std::int16_t* out) {
  if (count < kWasmLanes) return 0;
  const std::int16_t* const pEnd = p + count;
  const std::int16_t* x = p;
  const std::int16_t* y = q;
  std::int16_t* o = out;
#pragma clang loop unroll_count(4)
  for (; x + kWasmLanes <= pEnd; x += kWasmLanes, y += kWasmLanes, o += kWasmLanes) {
    StoreRoberts(x, y, o);
  }
  if (x < pEnd) {
    StoreRoberts(p + count - kWasmLanes, q + count - kWasmLanes, out + count - kWasmLanes);
  }
  return count;
}

// How many leading outputs the vectors have made: all once the rows hold 2 x 8 entries.
int SmoothLanes(int count, const std::int16_t* a, const std::int16_t* b, const std::int16_t* c,
                std::int16_t* out) {
  if (count + 2 < 2 * kWasmLanes) return 0;
  if (!SmoothVectors<true>(count, a, b, c, out)) SmoothVectors<false>(count, a, b, c, out);
  return count;
}
#endif

// SmoothRow's outputs from j = first on. The three column sums of a block are each
// made once and serve three means, the economy of a running set of three sums, but in
// a form the vectorizer can widen.
void SmoothLoop(int first, int count, const std::int16_t* __restrict a,
                const std::int16_t* __restrict b, const std::int16_t* __restrict c,
                std::int16_t* __restrict result) {
  std::int16_t columns[kColumnBlock + 2];
  for (; first < count; first += kColumnBlock) {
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

// RobertsRow's outputs from i = first on.
void RobertsLoop(int first, int count, const std::int16_t* __restrict p,
                 const std::int16_t* __restrict q, std::int16_t* __restrict result) {
  for (int i = first; i < count; ++i) {
    // Only the low byte is kept, so the sum may wrap in 16 bits.
    const auto sum =
        static_cast<std::uint16_t>(Difference(p[i], q[i + 1]) + Difference(q[i], p[i + 1]));
    result[i] = static_cast<std::int16_t>(sum & kLowByte);
  }
}

// How many leading outputs the widest vectors have made: none without AVX2.
#if !defined(__wasm_simd128__)
#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("default")))
#endif
int SmoothLanes(int, const std::int16_t*, const std::int16_t*, const std::int16_t*,
                std::int16_t*) {
  return 0;
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("default")))
#endif
int RobertsLanes(int, const std::int16_t*, const std::int16_t*, std::int16_t*) {
  return 0;
}
#endif

#if defined(__x86_64__) || defined(__i386__)
constexpr int kLanes = 16;

__attribute__((target("avx2"))) __m256i LoadWords(const std::int16_t* words) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(words));
}

__attribute__((target("avx2"))) __m256i ColumnSums(const std::int16_t* a, const std::int16_t* b,
                                                   const std::int16_t* c) {
  return _mm256_add_epi16(_mm256_add_epi16(LoadWords(a), LoadWords(b)), LoadWords(c));
}

// The rounded mean of 16 block sums s, by SmoothRow's rule: for s >= 0 it is
// (s + 4) div 9, for s < 0 the quotient truncated, (s + 8) div 9. With u = s + 32768
// (s with its sign bit flipped) both are (u - 4 [s >= 0]) div 9 - 3640, a division of
// an unsigned 16-bit value that the high half of a product by 58255 and a shift by 3
// make exactly.
__attribute__((target("avx2"))) __m256i RoundedMeans(__m256i sum) {
  const __m256i biased =
      _mm256_xor_si256(sum, _mm256_set1_epi16(static_cast<std::int16_t>(0x8000)));
  const __m256i upward = _mm256_and_si256(_mm256_srli_epi16(biased, 13), _mm256_set1_epi16(4));
  const __m256i quotient =
      _mm256_srli_epi16(_mm256_mulhi_epu16(_mm256_sub_epi16(biased, upward),
                                           _mm256_set1_epi16(static_cast<std::int16_t>(58255))),
                        3);
  return _mm256_sub_epi16(quotient, _mm256_set1_epi16(3640));
}

// The 16 block sums from column j on, from the column sums of columns j..j+15 and of
// the next 16, shifted together in registers.
__attribute__((target("avx2"))) __m256i BlockSums(__m256i columns, __m256i next) {
  const __m256i straddle = _mm256_permute2x128_si256(columns, next, 0x21);
  return _mm256_add_epi16(_mm256_add_epi16(columns, _mm256_alignr_epi8(straddle, columns, 2)),
                          _mm256_alignr_epi8(straddle, columns, 4));
}

// The 16 block sums from column j on, from loads at j, j + 1 and j + 2.
__attribute__((target("avx2"))) __m256i LoadedBlockSums(const std::int16_t* a,
                                                        const std::int16_t* b,
                                                        const std::int16_t* c) {
  return _mm256_add_epi16(_mm256_add_epi16(ColumnSums(a, b, c), ColumnSums(a + 1, b + 1, c + 1)),
                          ColumnSums(a + 2, b + 2, c + 2));
}

__attribute__((target("avx2"))) void StoreWords(std::int16_t* out, __m256i words) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), words);
}

// The means of 16 block sums. With kSmall they are those of sums s with w = s + 4
// below 32768, as filtered grey levels give (s is at most 9 x 255): (s + 4) div 9 is
// then the high half of w x 7282, and for s in -4..-1 it is 0, the truncated quotient;
// every w is ORed into signs for the caller to check.
template <bool kSmall>
__attribute__((target("avx2"))) __m256i Means(__m256i sum, __m256i& signs) {
  if constexpr (kSmall) {
    const __m256i w = _mm256_add_epi16(sum, _mm256_set1_epi16(4));
    signs = _mm256_or_si256(signs, w);
    return _mm256_mulhi_epu16(w, _mm256_set1_epi16(7282));
  } else {
    return RoundedMeans(sum);
  }
}

// Outputs j + 1 .. j + 16 for j = 0, 16, ... while the next block's column sums lie
// within the count + 2 entries of the rows, then from loads while 16 outputs remain,
// then the last 16 outputs (repeating some).
// Each column sum is made once from loads of the rows at the columns' own places, so
// no load straddles two of the stores that wrote the rows. False when kSmall and a sum
// was too large for the short form.
template <bool kSmall>
__attribute__((target("avx2"))) bool SmoothVectors(int count, const std::int16_t* a,
                                                   const std::int16_t* b, const std::int16_t* c,
                                                   std::int16_t* out) {
  __m256i signs = _mm256_setzero_si256();
  __m256i columns = ColumnSums(a, b, c);
  int j = 0;
  for (; j + 2 * kLanes <= count + 2; j += kLanes) {
    const __m256i next = ColumnSums(a + j + kLanes, b + j + kLanes, c + j + kLanes);
    StoreWords(out + j + 1, Means<kSmall>(BlockSums(columns, next), signs));
    columns = next;
  }
  for (; j + kLanes <= count; j += kLanes) {
    StoreWords(out + j + 1, Means<kSmall>(LoadedBlockSums(a + j, b + j, c + j), signs));
  }
  if (j < count) {
    const int last = count - kLanes;
    StoreWords(out + last + 1, Means<kSmall>(LoadedBlockSums(a + last, b + last, c + last), signs));
  }
  return _mm256_testz_si256(signs, _mm256_set1_epi16(static_cast<std::int16_t>(0x8000))) != 0;
}

__attribute__((target("avx2"))) int SmoothLanes(int count, const std::int16_t* a,
                                                const std::int16_t* b, const std::int16_t* c,
                                                std::int16_t* out) {
  // The vectors need 2 x 16 entries of the rows, which hold count + 2.
  if (count + 2 < 2 * kLanes) return 0;
  // Grey levels take the short form; other sums the full one, over the same outputs.
  if (!SmoothVectors<true>(count, a, b, c, out)) SmoothVectors<false>(count, a, b, c, out);
  return count;
}

// |x - y| modulo 65536 for 16 pairs.
__attribute__((target("avx2"))) __m256i Differences(__m256i x, __m256i y) {
  return _mm256_sub_epi16(_mm256_max_epi16(x, y), _mm256_min_epi16(x, y));
}

__attribute__((target("avx2"))) void StoreRoberts(const std::int16_t* p, const std::int16_t* q,
                                                  std::int16_t* out) {
  const __m256i sum = _mm256_add_epi16(Differences(LoadWords(p), LoadWords(q + 1)),
                                       Differences(LoadWords(q), LoadWords(p + 1)));
  StoreWords(out, _mm256_and_si256(sum, _mm256_set1_epi16(kLowByte)));
}

// 16 outputs at a time, the last 16 repeating some.
__attribute__((target("avx2"))) int RobertsLanes(int count, const std::int16_t* p,
                                                 const std::int16_t* q, std::int16_t* out) {
  if (count < kLanes) return 0;
  int i = 0;
  for (; i + kLanes <= count; i += kLanes) StoreRoberts(p + i, q + i, out + i);
  if (i < count) StoreRoberts(p + count - kLanes, q + count - kLanes, out + count - kLanes);
  return count;
}
#endif

}  // namespace

void SmoothRow(int count, std::span<const std::int16_t> row1, std::span<const std::int16_t> row2,
               std::span<const std::int16_t> row3, std::span<std::int16_t> out) {
  const int done = SmoothLanes(count, row1.data(), row2.data(), row3.data(), out.data());
  SmoothLoop(done, count, row1.data(), row2.data(), row3.data(), out.data());
}

void RobertsRow(int count, std::span<const std::int16_t> a, std::span<const std::int16_t> b,
                std::span<std::int16_t> out) {
  const int done = RobertsLanes(count, a.data(), b.data(), out.data());
  RobertsLoop(done, count, a.data(), b.data(), out.data());
}

}  // namespace bandscope
