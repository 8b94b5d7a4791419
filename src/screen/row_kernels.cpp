#include "screen/row_kernels.h"

#include <algorithm>

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

namespace bandscope {
namespace {

// count cut to what both spans hold.
std::size_t Fit(int count, std::size_t a, std::size_t b) {
  return std::min({static_cast<std::size_t>(std::max(count, 0)), a, b});
}

#if defined(__wasm_simd128__)
constexpr std::size_t kWasmBytes = 16;  // bytes in a WebAssembly vector
#endif

}  // namespace

// Both conversions run once per filtered line; plain loops the vectorizer widens, for
// AVX2 too on x86 targets, and with WebAssembly SIMD vectors by hand, the compiler's
// being slow there.
#if defined(__x86_64__) || defined(__i386__)
__attribute__((target_clones("avx2", "default")))
#endif
void BytesToWords(int count, std::span<const std::uint8_t> bytes, std::span<std::int16_t> words) {
  const std::size_t n = Fit(count, bytes.size(), words.size());
  const std::uint8_t* __restrict in = bytes.data();
  std::int16_t* __restrict out = words.data();
  std::size_t i = 0;
#if defined(__wasm_simd128__)
  // Loads that widen as they read, unrolled so that the browsers' loop checks are
  // shared by four rounds.
#pragma clang loop unroll_count(4)
  for (; i + kWasmBytes <= n; i += kWasmBytes) {
    wasm_v128_store(out + i, wasm_u16x8_load8x8(in + i));
    wasm_v128_store(out + i + kWasmBytes / 2, wasm_u16x8_load8x8(in + i + kWasmBytes / 2));
  }
#endif
  for (; i < n; ++i) out[i] = in[i];
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target_clones("avx2", "default")))
#endif
void WordsToBytes(int count, std::span<const std::int16_t> words, std::span<std::uint8_t> bytes) {
  const std::size_t n = Fit(count, words.size(), bytes.size());
  const std::int16_t* __restrict in = words.data();
  std::uint8_t* __restrict out = bytes.data();
  std::size_t i = 0;
#if defined(__wasm_simd128__)
  const v128_t lowByte = wasm_i16x8_splat(0xFF);
#pragma clang loop unroll_count(4)
  for (; i + kWasmBytes <= n; i += kWasmBytes) {
    wasm_v128_store(out + i, wasm_u8x16_narrow_i16x8(
                                 wasm_v128_and(wasm_v128_load(in + i), lowByte),
                                 wasm_v128_and(wasm_v128_load(in + i + kWasmBytes / 2), lowByte)));
  }
#endif
  for (; i < n; ++i) out[i] = static_cast<std::uint8_t>(in[i] & 0xFF);
}

void ClearEightBytes(std::span<std::uint8_t> buffer, int offset) {
  constexpr std::size_t kCleared = 8;
  if (offset < 0 || static_cast<std::size_t>(offset) >= buffer.size()) return;
  // Near the end fewer are cleared: offset 6 in 10 bytes clears 4.
  const std::size_t n = std::min(kCleared, buffer.size() - static_cast<std::size_t>(offset));
  std::fill_n(buffer.begin() + offset, n, std::uint8_t{0});
}

}  // namespace bandscope
