/*
 * Counts the grey levels of the displayed area and derives the bar heights and bin percentages
 * from the counts. RefreshHistogram calls ComputeHistogram only when the area differs from
 * state.histogramArea, which ComputeHistogram sets last.
 */
#include "display/histogram_cache.h"

#include <span>
#include <vector>

#include "screen/image_store.h"

namespace bandscope {

namespace {

// Bounds count from 1 and are inclusive; this check keeps the row fetches below within the store.
bool InsideStore(const DisplayArea& area, const ImageSize& size) {
  return area.firstLine >= 1 && area.firstLine <= area.lastLine &&
         area.lastLine <= kMaxImageLines && area.firstPixel >= 1 &&
         area.firstPixel <= area.lastPixel && area.lastPixel <= size.lineLength &&
         size.lineLength <= kMaxLineLength;
}

}  // namespace

std::int32_t AreaPixelCount(const DisplayArea& area) {
  return (area.lastPixel - area.firstPixel + 1) * (area.lastLine - area.firstLine + 1);
}

void ComputeHistogram(AppState& state, BinPercents& binPercents) {
  const DisplayArea& area = state.displayArea;
  const int count = area.lastPixel - area.firstPixel + 1;
  const int lines = area.lastLine - area.firstLine + 1;
  // Cleared before the check, so an area that fails it leaves zero counts for the scaling and
  // percentages that still follow.
  state.histogram.fill(0);
  if (InsideStore(area, state.imageSize)) {
    // The area's rows one after the other, counted in one call.
    const auto width = static_cast<std::size_t>(count);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(lines) * width);
    for (int line = area.firstLine; line <= area.lastLine; ++line) {
      const std::size_t start = static_cast<std::size_t>(line - area.firstLine) * width;
      FetchImageRow(std::span(pixels).subspan(start), line - 1, state.imageSize.lineLength,
                    area.firstPixel - 1, count);
    }
    AccumulateHistogram(state.histogram, pixels);
  }
  ScaleHistogram(state.histogram, state.barHeights, state.maskActive);
  ComputeBinPercents(state.histogram, lines, count, binPercents);
  state.histogramArea = state.displayArea;
}

void RefreshHistogram(AppState& state) {
  // Only the area is compared, so other changes do not cause a recount here.
  if (state.histogramArea == state.displayArea) return;
  state.statisticsValid = false;
  ComputeHistogram(state, state.histogramCache.binPercents);
}

}  // namespace bandscope
