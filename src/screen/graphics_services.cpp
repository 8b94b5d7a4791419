// The graphics pages store one palette slot per pixel. A pixel's place in a page is
// its bit address in the display memory: byte rowOffset + x / 8, bit 7 - x mod 8,
// i.e. pixel number 8 rowOffset + x. Runs are clipped to the page, so a call outside
// the contract draws less instead of writing past the page; nothing else is checked.
#include "screen/graphics_services.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <tuple>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif
#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

#include "machine/machine.h"
#include "machine/video.h"

namespace bandscope {
namespace {

constexpr int kPagePixels = kGraphicsWidth * kGraphicsHeight;
constexpr int kSlotMask = 0x0F;
constexpr int kLutBarWidth = 16;
constexpr int kLutBarRows = 256;
constexpr int kTableBarBottomSlot = 2;
constexpr int kScatterLeft = 192;
constexpr int kScatterBottom = 286;
constexpr std::uint8_t kScatterSlot = 15;

using SlotTable = decltype(LutSlots::slot);

std::uint8_t Slot(int colour) {
  return static_cast<std::uint8_t>(colour & kSlotMask);
}

int PixelIndex(int x, int rowOffset) {
  return rowOffset * kPixelsPerByte + x;
}

bool InPage(int index) {
  return index >= 0 && index < kPagePixels;
}

SlotTable SlotsOf(std::span<const std::uint8_t> lut) {
  return SlotsOfLut(lut).slot;
}

// How many of `wanted` pixels from index start fit in the page (0 when start is out).
int FitInPage(int start, int wanted) {
  if (start < 0 || start >= kPagePixels || wanted <= 0) return 0;
  return std::min(wanted, kPagePixels - start);
}

int FitInSpan(int wanted, std::size_t available) {
  return std::min(wanted, static_cast<int>(std::min<std::size_t>(available, kPagePixels)));
}

#if defined(__wasm_simd128__)
// out[i] := the slot of in[i] for i < n, from slots whose steps are counted. The steps
// are in order, so a level's count is found by halving: 8 when the level is above the
// eighth step's, then 4 more when above the step four further on, and so on; each
// step's level comes from a swizzle of the steps by the count so far, and each test is
// a signed byte comparison of the levels with their sign bits flipped. Four comparisons
// and three lookups, where the tables below take eight lookups, each of which the
// browsers precede with a fix-up of its indices.
template <bool kFalling>
void CountSlots(std::uint8_t* __restrict out, const LutSlots& slots, int n,
                const std::uint8_t* __restrict in) {
  constexpr int kLanes = 16;
  constexpr int kSignBit = 0x80;
  constexpr int kHalvings = 4;
  const SlotSteps& steps = slots.steps;
  // signedBelow[h][c]: the step that the count c passes to add 2^h (step c + 2^h - 1),
  // its sign bit flipped; entries past the steps, which no count reaches, 127.
  std::uint8_t signedBelow[kHalvings][kLanes];
  for (int h = 0; h < kHalvings; ++h) {
    for (int c = 0; c < kLanes; ++c) {
      const std::size_t k = static_cast<std::size_t>(c + (1 << h) - 1);
      signedBelow[h][c] = k < steps.below.size() ? steps.below[k] ^ kSignBit : kSignBit - 1;
    }
  }
  v128_t tables[kHalvings - 1];
  for (int h = 0; h < kHalvings - 1; ++h) tables[h] = wasm_v128_load(signedBelow[h]);
  const v128_t middle = wasm_i8x16_splat(static_cast<std::int8_t>(signedBelow[kHalvings - 1][0]));
  // Hidden from the compiler, these stay values held through the loop rather than
  // constants, which the browsers load anew in every round.
  int signByte = kSignBit;
  int lowBit = 1;
  __asm__("" : "+r"(signByte), "+r"(lowBit));
  v128_t bits[kHalvings];
  for (int h = 0; h < kHalvings; ++h)
    bits[h] = wasm_i8x16_splat(static_cast<std::int8_t>(lowBit << h));
  const v128_t signBit = wasm_i8x16_splat(static_cast<std::int8_t>(signByte));
  const v128_t first = wasm_i8x16_splat(static_cast<std::int8_t>(slots.slot[0]));
  int i = 0;
  // Unrolled eight times: the browsers' loop checks shared by more rounds, about 6 %
  // faster than four times in Chromium.
#pragma clang loop unroll_count(8)
  for (; i + kLanes <= n; i += kLanes) {
    const v128_t grey = wasm_v128_xor(wasm_v128_load(in + i), signBit);
    v128_t count = wasm_v128_and(wasm_i8x16_gt(grey, middle), bits[kHalvings - 1]);
    for (int h = kHalvings - 2; h >= 1; --h) {
      const v128_t above = wasm_i8x16_gt(grey, wasm_i8x16_swizzle(tables[h], count));
      count = wasm_v128_or(count, wasm_v128_and(above, bits[h]));
    }
    // The last halving's 1 is taken by subtracting its all-ones lanes, which the
    // compiler, left to itself, would make an and and an add.
    v128_t above = wasm_i8x16_gt(grey, wasm_i8x16_swizzle(tables[0], count));
    __asm__("" : "+r"(above));
    // The level's slot is the first level's, the count added (falling: subtracted).
    const v128_t slot = kFalling ? wasm_i8x16_add(wasm_i8x16_sub(first, count), above)
                                 : wasm_i8x16_sub(wasm_i8x16_add(first, count), above);
    wasm_v128_store(out + i, slot);
  }
  for (; i < n; ++i) out[i] = slots.slot[in[i]];
}

// out[i] := slots[in[i]] for i < n, 16 grey levels a vector, with the AVX2 version's
// eight tables of two slots an entry (below). A WebAssembly byte swizzle gives 0 for
// an index from 16 on, so table h, swizzled by a grey level less bit 4 and less 32 h,
// gives the pair of that level's table and nothing from any other: the eight ORed
// together hold every level's pair.
void LookUpSlots(std::uint8_t* __restrict out, const SlotTable& slots, int n,
                 const std::uint8_t* __restrict in) {
  constexpr int kTables = 8;
  constexpr int kEntries = 16;
  constexpr int kLanes = 16;
  v128_t tables[kTables];
  for (int h = 0; h < kTables; ++h) {
    const std::uint8_t* low = slots.data() + 2 * kEntries * h;
    // Slots are below 16, so the 16-bit shift moves no bit into the next byte.
    tables[h] =
        wasm_v128_or(wasm_v128_load(low), wasm_i16x8_shl(wasm_v128_load(low + kEntries), 4));
  }
  const v128_t lowNibble = wasm_i8x16_splat(0x0F);
  const v128_t bit4 = wasm_i8x16_splat(0x10);
  // Each table's indices are the last table's less one step. Hidden from the compiler,
  // the step stays one value (folded, it becomes seven constants, which the browsers
  // load anew in every round), and a comparison with zero stays one (it would become a
  // shift that the browsers make in five steps).
  int stepBytes = 2 * kEntries;
  int zeroBytes = 0;
  __asm__("" : "+r"(stepBytes), "+r"(zeroBytes));
  const v128_t step = wasm_i8x16_splat(static_cast<std::int8_t>(stepBytes));
  const v128_t zero = wasm_i8x16_splat(static_cast<std::int8_t>(zeroBytes));
  int i = 0;
#pragma clang loop unroll_count(4)
  for (; i + kLanes <= n; i += kLanes) {
    const v128_t grey = wasm_v128_load(in + i);
    v128_t index = wasm_v128_andnot(grey, bit4);
    v128_t pair = wasm_i8x16_swizzle(tables[0], index);
    for (int h = 1; h < kTables; ++h) {
      index = wasm_i8x16_sub(index, step);
      pair = wasm_v128_or(pair, wasm_i8x16_swizzle(tables[h], index));
    }
    // Bit 4 of each level shifted to its byte's sign bit (a 16-bit shift moves only bits
    // 5..7 on into the next byte): the levels whose slot is the upper half of the pair.
    const v128_t inUpper = wasm_i8x16_gt(zero, wasm_i16x8_shl(grey, 3));
    const v128_t chosen = wasm_v128_bitselect(wasm_u16x8_shr(pair, 4), pair, inUpper);
    wasm_v128_store(out + i, wasm_v128_and(chosen, lowNibble));
  }
  for (; i < n; ++i) out[i] = slots[in[i]];
}
#else
// out[i] := slots[in[i]] for i < n. The portable version reads eight grey levels per
// load and writes eight slots per store.
#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("default")))
#endif
void LookUpSlots(std::uint8_t* __restrict out, const SlotTable& slots, int n,
                 const std::uint8_t* __restrict in) {
  constexpr int kWord = 8;
  int i = 0;
  for (; i + kWord <= n; i += kWord) {
    std::uint64_t grey = 0;
    std::memcpy(&grey, in + i, kWord);
    std::uint64_t slot = 0;
    for (int k = 0; k < kWord; ++k) {
      slot |= std::uint64_t{slots[(grey >> (8 * k)) & 0xFF]} << (8 * k);
    }
    std::memcpy(out + i, &slot, kWord);
  }
  for (; i < n; ++i) out[i] = slots[in[i]];
}
#endif

#if defined(__x86_64__) || defined(__i386__)
// With AVX2 (x86 targets only) a byte shuffle looks 32 grey levels up in 16 entries
// at once, and a slot needs only four bits: entry j of table h holds the slots of
// grey levels 32 h + j (low four bits) and 32 h + 16 + j (high four bits), so eight
// shuffles by the grey levels' low four bits cover the whole table. Bits 5, 6 and 7 of
// a grey level pick its table (blends on the sign bit of the level shifted by 2, 1
// and 0), bit 4 its half of the entry.
__attribute__((target("avx2"))) void LookUpSlots(std::uint8_t* __restrict out,
                                                 const SlotTable& slots, int n,
                                                 const std::uint8_t* __restrict in) {
  constexpr int kTables = 8;
  constexpr int kEntries = 16;
  constexpr int kLanes = 32;
  __m256i tables[kTables];
  for (int h = 0; h < kTables; ++h) {
    const std::uint8_t* low = slots.data() + 2 * kEntries * h;
    const __m128i lowHalf = _mm_loadu_si128(reinterpret_cast<const __m128i*>(low));
    const __m128i highHalf = _mm_loadu_si128(reinterpret_cast<const __m128i*>(low + kEntries));
    // Slots are below 16, so the 16-bit shift moves no bit into the next byte.
    tables[h] = _mm256_broadcastsi128_si256(_mm_or_si128(lowHalf, _mm_slli_epi16(highHalf, 4)));
  }
  const __m256i lowNibble = _mm256_set1_epi8(0x0F);
  int i = 0;
  for (; i + kLanes <= n; i += kLanes) {
    const __m256i grey = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
    const __m256i entry = _mm256_and_si256(grey, lowNibble);
    __m256i pairs[kTables];
    for (int h = 0; h < kTables; ++h) pairs[h] = _mm256_shuffle_epi8(tables[h], entry);
    // The shifts are of 16-bit lanes: a byte's bits 5 and 6 reach its own sign bit.
    const __m256i bit5 = _mm256_slli_epi16(grey, 2);
    const __m256i bit6 = _mm256_slli_epi16(grey, 1);
    for (int h = 0; h < kTables / 2; ++h) {
      pairs[h] = _mm256_blendv_epi8(pairs[2 * h], pairs[2 * h + 1], bit5);
    }
    for (int h = 0; h < kTables / 4; ++h) {
      pairs[h] = _mm256_blendv_epi8(pairs[2 * h], pairs[2 * h + 1], bit6);
    }
    const __m256i pair = _mm256_blendv_epi8(pairs[0], pairs[1], grey);
    const __m256i upper = _mm256_srli_epi16(pair, 4);
    const __m256i slot =
        _mm256_and_si256(_mm256_blendv_epi8(pair, upper, _mm256_slli_epi16(grey, 3)), lowNibble);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), slot);
  }
  for (; i < n; ++i) out[i] = slots[in[i]];
}
#endif

