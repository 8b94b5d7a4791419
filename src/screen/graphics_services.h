// Graphics-page services: write states, palette, single pixels, runs, bars, image
// rows, zoomed rows and scattergram points. Pages are 640 x 350 palette slots; a row
// is named by its byte offset 80 y in a page (taken from rowOffsets). None of them
// checks its arguments: callers stay inside the page.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace bandscope {

inline constexpr int kChartPage = 0;
inline constexpr int kImagePage = 1;

void BeginColourWrite();
void EndColourWrite();
// Every pixel of page 0 becomes slot 0.
void ClearGraphicsPage();
// Loads slots 0..15 and the border from table[0..16].
void SetPalette(std::span<const std::uint8_t> table);
// table[index] := value (index 0..16), then loads the whole table.
void SetPaletteEntry(int index, std::uint8_t value, std::span<std::uint8_t> table);
// array[index] zero-extended; 0 for an index outside the array.
inline std::uint16_t ByteAt(int index, std::span<const std::uint8_t> array) {
  return index >= 0 && static_cast<std::size_t>(index) < array.size() ? array[index] : 0;
}

void PlotPixel(int page, int x, int rowOffset, int colour);
// Returns the old slot; the pixel takes colour.
std::uint16_t SwapPixel(int page, int x, int rowOffset, int colour);
// Returns the old slot; the pixel takes colour when colour > old, otherwise slot 0.
std::uint16_t PlotContrastPixel(int page, int x, int rowOffset, int colour);

// The 8 x count pixels from x = 8 col take slot value.
void FillBytes(int page, int col, int rowOffset, int count, int value);
// height + 1 pixels upward from the row: the bottom one colours[0], the rest colours[1].
void DrawVerticalBar(int page, int x, int rowOffset, int height,
                     const std::array<std::int16_t, 2>& colours);
// The same shape on page 0: bottom pixel slot 2, the others slot table[index].
void DrawVerticalBarFromTable(int index, int x, int rowOffset, int height,
                              std::span<const std::uint8_t> table);
// A 16-pixel-wide, 256-row bar upward from the row: row k from the bottom shows lut[k].
// page 1 draws on page 1, any other value on page 0.
void DrawLutBar(int page, int col, int rowOffset, std::span<const std::uint8_t> lut);

// Slots that never fall (or never rise) as the grey level rises, as LUTs from a
// stretch or an equalization are, written as a count of steps: the slot of grey level
// g is (start + the number of k with g > below[k]) ^ flip, flip 0 or 15, the unused
// steps 255. counted is false for a table not of that shape.
struct SlotSteps {
  bool counted = false;
  std::uint8_t start = 0;
  std::uint8_t flip = 0;
  std::array<std::uint8_t, 15> below{};
};

// The slot each grey level shows in: the low four bits of its LUT entry (0 for entries
// a short table lacks), and the same slots as steps where they take that shape (the
// web page's build draws those with compares, cheaper there than table lookups). Made
// once for a picture, so that its rows are drawn without reducing the LUT again for each.
struct LutSlots {
  std::array<std::uint8_t, 256> slot{};
  SlotSteps steps;
};
LutSlots SlotsOfLut(std::span<const std::uint8_t> lut);

// Page 1: the 8 x count pixels from x = 8 col show lut[pixels[i]].
void DrawPixelRow(int col, int rowOffset, std::span<const std::uint8_t> lut, int count,
                  std::span<const std::uint8_t> pixels);
void DrawPixelRow(int col, int rowOffset, const LutSlots& slots, int count,
                  std::span<const std::uint8_t> pixels);
// Page 1: the count pixels from column x show lut[pixels[i]].
void DrawPixelRowAt(int x, int rowOffset, std::span<const std::uint8_t> lut, int count,
                    std::span<const std::uint8_t> pixels);
void DrawPixelRowAt(int x, int rowOffset, const LutSlots& slots, int count,
                    std::span<const std::uint8_t> pixels);
// Page 0: one source row drawn repeat times downward, each pixel factor pixels wide
// (1, 2, 4 or 8) from x = 8 col. count is in groups of 8 source pixels for factors
// 1, 2 and 4, and in source pixels for factor 8.
void DrawZoomedRows(int factor, int col, int rowOffset, std::span<const std::uint8_t> lut,
                    int count, int repeat, std::span<const std::uint8_t> pixels);
// For i = 0..count-1: which = 1 gives v = p[i], u = q[offset + i], else u = p[i],
// v = q[offset + i]; pixel (192 + u, 286 - v) takes slot 15.
void PlotScatterPoints(int page, int which, int offset, int count, std::span<const std::uint8_t> p,
                       std::span<const std::uint8_t> q);

}  // namespace bandscope
