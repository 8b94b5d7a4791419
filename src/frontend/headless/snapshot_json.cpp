/*
 * Builds the JSON tree of a snapshot from the machine's devices, the AppState and the key wait the
 * program stands at. SnapshotJson assembles the whole, and the helpers above it each turn one part
 * into a JSON value, null where the wait has no such part. The wait comes from CurrentKeyWait()
 * and not from the machine argument, so the calling thread must have that same machine bound.
 */
#include "frontend/headless/snapshot_json.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "screen/key_input.h"
#include "values/pixel_place.h"
#include "values/screen_description.h"
#include "values/screen_values.h"

namespace bandscope {
namespace {

// Keys keep the order written here, so a snapshot reads top to bottom as documented.
using json = nlohmann::ordered_json;

// Readers tell the eight numbers apart by position alone, so their order is part of the format.
json DisplayAreaJson(const DisplayArea& a) {
  return json::array({a.firstLine, a.lastLine, a.firstPixel, a.lastPixel, a.areaLeft, a.areaTop,
                      a.originLeft, a.originTop});
}

// Two hexadecimal digits per cell, a string per row of the displayed page.
json AttributesJson(const Video& video) {
  json rows = json::array();
  for (int row = 0; row < kTextRows; ++row) {
    std::string hex;
    hex.reserve(2 * kTextColumns);
    for (int column = 0; column < kTextColumns; ++column) {
      // Room for two digits and the null that snprintf adds; attribute 7 becomes "07", which keeps
      // every cell at a fixed offset in its row's string.
      char digits[3];
      std::snprintf(digits, sizeof digits, "%02X",
                    video.Cell(video.DisplayedPage(), row, column).attribute);
      hex += digits;
    }
    rows.push_back(hex);
  }
  return rows;
}

// A whole number as an integer, so that counts and positions read as they are shown.
json NumberJson(double value) {
  // Below this bound the cast to an integer is exact: 12.0 becomes 12, while 12.5 stays a double.
  // NaN fails the equality and infinity the range test, so neither reaches the cast, where the
  // result would be undefined.
  constexpr double kExactIntegers = 9007199254740992.0;  // 2^53
  if (value == std::trunc(value) && std::fabs(value) < kExactIntegers) {
    return static_cast<std::int64_t>(value);
  }
  return value;
}

json ValuesJson(const KeyWait& wait, const AppState& state) {
  const auto table = ScreenValues(wait, state);
  if (!table) return nullptr;
  // Made an array explicitly, because a default json is null and a table without rows has to read
  // as [].
  json rows = json::array();
  for (const auto& row : table->rows) {
    json cells = json::array();
    for (const double cell : row) cells.push_back(NumberJson(cell));
    rows.push_back(std::move(cells));
  }
  json values{{"table", table->name}, {"columns", table->columns}, {"rows", std::move(rows)}};
  // The key is left out when there are no figures, unlike "rows", which is present even when
  // empty.
  if (!table->figures.empty()) {
    json figures = json::object();
    for (const auto& [name, value] : table->figures) figures[name] = value;
    values["figures"] = std::move(figures);
  }
  return values;
}

json WhereJson(const KeyWait& wait, const AppState& state) {
  const auto place = ScreenPlace(wait, state);
  if (!place) return nullptr;
  json where{{"x", place->x}, {"y", place->y}, {"grey", place->grey}};
  // east decides for the whole group: north and crs are written with it, so ScreenPlace has to set
  // both coordinates or neither.
  if (place->east) {
    where["east"] = *place->east;
    where["north"] = *place->north;
    where["crs"] = place->crs;
  }
  if (place->value) where["value"] = *place->value;
  return where;
}

// The steps undo and redo can take at the wait: none but at the main menu's.
json UndoJson(const KeyWait& wait) {
  // A wait without undo steps reports a default UndoSteps, so both keys are present in every
  // snapshot.
  const UndoSteps steps = wait.undo != nullptr ? *wait.undo : UndoSteps{};
  return json{{"back", steps.back}, {"forward", steps.forward}};
}

}  // namespace

// The fields are listed by hand, so a field added to AppState appears in snapshots only once it is
// added here too.
json AppStateJson(const AppState& state) {
  const ImageSize& size = state.imageSize;
  const AreaRect& rect = state.areaRect;
  return json{
      {"selection", state.selection},
      {"lut", state.lut},
      {"palette", state.palette},
      {"displayArea", DisplayAreaJson(state.displayArea)},
      {"imageSize", json::array({size.lineCount, size.lineLength, size.quadCount})},
      {"areaRect", json::array({rect.x1, rect.y1, rect.x2, rect.y2})},
      {"histogramArea", DisplayAreaJson(state.histogramArea)},
      {"histogram", state.histogram},
      {"barHeights", state.barHeights},
      {"statisticsValid", state.statisticsValid},
      {"stretchLeftBin", state.stretchLeftBin},
      {"maskActive", state.maskActive},
      {"pixelExactDisplay", state.pixelExactDisplay},
      {"imageLoaded", state.imageLoaded},
      {"imageDisplayed", state.imageDisplayed},
      {"imageToggle", state.imageToggle},
      {"screenToggle", state.screenToggle},
  };
}

json SnapshotJson(const Machine& machine, const AppState& state, int pointerKeys) {
  const Video& video = machine.video;
  // The cursor is asked for by page; the displayed one is used so that it matches the page and
  // attributes reported below.
  const CursorPosition cursor = video.Cursor(video.DisplayedPage());
  const LockToggles& toggles = machine.keyboard.Toggles();
  // nlohmann::json makes an object of a braced list when each element is a pair that starts with a
  // string, and an array otherwise. One entry without its key would turn the whole object into an
  // array.
  return json{
      {"mode", video.Mode()},
      {"page", video.DisplayedPage()},
      {"palette", video.Palette()},
      {"cursor", {{"row", cursor.row}, {"col", cursor.column}, {"visible", video.CursorVisible()}}},
      {"toggles", {{"caps", toggles.caps}, {"num", toggles.num}, {"scroll", toggles.scroll}}},
      {"beeps", machine.bell.Rings()},
      {"attributes", AttributesJson(video)},
      {"state", AppStateJson(state)},
      {"status", StatusWithPlace(machine.statusLine.Text(), CurrentKeyWait(), state)},
      {"pointerKeys", pointerKeys},
      {"values", ValuesJson(CurrentKeyWait(), state)},
      {"where", WhereJson(CurrentKeyWait(), state)},
      {"undo", UndoJson(CurrentKeyWait())},
      {"description", DescribeScreen(CurrentKeyWait(), state)},
  };
}

}  // namespace bandscope
