// The words a screen reader is given for a graphics screen (the snapshot's
// `description`), end to end: each against the numbers the screen draws in its text or
// the image the test wrote, and nothing where the text says it all.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "ops/ops_scripts.h"
#include "support/headless_session.h"
#include "support/menu_keys.h"

namespace bandscope::testing {
namespace {

using nlohmann::json;

constexpr int kScriptRanOut = 3;

std::string DescriptionAfter(HeadlessSession& session, const std::string& keys) {
  EXPECT_EQ(session.Run(keys + "<Shot s>"), kScriptRanOut) << session.Errors();
  return json::parse(session.ReadFile("s.json"))["description"];
}

int SceneGrey(int line, int pixel) {
  return (line * 5 + pixel * 3) % 256;
}

int CountOf(int grey) {
  int count = 0;
  for (int line = 0; line < 10; ++line) {
    for (int pixel = 0; pixel < 20; ++pixel) count += SceneGrey(line, pixel) == grey ? 1 : 0;
  }
  return count;
}

std::string Trimmed(std::string text) {
  text.erase(0, text.find_first_not_of(' '));
  return text;
}

TEST(ScreenDescription, TheHistogramSaysItsStatisticsAndTheBinUnderItsCursor) {
  HeadlessSession session;
  session.WriteImage("SCENE", 10, 20, 0, SceneGrey);
  const std::string histogram = kPastTitle + LoadImageKeys("SCENE") + "<Down*4><Enter>";
  const std::string first = DescriptionAfter(session, histogram);
  // The statistics line under the labels: F9.4 fields from column 4, then 8 + 9 on.
  EXPECT_EQ(first.rfind("Histogram: mean value " + Trimmed(TextAt(1, 4, 9)) +
                            ", standard deviation " + Trimmed(TextAt(1, 21, 9)) + ", skewness ",
                        0),
            0u)
      << first;
  EXPECT_NE(first.find(". Cursor at grey level 0, count " + std::to_string(CountOf(0)) + "."),
            std::string::npos)
      << first;
  const std::string moved = DescriptionAfter(session, histogram + "<Right*15>");
  EXPECT_NE(moved.find("Cursor at grey level 15, count " + std::to_string(CountOf(15)) + "."),
            std::string::npos)
      << moved;
}

TEST(ScreenDescription, EachGraphicsScreenSaysWhatItDraws) {
  HeadlessSession session;
  session.WriteImage("SCENE", 10, 20, 0, SceneGrey);
  session.WriteImage("CURSOR", 256, 512, 0, CursorGrey);
  WriteBigImage(session);
  const int transectX = 100 - kBigLeft + 1;  // image pixel of screen column 100, from 1
  const int transectY = 50 - kBigTop;
  const std::string transectEnds =
      "X " + std::to_string(transectX) + ", Y " + std::to_string(transectY) + " (grey level " +
      std::to_string(BigGrey(transectY - 1, transectX - 1)) + ") to X " +
      std::to_string(transectX + 99) + ", Y " + std::to_string(transectY) + " (grey level " +
      std::to_string(BigGrey(transectY - 1, transectX + 98)) + ").";
  const std::string toTransect = LoadAndDisplay("BIG") + std::string(kTransectItem) +
                                 MoveCorner(-134, -67) + MoveCorner(-170, -135, true);
  const struct {
    std::string keys;
    std::string description;
  } cases[] = {
      {kPastTitle, ""},
      {LoadAndDisplay("SCENE") + "<Down*5><Enter><Enter><Right*39><CapsLock><Left*100><CapsLock>",
       "Linear stretch: left line at grey level 39, right line at grey level 155."},
      // The cursor read-out's boxes show X = 321, Y =  85, f(X,Y) = 250, COLOUR =  15.
      {LoadAndDisplay("CURSOR") + std::string(kCursorItem) + MoveCorner(150, 0),
       "X = 321, Y = 85, f(X,Y) = 250, COLOUR = 15."},
      {toTransect, "Line from x 100, y 50 to x 200, y 50 on the screen."},
      {toTransect + "<Space><Enter>", "Transect 1: 100 points from " + transectEnds},
  };
  for (const auto& [keys, description] : cases) {
    EXPECT_EQ(DescriptionAfter(session, keys), description) << keys;
  }
}

}  // namespace
}  // namespace bandscope::testing
