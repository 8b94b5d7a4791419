// The numbers of each screen as the snapshot's `values` and `where`, end to end: every
// table against what the screen draws (the counts and statistics of the histogram, the
// plotted profile, the read-out's text, the points of the scattergram and of the ratio
// scattergram with the stretch its range makes, the palette loaded), and nothing on a
// screen without numbers.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "machine/machine.h"
#include "multi/multi_session.h"
#include "ops/ops_scripts.h"
#include "support/headless_session.h"
#include "support/menu_keys.h"
#include "values/values_text.h"

namespace bandscope::testing {
namespace {

using nlohmann::json;

constexpr int kScriptRanOut = 3;

json ShotAfter(HeadlessSession& session, const std::string& keys) {
  EXPECT_EQ(session.Run(keys + "<Shot s>"), kScriptRanOut) << session.Errors();
  return json::parse(session.ReadFile("s.json"));
}

int SceneGrey(int line, int pixel) {
  return (line * 5 + pixel * 3) % 256;
}

TEST(ScreenValues, TheHistogramHoldsTheCountsAndTheStatisticsTheScreenShows) {
  HeadlessSession session;
  session.WriteImage("SCENE", 10, 20, 0, SceneGrey);
  const json shot =
      ShotAfter(session, kPastTitle + LoadImageKeys("SCENE") + ChooseItem(selection::kHistogram));
  const json& values = shot["values"];
  ASSERT_TRUE(values.is_object()) << shot.dump();
  EXPECT_EQ(values["table"], "histogram");
  EXPECT_EQ(values["columns"], json::array({"grey", "count"}));
  std::array<int, 256> counts{};
  for (int line = 0; line < 10; ++line) {
    for (int pixel = 0; pixel < 20; ++pixel) counts[SceneGrey(line, pixel)] += 1;
  }
  ASSERT_EQ(values["rows"].size(), 256u);
  for (int grey = 0; grey < 256; ++grey) {
    EXPECT_EQ(values["rows"][grey], json::array({grey, counts[grey]})) << grey;
  }
  // The statistics line under the labels: F9.4 fields from column 4, then 8 + 9 on.
  const json& figures = values["figures"];
  EXPECT_EQ(figures["mean"].get<double>(), std::stod(TextAt(1, 4, 9)));
  EXPECT_EQ(figures["standard deviation"].get<double>(), std::stod(TextAt(1, 21, 9)));
  EXPECT_EQ(shot["where"], nullptr);
}

TEST(ScreenValues, TheTransectHoldsThePointsAndTheGreyLevelsItPlots) {
  HeadlessSession session;
  WriteBigImage(session);
  // From (100, 50) to (200, 50) on the screen: 100 points on image line 18 from pixel 37.
  const json shot = ShotAfter(session, LoadAndDisplay("BIG") + std::string(kTransectItem) +
                                           MoveCorner(-134, -67) + MoveCorner(-170, -135, true) +
                                           "<Space><Enter>");
  const json& values = shot["values"];
  ASSERT_TRUE(values.is_object()) << shot.dump();
  EXPECT_EQ(values["table"], "transect");
  EXPECT_EQ(values["columns"], json::array({"transect", "point", "x", "y", "grey"}));
  ASSERT_EQ(values["rows"].size(), 100u);
  for (int k = 1; k <= 100; ++k) {
    const json& row = values["rows"][k - 1];
    EXPECT_EQ(row[0], 1);
    EXPECT_EQ(row[1], k);
    const int x = row[2];
    const int y = row[3];
    EXPECT_EQ(x, 100 + k - 1 - kBigLeft + 1) << k;
    EXPECT_EQ(y, 50 - kBigTop) << k;
    EXPECT_EQ(row[4], BigGrey(y - 1, x - 1)) << k;
    // The profile's segment from point k leaves the graph at its grey level's row.
    if (k < 100) {
      EXPECT_EQ(ScreenPixel(0, 64 + k, 299 - row[4].get<int>()), 9) << k;
    }
  }
}

TEST(ScreenValues, TheCursorReadoutHoldsWhatItsBoxesShow) {
  HeadlessSession session;
  session.WriteImage("BIG", 256, 512, 0, CursorGrey);
  const json shot =
      ShotAfter(session, LoadAndDisplay("BIG") + std::string(kCursorItem) + MoveCorner(150, 0));
  ASSERT_EQ(TextAt(23, 14, 7), "X = 321");
  ASSERT_EQ(TextAt(23, 25, 7), "Y =  85");
  ASSERT_EQ(TextAt(23, 36, 12), "f(X,Y) = 250");
  ASSERT_EQ(TextAt(23, 53, 12), "COLOUR =  15");
  EXPECT_EQ(shot["values"]["table"], "readout");
  EXPECT_EQ(shot["values"]["columns"], json::array({"x", "y", "grey", "slot"}));
  EXPECT_EQ(shot["values"]["rows"], json::array({json::array({321, 85, 250, 15})}));
  EXPECT_EQ(shot["where"], json({{"x", 321}, {"y", 85}, {"grey", 250}}));
  EXPECT_EQ(shot["status"], "BIG, 512 x 256 - x 321, y 85, grey 250");
}

TEST(ScreenValues, TheScattergramCountsThePixelsOfEachPointItSets) {
  HeadlessSession session;
  const auto current = [](int l, int p) { return (l * 11 + p * 3) % 256; };
  const auto second = [](int l, int p) { return (l / 2 + p / 3) % 256; };
  session.WriteImage("CUR", 40, 40, 0, current);
  session.WriteImage("SECOND", 40, 40, 0, second);
  const json shot =
      ShotAfter(session, kPastTitle + LoadImageKeys("CUR") + kToMultiMenu + ChooseMultiItem(3) +
                             "yxSECOND<Enter><Space><Space><Enter>");
  const json& values = shot["values"];
  ASSERT_TRUE(values.is_object()) << shot.dump();
  EXPECT_EQ(values["table"], "scattergram");
  EXPECT_EQ(values["columns"], json::array({"across", "up", "count"}));
  // The start rectangle: lines 13..23, pixels 14..24.
  std::map<std::pair<int, int>, int> expected;
  for (int l = 12; l < 23; ++l) {
    for (int p = 13; p < 24; ++p) expected[{current(l, p), second(l, p)}] += 1;
  }
  std::map<std::pair<int, int>, int> counted;
  for (const json& row : values["rows"]) {
    const int across = row[0];
    const int up = row[1];
    counted[{across, up}] = row[2];
    EXPECT_EQ(HeadlessSession::Pixel(0, 192 + across, 286 - up), 15) << across << ", " << up;
  }
  EXPECT_EQ(counted, expected);
}

TEST(ScreenValues, TheRatioScattergramHoldsItsPointsAndTheRangeItsCornersMark) {
  HeadlessSession session;
  // Line 1 starts with the pairs the start rectangle's corners stand for: 156 / 101 at
  // the first (stretched to 254) and 87 / 180 at the second (to 0), and 100 / 100.
  const auto numerator = [](int l, int p) {
    if (l == 0 && p < 3) return std::array{156, 87, 100}[p];
    return (l * 3 + p) % 256;
  };
  const auto denominator = [](int l, int p) {
    if (l == 0 && p < 3) return std::array{101, 180, 100}[p];
    return 60 + l + p;
  };
  session.WriteImage("NUM", 40, 40, 0, numerator);
  session.WriteImage("DEN", 40, 40, 0, denominator);
  const json shot = ShotAfter(session, std::string(kPastTitle) + kToMultiMenu + ChooseMultiItem(2) +
                                           "NUM<Enter>DEN<Enter>");
  const json& values = shot["values"];
  ASSERT_TRUE(values.is_object()) << shot.dump();
  EXPECT_EQ(values["table"], "ratio");
  EXPECT_EQ(values["columns"], json::array({"denominator", "numerator", "count"}));
  std::map<std::pair<int, int>, int> expected;
  for (int l = 0; l < 40; ++l) {
    for (int p = 0; p < 40; ++p) expected[{denominator(l, p), numerator(l, p)}] += 1;
  }
  std::map<std::pair<int, int>, int> counted;
  for (const json& row : values["rows"]) counted[{row[0], row[1]}] = row[2];
  EXPECT_EQ(counted, expected);

  const json& figures = values["figures"];
  EXPECT_NEAR(figures["ratio at first corner"].get<double>(), 156.0 / 101.0, 1e-6);
  EXPECT_NEAR(figures["ratio at second corner"].get<double>(), 87.0 / 180.0, 1e-6);
  // The stretch the range makes gives the pairs the grey levels accepting it stores.
  const int k = figures["k"];
  const int offset = figures["offset"];
  EXPECT_EQ(session.Run(std::string(kPastTitle) + kToMultiMenu + ChooseMultiItem(2) +
                        "NUM<Enter>DEN<Enter><Space><Enter>"),
            kScriptRanOut);
  for (int p = 0; p < 3; ++p) {
    const int stretched = (numerator(0, p) * k / denominator(0, p) + offset) & 0xFF;
    EXPECT_EQ(StoreRow(0, 3)[p], stretched) << "pixel " << p;
  }
  EXPECT_EQ(StoreRow(0, 2), (std::vector<std::uint8_t>{254, 0}));
  // Page 1 keeps the scattergram, its corner markers gone: each point of the table is lit.
  for (const auto& [point, count] : counted) {
    EXPECT_EQ(HeadlessSession::Pixel(1, 192 + point.first, 286 - point.second), 15)
        << point.first << ", " << point.second;
  }
}

TEST(ScreenValues, TheStretchHoldsTheSlotOfEachGreyLevelThatItsColourBarShows) {
  HeadlessSession session;
  session.WriteImage("SCENE", 10, 20, 0, SceneGrey);
  // The manual stretch, its cursor moved and two slot changes painted.
  const json shot =
      ShotAfter(session, LoadAndDisplay("SCENE") + ChooseItem(selection::kManualStretch) +
                             "<Right*40><Enter><Right*30><Enter>");
  const json& values = shot["values"];
  ASSERT_TRUE(values.is_object()) << shot.dump();
  EXPECT_EQ(values["table"], "lut");
  EXPECT_EQ(values["columns"], json::array({"grey", "count", "slot"}));
  ASSERT_EQ(values["rows"].size(), 256u);
  std::array<int, 256> counts{};
  for (int line = 0; line < 10; ++line) {
    for (int pixel = 0; pixel < 20; ++pixel) counts[SceneGrey(line, pixel)] += 1;
  }
  // The colour bar paints each grey level's two columns from column 65 in the slot the
  // LUT gives it; the cursor's white line covers its own grey level.
  constexpr int kColourBarY = 330;
  constexpr int kCursorLine = 15;
  std::map<int, int> slotsSeen;
  int underCursor = 0;
  for (int grey = 0; grey < 256; ++grey) {
    const json& row = values["rows"][grey];
    EXPECT_EQ(row[0], grey);
    EXPECT_EQ(row[1], counts[grey]) << grey;
    EXPECT_EQ(row[2], shot["state"]["lut"][grey]) << grey;
    const int shown = HeadlessSession::Pixel(0, 65 + 2 * grey, kColourBarY);
    if (shown == kCursorLine && row[2] != kCursorLine) {
      ++underCursor;
    } else {
      EXPECT_EQ(row[2], shown) << grey;
    }
    slotsSeen[row[2].get<int>()] += 1;
  }
  EXPECT_EQ(underCursor, 1);
  EXPECT_GT(slotsSeen.size(), 1u) << "the stretch painted nothing to tell the slots apart";
}

TEST(ScreenValues, ThePaletteEditorHoldsTheColoursItShows) {
  HeadlessSession session;
  // "Modify palette.", slot 1 two colours on.
  const json shot =
      ShotAfter(session, kPastTitle + ChooseItem(selection::kModifyPalette) + "<Right*2>");
  const json& values = shot["values"];
  EXPECT_EQ(values["table"], "palette");
  ASSERT_EQ(values["rows"].size(), 16u);
  for (int slot = 0; slot < 16; ++slot) {
    EXPECT_EQ(values["rows"][slot], json::array({slot, shot["palette"][slot]})) << slot;
  }
  EXPECT_EQ(values["rows"][1][1], 3);
}

TEST(ScreenValues, AScreenWithoutNumbersHasNoValuesAndNoPlace) {
  HeadlessSession session;
  session.WriteImage("SCENE", 10, 20, 0, SceneGrey);
  for (const std::string& keys : {kPastTitle, kPastTitle + LoadImageKeys("SCENE")}) {
    const json shot = ShotAfter(session, keys);
    EXPECT_EQ(shot["values"], nullptr) << keys;
    EXPECT_EQ(shot["where"], nullptr) << keys;
  }
}

TEST(ValuesText, SeparatedRowsInTheFewestDigitsThenTheFigures) {
  ValuesTable table;
  table.name = "readout";
  table.columns = {"x", "east"};
  table.rows = {{12, 500012.5}, {13, 0.1}};
  table.figures = {{"mean", 2.25}};
  EXPECT_EQ(ValuesTsv(table), "x\teast\n12\t500012.5\n13\t0.1\n\nmean\t2.25\n");
  EXPECT_EQ(ValuesCsv(table), "x,east\n12,500012.5\n13,0.1\n\nmean,2.25\n");
  EXPECT_EQ(CopyNotice(table), "copied 2 rows");
  EXPECT_EQ(CopyNotice(std::nullopt), "no values on this screen, nothing copied");
}

}  // namespace
}  // namespace bandscope::testing