// Draws pixels[0..count) through the slots from index start of page.
void DrawRun(int page, int start, const LutSlots& slots, int count,
             std::span<const std::uint8_t> pixels) {
  const int n = FitInPage(start, FitInSpan(count, pixels.size()));
  if (n == 0) return;
  std::uint8_t* out = TheMachine().video.Graphics(page).data() + start;
#if defined(__wasm_simd128__)
  if (slots.steps.counted) {
    if (slots.steps.flip == 0) {
      CountSlots<false>(out, slots, n, pixels.data());
    } else {
      CountSlots<true>(out, slots, n, pixels.data());
    }
    return;
  }
#endif
  LookUpSlots(out, slots.slot, n, pixels.data());
}

// The steps of slots ^ flip, or none (counted false) where some level's is below the
// one before. The steps add up to the last level's less the first's, 15 at most.
SlotSteps StepsOf(const SlotTable& slots, std::uint8_t flip) {
  SlotSteps steps;
  steps.start = slots[0] ^ flip;
  steps.flip = flip;
  steps.below.fill(std::numeric_limits<std::uint8_t>::max());
  std::size_t k = 0;
  for (std::size_t g = 1; g < slots.size(); ++g) {
    const int rise = (slots[g] ^ flip) - (slots[g - 1] ^ flip);
    if (rise < 0) return SlotSteps{};
    for (int r = 0; r < rise; ++r) steps.below[k++] = static_cast<std::uint8_t>(g - 1);
  }
  steps.counted = true;
  return steps;
}

