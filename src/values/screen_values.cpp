/*
 * Turns the view that a waiting screen published into one table of doubles. ScreenValues tries the
 * possible shapes of the view in a fixed order, and the first that fits picks the builder. The
 * builders for histogram, LUT and palette copy arrays by index, while the others place or count
 * single pixels. A builder fills the header and the rows separately, so both must add their cells
 * in the same order and under the same conditions.
 */
#include "values/screen_values.h"

#include <array>
#include <cmath>
#include <map>

#include "display/histogram_screen.h"
#include "display/slot_legend.h"
#include "multi/ratio_images.h"
#include "multi/scattergram.h"
#include "ops/pointer_shapes.h"
#include "ops/transect_plot.h"
#include "screen/image_store.h"
#include "values/pixel_place.h"

namespace bandscope {
namespace {

ValuesTable NewTable(std::string name, std::vector<std::string> columns) {
  ValuesTable table;
  table.name = std::move(name);
  table.columns = std::move(columns);
  return table;
}

// Bin b of the chart is grey level b - 1.
ValuesTable HistogramTable(const AppState& state, bool withStatistics) {
  ValuesTable table = NewTable("histogram", {"grey", "count"});
  // Levels without pixels keep their row, so the row index equals the grey level.
  for (int grey = 0; grey < kBinCount; ++grey) {
    table.rows.push_back({static_cast<double>(grey), static_cast<double>(state.histogram[grey])});
  }
  // Figures are added only for the caller that asks and only while the cached statistics are
  // valid; otherwise the list stays empty and the text output leaves its block out.
  if (withStatistics && state.statisticsValid) {
    // To the four decimals the statistics line shows.
    const auto shown = [](float value) { return std::round(double{value} * 1e4) / 1e4; };
    const HistogramStatistics& s = state.histogramCache.statistics;
    table.figures = {{"mean", shown(s.mean)},
                     {"standard deviation", shown(s.standardDeviation)},
                     {"skewness", shown(s.skewness)},
                     {"pointedness", shown(s.pointedness)},
                     {"entropy", shown(s.entropy)}};
  }
  return table;
}

// The stretches colour each bar by the LUT: slot 16 is a level not painted yet.
ValuesTable LutTable(const AppState& state) {
  ValuesTable table = NewTable("lut", {"grey", "count", "slot"});
  for (int grey = 0; grey < kLutSize; ++grey) {
    table.rows.push_back({static_cast<double>(grey), static_cast<double>(state.histogram[grey]),
                          static_cast<double>(state.lut[grey])});
  }
  return table;
}

// The slot number is the index into the palette, counted from 0, and the colour is the stored
// entry as a plain number.
ValuesTable PaletteTable(const Palette& palette) {
  ValuesTable table = NewTable("palette", {"slot", "colour"});
  for (int slot = 0; slot < kSlotCount; ++slot) {
    table.rows.push_back({static_cast<double>(slot), static_cast<double>(palette[slot])});
  }
  return table;
}

// The columns of place that the image's sidecar gives, after those every table has.
void AddPlaceColumns(const PixelPlace& place, std::vector<std::string>& columns) {
  // East and north come as a pair: only east is tested, and AddPlaceCells reads north on the
  // strength of that test.
  if (place.east) columns.insert(columns.end(), {"east", "north"});
  if (place.value) columns.emplace_back("value");
}

// Appends in the same order and under the same tests as AddPlaceColumns; a change to one needs the
// same change in the other, or cells end up under the wrong header.
void AddPlaceCells(const PixelPlace& place, std::vector<double>& row) {
  if (place.east) row.insert(row.end(), {*place.east, *place.north});
  if (place.value) row.push_back(*place.value);
}

ValuesTable ReadoutTable(const AppState& state, const PixelPlace& place) {
  ValuesTable table = NewTable("readout", {"x", "y", "grey", "slot"});
  AddPlaceColumns(place, table.columns);
  std::vector<double> row = {static_cast<double>(place.x), static_cast<double>(place.y),
                             static_cast<double>(place.grey),
                             static_cast<double>(state.lut[place.grey])};
  AddPlaceCells(place, row);
  table.rows.push_back(std::move(row));
  return table;
}

// Each point's grey level as plotted, and on the map its distance from the first point.
ValuesTable TransectTable(const AppState& state, const TransectPoints& points) {
  ValuesTable table = NewTable("transect", {"transect", "point", "x", "y", "grey"});
  // Must come before the first point is read below; without points the table is a header and no
  // rows.
  if (points.count <= 0) return table;
  // The first point does two jobs: it decides which optional columns the whole table has, and it
  // is the origin of the distances. Rows match the header as long as each later point has the same
  // optional parts as this one.
  const PixelPlace first = PlaceOfPixel(state, points.column[0], points.line[0]);
  if (first.east) table.columns.insert(table.columns.end(), {"east", "north", "distance"});
  if (first.value) table.columns.emplace_back("value");
  for (int k = 0; k < points.count; ++k) {
    const PixelPlace place = PlaceOfPixel(state, points.column[k], points.line[k]);
    std::vector<double> row = {static_cast<double>(points.transect), static_cast<double>(k + 1),
                               static_cast<double>(place.x), static_cast<double>(place.y),
                               static_cast<double>(points.grey[k])};
    if (place.east) {
      // The distance is the straight line from the first point, not the sum of the steps between:
      // 30 east and 40 north of it gives 50, and the first row gives 0.
      row.insert(row.end(), {*place.east, *place.north,
                             std::hypot(*place.east - *first.east, *place.north - *first.north)});
    }
    if (place.value) row.push_back(*place.value);
    table.rows.push_back(std::move(row));
  }
  return table;
}

// How many pixels fall on each point of the square: the pairs the plot sets, counted.
ValuesTable ScattergramTable(const AppState& state, const ScattergramPoints& points) {
  ValuesTable table = NewTable("scattergram", {"across", "up", "count"});
  // The map holds only pairs that occur, so points without pixels get no row, and it keeps the
  // rows sorted by across, then by up.
  std::map<std::pair<int, int>, int> counts;
  // The pixel range counts from 1 and includes both ends: pixels 9 to 50 give offset 8 and count
  // 42.
  const int offset = points.pixels.first - 1;
  const int count = points.pixels.last - points.pixels.first + 1;
  // offset + count is the last pixel of the range, so this bound keeps the indexing of both line
  // buffers inside kMaxLineLength. An empty range returns the header alone.
  if (count <= 0 || offset + count > kMaxLineLength) return table;
  SecondLine second{};
  std::array<std::uint8_t, kMaxLineLength> current{};
  for (int line = points.lines.first; line <= points.lines.last; ++line) {
    // A line that can't be read ends the counting, and the table keeps the pairs of the lines
    // before it.
    if (!points.reader->ReadLine(line, second)) break;
    // Lines count from 1 here and from 0 in the image store. The fetched part starts at index 0 of
    // current, whereas second is indexed from the start of its line, so only second needs the
    // offset below.
    FetchImageRow(current, line - 1, state.imageSize.lineLength, offset, count);
    for (int i = 0; i < count; ++i) {
      const int mine = current[i];
      const int other = second[offset + i];
      // With currentAsY the stored image runs up: a stored 10 over a 20 from the reader counts at
      // (20, 10), otherwise at (10, 20). A new pair starts from zero.
      counts[points.currentAsY ? std::pair{other, mine} : std::pair{mine, other}] += 1;
    }
  }
  for (const auto& [cell, n] : counts) {
    table.rows.push_back({static_cast<double>(cell.first), static_cast<double>(cell.second),
                          static_cast<double>(n)});
  }
  return table;
}

// The ratio scattergram while its range is marked: the points (denominator across,
// numerator up) and the range the corners give, with the stretch it makes.
ValuesTable RatioTable(const AppState& state, const ScattergramPoints& points,
                       const SelectionCorners& c) {
  // The new headers fit because the scattergram's cells are already in the order across, up,
  // count.
  ValuesTable table = ScattergramTable(state, points);
  table.name = "ratio";
  table.columns = {"denominator", "numerator", "count"};
  const auto corner = [](int value) { return static_cast<std::int16_t>(value); };
  const RatioParams params =
      ComputeRatioParams({corner(c.x1), corner(c.y1), corner(c.x2), corner(c.y2)});
  table.figures = {{"ratio at first corner", RatioAt(c.x1, c.y1)},
                   {"ratio at second corner", RatioAt(c.x2, c.y2)},
                   {"k", params.k},
                   {"offset", params.offset}};
  return table;
}

}  // namespace

// The order of the tests matters where a view could satisfy more than one: the ratio check looks
// inside the marked corners, and the read-out is tried before the transect and the plain
// scattergram.
std::optional<ValuesTable> ScreenValues(const KeyWait& wait, const AppState& state) {
  const ScreenView* view = wait.view;
  if (const auto* lines = ShapeOf<HistogramLines>(view)) {
    // Stretch lines need the slot of each level, so they get the LUT table; of the other kinds,
    // only the cursor asks for statistics.
    if (lines->kind == HistogramLines::Kind::kStretchLines) return LutTable(state);
    return HistogramTable(state, lines->kind == HistogramLines::Kind::kCursor);
  }
  if (ShapeOf<ManualStretchCursor>(view) != nullptr) return LutTable(state);
  if (const auto* marked = ShapeOf<MarkedCorners>(view)) {
    // Corners marked on anything but a scattergram fall through to the tests below.
    if (const auto* points = ShapeOf<ScattergramPoints>(marked->within)) {
      return RatioTable(state, *points, marked->corners);
    }
  }
  if (const auto* slots = ShapeOf<PaletteSlots>(view)) {
    // A palette carried by the view takes precedence over the one in the state.
    return PaletteTable(slots->palette != nullptr ? *slots->palette : state.palette);
  }
  if (const auto place = ScreenPlace(wait, state)) return ReadoutTable(state, *place);
  if (const auto* points = ShapeOf<TransectPoints>(view)) return TransectTable(state, *points);
  if (const auto* points = ShapeOf<ScattergramPoints>(view)) {
    return ScattergramTable(state, *points);
  }
  // No table differs from a table without rows: CopyNotice reports the first as nothing copied and
  // the second as 0 rows.
  return std::nullopt;
}

}  // namespace bandscope
