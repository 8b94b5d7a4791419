// The histogram screen on graphics page 0, shared by the histogram display and the
// contrast modes: its geometry and colours, the bar chart, the framed read-outs at
// the bottom, the help key and the y/n question. Pixel rows are 1-based here.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "display/histogram_kernels.h"
#include "machine/video.h"
#include "screen/answers.h"
#include "screen/graphics_services.h"
#include "screen/screen_view.h"
#include "screen/text_services.h"
#include "state/app_state.h"

namespace bandscope {

inline constexpr int kHistogramBaseRow = 300;
inline constexpr int kAxisColumn = 64;
inline constexpr int kAxisHeight = 256;
inline constexpr int kFirstBarColumn = 65;  // bin 1
inline constexpr int kLastBarColumn = 575;  // bin 256
inline constexpr int kReadoutRow = 23;
// The bottom frame row of the manual stretch's colour bar under the chart.
inline constexpr int kColourBarBottomRow = 339;

// Colours of a bar: its bottom pixel on the baseline, then the rest.
using BarColours = std::array<std::int16_t, 2>;
inline constexpr BarColours kNormalBar = {2, 7};
inline constexpr BarColours kCursorBar = {10, 10};
inline constexpr BarColours kLeftRegionBar = {9, 9};
inline constexpr BarColours kRightRegionBar = {12, 12};

inline constexpr PageAttr kChartFrameAttr = MakePageAttr(kChartPage, 2);
inline constexpr PageAttr kChartTextAttr = MakePageAttr(kChartPage, 7);

// Shown again on the chart after an image preview: the palette of the graphics mode.
inline constexpr const PaletteRegisters& kDefaultPaletteTable = kStandardPalette;

constexpr int BarColumn(int bin) {
  return 63 + 2 * bin;
}
constexpr int GapColumn(int bin) {
  return 64 + 2 * bin;
}

// Where a pointer names a bin: its bar and gap columns, from the top of the axis down to
// the colour bar of the manual stretch under the chart (screen rows from 1).
inline constexpr ScreenBox kBinColumns = {BarColumn(1), kHistogramBaseRow - kAxisHeight,
                                          GapColumn(kBinCount), kColourBarBottomRow};
// The bin whose bar or gap column is pixel column x; x must lie in kBinColumns.
constexpr int BinAtColumn(int x) {
  return (x - BarColumn(0)) / 2;
}

// The lines of a histogram screen as its key loop stands at a wait: the cursor (the
// histogram display), the mask line, or the two lines of the linear stretch.
struct HistogramLines {
  enum class Kind { kCursor, kMaskLine, kStretchLines };
  Kind kind = Kind::kCursor;
  int leftBin = 1;  // the cursor, the mask line or the left line
  int rightBin = kBinCount;
};

// Where the cursor and the boundary lines stand during one visit of the screen, and
// the percentages of the regions they bound. The left line's bin is the state's
// stretchLeftBin.
struct HistogramScreen {
  explicit HistogramScreen(const BinPercents& percents)
      : binPercents(percents), leftPercent(percents.front()), rightPercent(percents.back()) {}

  const BinPercents& binPercents;
  std::int16_t cursorX = kFirstBarColumn;
  std::int16_t leftLineX = kFirstBarColumn;
  std::int16_t rightLineX = kLastBarColumn;
  std::int32_t rightBin = kBinCount;
  std::int16_t leftPercent;
  std::int16_t rightPercent;
  // The values of the read-outs, redrawn only where their digits change.
  ReadoutText readout;
};

// The bar of `bin` at column x (normally BarColumn(bin)), its cached height high.
void DrawBinBar(const AppState& state, int bin, int x, BarColours colours);
void DrawBars(const AppState& state, int firstBin, int lastBin, BarColours colours);

// Clears page 0 and draws the baseline and the axis.
void DrawChartAxes();
// The axes and every bar in the normal colours.
void DrawHistogramBase(const AppState& state);
// The axes, bins 1..leftBin in the left region's colours, bins rightBin..256 in the
// right region's and the bins between in the normal ones.
void DrawRegionChart(const AppState& state, int leftBin, int rightBin);

// Frames spanning text rows 22..24 between the given first and last columns.
void DrawReadoutFrames(std::initializer_list<std::array<int, 2>> columns);
// Text on the read-out row of the chart, the cursor left where it was: the labels, and
// the values through the screen's read-out text.
void WriteReadout(std::string_view text, int column);
void WriteReadoutValue(ReadoutText& readout, std::string_view digits, int column);
void WriteReadout3(ReadoutText& readout, int value, int column);

// The help key of the graphics screens: the topic in the text-mode help window, then
// back to graphics mode with display memory kept. Page 0 is lost: callers redraw it.
void ShowHelpOverGraphics(int topic);

inline constexpr std::string_view kOverlayQuestion =
    "Do you want to overlay this stretch [y/n] ?  ";
// Asks on the read-out lines until the key is y, Y, n, N or Esc; the key is echoed at
// answerColumn.
Answer AskYesNo(std::string_view question, int answerColumn);
// The overlay question of the stretches.
Answer AskOverlay();

}  // namespace bandscope