// A column of height + 1 pixels upward from the pixel at index bottom: bottomSlot at
// the bottom, slot above it.
void DrawColumn(int page, int bottom, int height, std::uint8_t bottomSlot, std::uint8_t slot) {
  GraphicsPage& pixels = TheMachine().video.Graphics(page);
  for (int k = 0; k <= height; ++k) {
    const int index = bottom - k * kGraphicsWidth;
    if (!InPage(index)) break;
    pixels[index] = k == 0 ? bottomSlot : slot;
  }
  TheMachine().video.Touch();
}

}  // namespace

// The colour-write state only changes how the hardware takes a written byte; every
// service here already names the slot each pixel gets, so the states leave no trace.
void BeginColourWrite() {
}
void EndColourWrite() {
}

void ClearGraphicsPage() {
  TheMachine().video.ClearGraphics(kChartPage);
}

// Only the 16 slots and the border are loaded; the spare bytes of a table are not.
void SetPalette(std::span<const std::uint8_t> table) {
  PaletteRegisters registers = TheMachine().video.Palette();
  std::copy_n(table.begin(), std::min<std::size_t>(table.size(), registers.size()),
              registers.begin());
  TheMachine().video.SetPalette(registers);
}

void SetPaletteEntry(int index, std::uint8_t value, std::span<std::uint8_t> table) {
  if (index >= 0 && index < kPaletteSize && static_cast<std::size_t>(index) < table.size()) {
    table[index] = value;
  }
  SetPalette(table);
}

