/*
 * Puts what a screen waiting for a key shows into a line of text. DescribeScreen tries the wait's
 * view against one shape after another, and the first match decides the wording. The shape gives
 * positions, while the state adds what the shape lacks, such as counts, statistics and palette
 * slots. A view that matches none gives an empty string.
 */
#include "values/screen_description.h"

#include <cstdio>

#include "display/histogram_screen.h"
#include "display/slot_legend.h"
#include "ops/pointer_shapes.h"
#include "ops/transect_plot.h"
#include "values/pixel_place.h"

namespace bandscope {
namespace {

std::string Number(int value) {
  return std::to_string(value);
}

// To the four decimals the statistics line shows.
std::string Figure(float value) {
  // snprintf cuts a longer figure short instead of running past the buffer.
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", static_cast<double>(value));
  return text;
}

// Bin b of the chart is grey level b - 1.
std::string BinText(const AppState& state, int bin) {
  // Bin has to be 1 to 256, because the grey level indexes the histogram directly: bin 131 reads
  // histogram[130].
  const int grey = bin - 1;
  return "grey level " + Number(grey) + ", count " +
         Number(static_cast<int>(state.histogram[grey]));
}

std::string HistogramText(const HistogramLines& lines, const AppState& state) {
  switch (lines.kind) {
    case HistogramLines::Kind::kStretchLines:
      return "Linear stretch: left line at grey level " + Number(lines.leftBin - 1) +
             ", right line at grey level " + Number(lines.rightBin - 1) + ".";
    case HistogramLines::Kind::kMaskLine:
      return "Histogram: mask line at " + BinText(state, lines.leftBin) + ".";
    case HistogramLines::Kind::kCursor: break;
  }
  std::string text = "Histogram";
  // While the flag is false the cached figures do not belong to the current histogram, so the text
  // goes straight on to the cursor.
  if (state.statisticsValid) {
    const HistogramStatistics& s = state.histogramCache.statistics;
    text += ": mean value " + Figure(s.mean) + ", standard deviation " +
            Figure(s.standardDeviation) + ", skewness " + Figure(s.skewness) + ", pointedness " +
            Figure(s.pointedness) + ", entropy " + Figure(s.entropy);
  }
  return text + ". Cursor at " + BinText(state, lines.leftBin) + ".";
}

std::string CornersText(const MarkedCorners& marked) {
  const SelectionCorners& c = marked.corners;
  // Every kind other than kKindLine is worded as a rectangle.
  const std::string what = marked.kind == kKindLine ? "Line from " : "Rectangle from ";
  return what + "x " + Number(c.x1) + ", y " + Number(c.y1) + " to x " + Number(c.x2) + ", y " +
         Number(c.y2) + " on the screen.";
}

std::string TransectText(const TransectPoints& points, const AppState& state) {
  // With no points, end(0) and end(points.count - 1) would have nothing to read.
  if (points.count <= 0) return "";
  const auto end = [&state, &points](int k) {
    // Only the position, counted from 1, is taken from the place; the grey level printed is the
    // one stored with the transect.
    const PixelPlace place = PlaceOfPixel(state, points.column[k], points.line[k]);
    return "X " + Number(place.x) + ", Y " + Number(place.y) + " (grey level " +
           Number(points.grey[k]) + ")";
  };
  return "Transect " + Number(points.transect) + ": " + Number(points.count) + " points from " +
         end(0) + " to " + end(points.count - 1) + ".";
}

}  // namespace

std::string DescribeScreen(const KeyWait& wait, const AppState& state) {
  const ScreenView* view = wait.view;
  if (const auto* lines = ShapeOf<HistogramLines>(view)) return HistogramText(*lines, state);
  if (const auto* cursor = ShapeOf<ManualStretchCursor>(view)) {
    return "Manual stretch: cursor at grey level " + Number(cursor->cursorBin - 1) + ", slot " +
           Number(cursor->slot) + ".";
  }
  if (const auto* slots = ShapeOf<PaletteSlots>(view)) {
    return "Palette: slot " + Number(slots->slot) + ", colour " + Number(slots->colour) + ".";
  }
  // Gives nothing for a view without a cursor grid, so the shapes below still get their turn.
  if (const auto place = ScreenPlace(wait, state)) {
    // COLOUR is the LUT entry as stored, so a level the manual stretch has not painted reads 16
    // although it is drawn as slot 0.
    return "X = " + Number(place->x) + ", Y = " + Number(place->y) +
           ", f(X,Y) = " + Number(place->grey) + ", COLOUR = " + Number(state.lut[place->grey]) +
           ".";
  }
  if (const auto* marked = ShapeOf<MarkedCorners>(view)) return CornersText(*marked);
  if (const auto* points = ShapeOf<TransectPoints>(view)) return TransectText(*points, state);
  return "";
}

}  // namespace bandscope
