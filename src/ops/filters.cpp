// Both filters slide a window of 3 (smoothing) or 2 (gradients) unfiltered lines down
// the displayed part: each line is read from the ImageStore once, before any line it
// helps to compute is written back, and every finished line is drawn at once.
#include "ops/filters.h"

#include <array>
#include <cstdint>

#include "machine/video.h"
#include "ops/filter_kernels.h"
#include "screen/graphics_services.h"
#include "screen/image_store.h"
#include "screen/key_input.h"
#include "screen/row_kernels.h"
#include "screen/text_services.h"

namespace bandscope {

namespace {

constexpr int kGroupPixels = 8;
constexpr int kLutBarColumn = 73;
constexpr int kLutBarBaseRow = 288;
constexpr int kSmoothSpan = 3;
constexpr int kGradientSpan = 2;

using WindowRow = std::array<std::int16_t, kMaxLineLength>;

// The displayed part's pixels per line and its number of lines.
struct PartSize {
  int pixels;
  int lines;
};

PartSize SizeOf(const DisplayArea& area) {
  return {area.lastPixel - area.firstPixel + 1, area.lastLine - area.firstLine + 1};
}

void ReadWindowRow(AppState& state, int line, int pixels, WindowRow& row) {
  FetchImageRow(state.lineBuffer, line - 1, state.imageSize.lineLength,
                state.displayArea.firstPixel - 1, pixels);
  BytesToWords(pixels, state.lineBuffer, row);
}

// Writes the filtered line back into the displayed part of its image line and draws it
// on the display's current path.
void WriteBackLine(AppState& state, int line, int pixels, const WindowRow& out) {
  const DisplayArea& area = state.displayArea;
  WordsToBytes(pixels, out, state.lineBuffer);
  StoreImageRowPart(state.lineBuffer, line - 1, state.imageSize.lineLength, area.firstPixel - 1,
                    pixels);
  if (state.pixelExactDisplay) {
    DrawPixelRowAt(area.originLeft + area.firstPixel - 1, state.rowOffsets[line + area.originTop],
                   state.lut, pixels, state.lineBuffer);
  } else {
    DrawPixelRow(area.areaLeft / kGroupPixels, state.rowOffsets[line + area.areaTop], state.lut,
                 pixels / kGroupPixels, state.lineBuffer);
  }
}

void BeginResultDisplay(const AppState& state) {
  SetVideoMode(kGraphicsMode);
  SetDisplayPage(kImagePage);
  SetPalette(state.palette);
  BeginColourWrite();
}

void EndResultDisplay(const AppState& state) {
  DrawLutBar(kImagePage, kLutBarColumn, state.rowOffsets[kLutBarBaseRow], state.lut);
  EndColourWrite();
  ReadActionKey(0);
}

}  // namespace

void SmoothImage(AppState& state) {
  const PartSize size = SizeOf(state.displayArea);
  if (size.pixels < kSmoothSpan || size.lines < kSmoothSpan) {
    Beep();
    return;
  }
  std::array<WindowRow, kSmoothSpan> window{};
  WindowRow out{};
  const int firstLine = state.displayArea.firstLine;
  const int lastLine = state.displayArea.lastLine;
  for (int i = 0; i < kSmoothSpan; ++i) ReadWindowRow(state, firstLine + i, size.pixels, window[i]);
  BeginResultDisplay(state);
  int oldest = 0;
  for (int line = firstLine + 1;; ++line) {
    SmoothRow(size.pixels - 2, window[0], window[1], window[2], out);
    out[0] = 0;
    out[size.pixels - 1] = 0;
    WriteBackLine(state, line, size.pixels, out);
    if (line == lastLine - 1) break;
    ReadWindowRow(state, line + 2, size.pixels, window[oldest]);
    oldest = (oldest + 1) % kSmoothSpan;
  }
  EndResultDisplay(state);

  DisplayArea& area = state.displayArea;
  ++area.firstLine;
  --area.lastLine;
  ++area.firstPixel;
  --area.lastPixel;
  ++area.areaLeft;
  ++area.areaTop;
  AreaRect& rect = state.areaRect;
  ++rect.x1;
  ++rect.y1;
  --rect.x2;
  --rect.y2;
  state.pixelExactDisplay = true;
}

void GradientImage(AppState& state) {
  const PartSize size = SizeOf(state.displayArea);
  if (size.pixels < kGradientSpan || size.lines < kGradientSpan) {
    Beep();
    return;
  }
  std::array<WindowRow, kGradientSpan> window{};
  WindowRow out{};
  const int firstLine = state.displayArea.firstLine;
  const int lastLine = state.displayArea.lastLine;
  for (int i = 0; i < kGradientSpan; ++i) {
    ReadWindowRow(state, firstLine + i, size.pixels, window[i]);
  }
  BeginResultDisplay(state);
  int older = 0;
  for (int line = firstLine + 1;; ++line) {
    RobertsRow(size.pixels - 1, window[older], window[1 - older], out);
    out[size.pixels - 1] = 0;
    WriteBackLine(state, line - 1, size.pixels, out);
    if (line == lastLine) break;
    ReadWindowRow(state, line + 1, size.pixels, window[older]);
    older = 1 - older;
  }
  EndResultDisplay(state);

  --state.displayArea.lastLine;
  --state.displayArea.lastPixel;
  state.pixelExactDisplay = true;
}

}  // namespace bandscope