void PlotPixel(int page, int x, int rowOffset, int colour) {
  const int index = PixelIndex(x, rowOffset);
  if (!InPage(index)) return;
  TheMachine().video.Graphics(page)[index] = Slot(colour);
  TheMachine().video.Touch();
}

std::uint16_t SwapPixel(int page, int x, int rowOffset, int colour) {
  const int index = PixelIndex(x, rowOffset);
  if (!InPage(index)) return 0;
  std::uint8_t& pixel = TheMachine().video.Graphics(page)[index];
  const std::uint16_t old = pixel;
  pixel = Slot(colour);
  TheMachine().video.Touch();
  return old;
}

std::uint16_t PlotContrastPixel(int page, int x, int rowOffset, int colour) {
  const int index = PixelIndex(x, rowOffset);
  if (!InPage(index)) return 0;
  std::uint8_t& pixel = TheMachine().video.Graphics(page)[index];
  const std::uint16_t old = pixel;
  const std::uint8_t slot = Slot(colour);
  pixel = slot > old ? slot : 0;
  TheMachine().video.Touch();
  return old;
}

void FillBytes(int page, int col, int rowOffset, int count, int value) {
  const int start = PixelIndex(col * kPixelsPerByte, rowOffset);
  const int n = FitInPage(start, count * kPixelsPerByte);
  if (n == 0) return;
  std::fill_n(TheMachine().video.Graphics(page).data() + start, n, Slot(value));
  TheMachine().video.Touch();
}

void DrawVerticalBar(int page, int x, int rowOffset, int height,
                     const std::array<std::int16_t, 2>& colours) {
  DrawColumn(page, PixelIndex(x, rowOffset), height, Slot(colours[0]), Slot(colours[1]));
}

void DrawVerticalBarFromTable(int index, int x, int rowOffset, int height,
                              std::span<const std::uint8_t> table) {
  const std::uint8_t slot =
      index >= 0 && static_cast<std::size_t>(index) < table.size() ? Slot(table[index]) : 0;
  DrawColumn(kChartPage, PixelIndex(x, rowOffset), height, kTableBarBottomSlot, slot);
}

