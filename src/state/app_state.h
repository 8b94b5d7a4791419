// The program's long-lived record: the current image's description, the LUT and
// palette, the histogram cache, the row-offset table and the screen flags. A session
// owns one (shell/session.h); the main loop resets it to the values below at every
// start and passes it by reference to every operation.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "state/sidecar.h"

namespace bandscope {

namespace selection {
// What the menus hand the main loop: 0 quits, 1..16 are the main menu's items, 17..19
// the Modify-LUT actions, 20..23 the Modify-image actions, -1 the mask-range mode of
// the histogram screen.
enum Code : std::int16_t {
  kQuit = 0,
  kLoadImage = 1,
  kLoadLut = 2,
  kLoadPalette = 3,
  kDisplayImage = 4,
  kHistogram = 5,
  kModifyLut = 6,
  kModifyImage = 7,
  kModifyPalette = 8,
  kSaveImage = 9,
  kSaveLut = 10,
  kSavePalette = 11,
  kCursor = 12,
  kPrintImage = 13,
  kMultiImage = 14,
  kTransect = 15,
  kUndefined = 16,
  kLinearStretch = 17,
  kEqualization = 18,
  kManualStretch = 19,
  kSubimage = 20,
  kZoom = 21,
  kSmooth = 22,
  kGradients = 23,
  kMaskRange = -1,
};
}  // namespace selection

using MenuSelection = selection::Code;

inline constexpr int kLutSize = 256;
inline constexpr int kPaletteBytes = 20;
inline constexpr int kMaxImageLines = 256;
inline constexpr int kMaxLineLength = 512;
inline constexpr int kScreenRows = 320;

// Entry g is the palette slot of grey level g; 16 marks a level the manual stretch
// has not painted (shown as slot 0, only the low four bits are drawn).
using Lut = std::array<std::uint8_t, kLutSize>;
// Slots 0..15 as 6-bit colours, the border colour, three spare bytes.
using Palette = std::array<std::uint8_t, kPaletteBytes>;

// Which part of the image is shown and where: image lines and pixels are 1-based.
struct DisplayArea {
  std::int16_t firstLine = 0;
  std::int16_t lastLine = 0;
  std::int16_t firstPixel = 0;
  std::int16_t lastPixel = 0;
  std::int16_t areaLeft = 0;
  std::int16_t areaTop = 0;
  std::int16_t originLeft = 0;
  std::int16_t originTop = 0;

  friend bool operator==(const DisplayArea&, const DisplayArea&) = default;
};

struct ImageSize {
  std::int16_t lineCount = 0;
  std::int16_t lineLength = 0;  // bytes per stored line
  std::int16_t quadCount = 0;   // (lineLength - 1) div 4 + 1

  friend bool operator==(const ImageSize&, const ImageSize&) = default;
};

// Screen corners x1, y1, x2, y2 handed between area selection and the operations.
struct AreaRect {
  std::int16_t x1 = 0;
  std::int16_t y1 = 0;
  std::int16_t x2 = 0;
  std::int16_t y2 = 0;

  friend bool operator==(const AreaRect&, const AreaRect&) = default;
};

// The start rectangle offered to area selection for an area of width x height pixels
// whose top-left pixel is at (left, top + 1): from a third of the way in to about three
// fifths (the end is truncated).
inline AreaRect StartAreaRect(int left, int top, int width, int height) {
  constexpr float kEndDivisor = 1.67f;
  const auto s16 = [](auto v) { return static_cast<std::int16_t>(v); };
  return AreaRect{s16(left + width / 3), s16(top + height / 3),
                  s16(static_cast<float>(left) + static_cast<float>(width) / kEndDivisor),
                  s16(static_cast<float>(top) + static_cast<float>(height) / kEndDivisor)};
}

inline constexpr Lut InitialLut() {
  Lut lut{};
  for (int g = 0; g < kLutSize; ++g) lut[g] = static_cast<std::uint8_t>(g / 16);
  return lut;
}

inline constexpr Palette kInitialPalette = {0,  1,  2,  3,  4,  5,  20, 7, 56, 57,
                                            58, 59, 60, 61, 62, 63, 0,  0, 0,  0};

// The five statistics of the histogram screen.
struct HistogramStatistics {
  float mean = 0.0F;  // mean grey level
  float standardDeviation = 0.0F;
  float skewness = 0.0F;
  float pointedness = 0.0F;  // kurtosis, nothing subtracted
  float entropy = 0.0F;      // bits

  friend bool operator==(const HistogramStatistics&, const HistogramStatistics&) = default;
};

// Integer percentage of the counted pixels per bin.
using BinPercents = std::array<std::int16_t, 256>;

// What the histogram screen derives from `histogram`, kept with it between visits; the
// statistics are valid while `statisticsValid` holds.
struct HistogramCache {
  BinPercents binPercents{};
  HistogramStatistics statistics{};

  friend bool operator==(const HistogramCache&, const HistogramCache&) = default;
};

struct AppState {
  MenuSelection selection = selection::kQuit;
  Lut lut = InitialLut();
  Palette palette = kInitialPalette;
  DisplayArea displayArea;
  ImageSize imageSize;
  AreaRect areaRect;
  // Copy of displayArea the histogram was counted for; firstLine -1: none valid.
  DisplayArea histogramArea;
  std::array<std::int32_t, 256> histogram{};
  std::array<std::int16_t, 256> barHeights{};
  bool statisticsValid = false;
  HistogramCache histogramCache;
  std::int32_t stretchLeftBin = 0;
  bool maskActive = false;
  bool pixelExactDisplay = false;
  bool imageLoaded = false;
  bool imageDisplayed = false;
  bool imageToggle = false;
  bool screenToggle = true;
  // The loaded image's sidecar, when a NAME.GEO beside it describes an image of its
  // size: the part displayArea shows lies at pixel firstPixel, line firstLine of it.
  std::optional<Sidecar> imageSidecar;
  std::array<std::uint8_t, kMaxLineLength> lineBuffer{};
  // Entry r (1-based, index r) is the byte offset (r - 1) x 80 of screen row r; index 0
  // is unused so that the program's 1-based row numbers index it directly.
  std::array<std::int16_t, kScreenRows + 1> rowOffsets{};

  friend bool operator==(const AppState&, const AppState&) = default;
};

}  // namespace bandscope
