/*
 * Computes each filtered line from a few unfiltered ones held in memory, so the image can be
 * rewritten in place. Reading and writing back share the state's line buffer, which is free again
 * once its bytes have been converted or stored and drawn.
 */
#include "ops/filter_driver.h"

#include <algorithm>

#include "display/image_drawing.h"
#include "machine/video.h"
#include "screen/image_store.h"
#include "screen/key_input.h"
#include "screen/row_kernels.h"
#include "screen/text_services.h"

namespace bandscope {
namespace {

void ReadWindowLine(AppState& state, int line, int pixels, FilterLine& row) {
  // Lines and pixels are numbered from 1 in the display area and from 0 in the store, hence both
  // subtractions.
  FetchImageRow(state.lineBuffer, line - 1, state.imageSize.lineLength,
                state.displayArea.firstPixel - 1, pixels);
  BytesToWords(pixels, state.lineBuffer, row);
}

// Writes the filtered line back into the displayed part of its image line and draws it.
void WriteBackLine(AppState& state, const LutSlots& slots, int line, int pixels,
                   const FilterLine& out) {
  WordsToBytes(pixels, out, state.lineBuffer);
  StoreImageRowPart(state.lineBuffer, line - 1, state.imageSize.lineLength,
                    state.displayArea.firstPixel - 1, pixels);
  DrawDisplayedLine(state, slots, line);
}

}  // namespace

bool RunLineFilter(AppState& state, const LineFilter& filter) {
  const DisplayArea& area = state.displayArea;
  const int pixels = area.lastPixel - area.firstPixel + 1;
  const int lines = area.lastLine - area.firstLine + 1;
  // Refusing before the mode change keeps the old picture on screen, and guarantees that the first
  // window can be filled.
  if (pixels < filter.span || lines < filter.span) {
    Beep();
    return false;
  }
  std::array<FilterLine, kMaxFilterSpan> rows{};
  // The window's lines top to bottom; rotating the pointers recycles the top line's row.
  std::array<FilterLine*, kMaxFilterSpan> window{};
  const std::span<FilterLine*> used = std::span(window).first(filter.span);
  for (int i = 0; i < filter.span; ++i) {
    used[i] = &rows[i];
    ReadWindowLine(state, area.firstLine + i, pixels, *used[i]);
  }
  SetVideoMode(kGraphicsMode);
  const LutSlots slots = BeginImageDrawing(state);
  FilterLine out{};
  for (int top = area.firstLine;; ++top) {
    filter.filterRow(pixels, used, out);
    WriteBackLine(state, slots, top + filter.resultLine, pixels, out);
    const int next = top + filter.span;
    if (next > area.lastLine) break;
    // Rows A, B, C become B, C, A, and A, no longer needed, takes the next line.
    std::rotate(used.begin(), used.begin() + 1, used.end());
    ReadWindowLine(state, next, pixels, *used.back());
  }
  EndImageDrawing(state);
  ReadActionKey(ActionReadMode::kAnyKey);
  return true;
}

}  // namespace bandscope