void DrawLutBar(int page, int col, int rowOffset, std::span<const std::uint8_t> lut) {
  const int target = page == kImagePage ? kImagePage : kChartPage;
  const SlotTable slots = SlotsOf(lut);
  GraphicsPage& pixels = TheMachine().video.Graphics(target);
  const int bottom = PixelIndex(col * kPixelsPerByte, rowOffset);
  for (int k = 0; k < kLutBarRows; ++k) {
    const int start = bottom - k * kGraphicsWidth;
    if (start < 0) break;
    const int n = FitInPage(start, kLutBarWidth);
    if (n > 0) std::fill_n(pixels.data() + start, n, slots[k]);
  }
  TheMachine().video.Touch();
}

LutSlots SlotsOfLut(std::span<const std::uint8_t> lut) {
  LutSlots slots;
  const std::size_t n = std::min(lut.size(), slots.slot.size());
  for (std::size_t g = 0; g < n; ++g) slots.slot[g] = Slot(lut[g]);
  slots.steps = StepsOf(slots.slot, 0);
  if (!slots.steps.counted) slots.steps = StepsOf(slots.slot, kSlotMask);
  return slots;
}

void DrawPixelRow(int col, int rowOffset, std::span<const std::uint8_t> lut, int count,
                  std::span<const std::uint8_t> pixels) {
  DrawPixelRow(col, rowOffset, SlotsOfLut(lut), count, pixels);
}

void DrawPixelRow(int col, int rowOffset, const LutSlots& slots, int count,
                  std::span<const std::uint8_t> pixels) {
  DrawPixelRowAt(col * kPixelsPerByte, rowOffset, slots, count * kPixelsPerByte, pixels);
}

void DrawPixelRowAt(int x, int rowOffset, std::span<const std::uint8_t> lut, int count,
                    std::span<const std::uint8_t> pixels) {
  DrawPixelRowAt(x, rowOffset, SlotsOfLut(lut), count, pixels);
}

void DrawPixelRowAt(int x, int rowOffset, const LutSlots& slots, int count,
                    std::span<const std::uint8_t> pixels) {
  DrawRun(kImagePage, PixelIndex(x, rowOffset), slots, count, pixels);
  TheMachine().video.Touch();
}

void DrawZoomedRows(int factor, int col, int rowOffset, std::span<const std::uint8_t> lut,
                    int count, int repeat, std::span<const std::uint8_t> pixels) {
  if (factor <= 0 || repeat <= 0) return;
  constexpr int kWidestFactor = 8;
  const int sourceCount =
      FitInSpan(factor == kWidestFactor ? count : count * kPixelsPerByte, pixels.size());
  const int start = PixelIndex(col * kPixelsPerByte, rowOffset);
  const int width = FitInPage(start, sourceCount * factor);
  if (width == 0) return;

  const SlotTable slots = SlotsOf(lut);
  std::uint8_t* first = TheMachine().video.Graphics(kChartPage).data() + start;
  for (int i = 0; i < width; i += factor) {
    std::fill_n(first + i, std::min(factor, width - i), slots[pixels[i / factor]]);
  }
  for (int r = 1; r < repeat; ++r) {
    const int rowStart = start + r * kGraphicsWidth;
    const int n = FitInPage(rowStart, width);
    if (n == 0) break;
    std::memcpy(first + r * kGraphicsWidth, first, static_cast<std::size_t>(n));
  }
  TheMachine().video.Touch();
}

void PlotScatterPoints(int page, int which, int offset, int count, std::span<const std::uint8_t> p,
                       std::span<const std::uint8_t> q) {
  if (offset < 0 || static_cast<std::size_t>(offset) >= q.size()) return;
  const int n = std::min({count, static_cast<int>(p.size()), static_cast<int>(q.size()) - offset});
  GraphicsPage& pixels = TheMachine().video.Graphics(page);
  const std::uint8_t* shifted = q.data() + offset;
  for (int i = 0; i < n; ++i) {
    const int u = which == 1 ? shifted[i] : p[i];
    const int v = which == 1 ? p[i] : shifted[i];
    pixels[(kScatterBottom - v) * kGraphicsWidth + kScatterLeft + u] = kScatterSlot;
  }
  TheMachine().video.Touch();
}

}  // namespace bandscope
