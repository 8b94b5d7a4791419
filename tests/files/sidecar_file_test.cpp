// The sidecar's text: a record comes back as it went out, a file written by earlier
// versions of import still reads, a broken one says what is wrong, and the record of
// a part of the image gives the part its place.
#include "files/sidecar_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "sidecar_fixture.h"

namespace bandscope::testing {
namespace {

TEST(SidecarText, ARecordComesBackAsItWentOut) {
  Sidecar fitted = SceneSidecar();
  fitted.blockSize = 3;
  fitted.scaling = ScalingMode::kStretch;
  fitted.low = -0.1;
  fitted.high = 1.0 / 3.0;
  fitted.geoTransform = std::array<double, 6>{-180.0, 0.1, 0.0, 90.0, 0.0, -0.1};
  Sidecar plain = SceneSidecar();
  plain.geoTransform.reset();
  plain.projection.clear();
  plain.scaling = ScalingMode::kNone;
  for (const Sidecar& s : {SceneSidecar(), fitted, plain}) {
    std::string error;
    const auto back = ParseSidecar(SidecarJson(s), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, s);
  }
  EXPECT_EQ(SidecarJson(plain).find("geoTransform"), std::string::npos);
  EXPECT_EQ(SidecarJson(plain).find("projection"), std::string::npos);
}

TEST(SidecarText, NumbersComeBackExactlyAndWholeOnesPlain) {
  const double numbers[] = {0.0,
                            -0.0,
                            170.0,
                            -30.0,
                            0.1,
                            1.0 / 3.0,
                            4199970.25,
                            1.5e-5,
                            6.02214076e23,
                            123456789012345678.0,
                            std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::denorm_min()};
  for (const double n : numbers) {
    Sidecar s = SceneSidecar();
    s.low = n;
    s.geoTransform->at(0) = n;
    std::string error;
    const auto back = ParseSidecar(SidecarJson(s), error);
    ASSERT_TRUE(back) << n << ": " << error;
    EXPECT_EQ(*back, s) << n;
    EXPECT_EQ(std::signbit(back->low), std::signbit(n)) << n;
    EXPECT_EQ(std::signbit(back->geoTransform->at(0)), std::signbit(n)) << n;
  }
  const struct {
    double low;
    const char* text;
  } plain[] = {{500030.0, "\"low\": 500030,"}, {-30.0, "\"low\": -30,"}, {0.1, "\"low\": 0.1,"}};
  for (const auto& c : plain) {
    Sidecar s = SceneSidecar();
    s.low = c.low;
    EXPECT_NE(SidecarJson(s).find(c.text), std::string::npos) << SidecarJson(s);
  }
}

TEST(SidecarText, TextComesBackExactly) {
  Sidecar s = SceneSidecar();
  s.source = std::string("quote \" backslash \\ newline \n nul ") + '\0' + " \x1f UTF-8 \xc3\xa9";
  const std::string text = SidecarJson(s);
  // One member a line: the newline in the name is escaped.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 13) << text;
  std::string error;
  const auto back = ParseSidecar(text, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->source, s.source);

  // A name in another encoding than UTF-8 still gives a file that reads.
  s.source = "caf\xe9.tif";
  const auto latin = ParseSidecar(SidecarJson(s), error);
  ASSERT_TRUE(latin) << error;
  EXPECT_EQ(latin->source, "caf\xef\xbf\xbd.tif");
}

// As import wrote it before this reader: numbers with a decimal point, keys in
// another order, a key this version does not know.
TEST(SidecarText, ReadsTheFilesOfEarlierImports) {
  const std::string text = R"({
  "version": 1,
  "format": "bandscope sidecar",
  "source": "dem.tif",
  "band": 2,
  "sourceSize": [1030, 300],
  "window": [0, 0, 1030, 300],
  "blockSize": 3,
  "size": [344, 100],
  "scaling": {"mode": "range", "low": 1000.0, "high": 3040.5},
  "geoTransform": [500000.0, 90.0, 0.0, 4200000.0, 0.0, -90.0],
  "projection": "PROJCS[\"WGS 84 / UTM zone 33N\"]",
  "comment": "kept by a later version"
})";
  std::string error;
  const auto s = ParseSidecar(text, error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->band, 2);
  EXPECT_EQ(s->blockSize, 3);
  EXPECT_EQ(s->width, 344);
  EXPECT_EQ(s->scaling, ScalingMode::kRange);
  EXPECT_EQ(s->high, 3040.5);
  EXPECT_EQ(s->geoTransform, (std::array<double, 6>{500000.0, 90.0, 0.0, 4200000.0, 0.0, -90.0}));
  EXPECT_EQ(s->projection, "PROJCS[\"WGS 84 / UTM zone 33N\"]");
}

TEST(SidecarText, ABrokenFileSaysWhatIsWrong) {
  const std::string good = SidecarJson(SceneSidecar());
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  const struct {
    std::string text;
    const char* problem;
  } cases[] = {
      {good.substr(0, good.size() / 2), "not a valid sidecar"},
      {"[1, 2]", "not a bandscope sidecar of version 1"},
      {replaced("\"version\": 1", "\"version\": 2"), "not a bandscope sidecar of version 1"},
      {replaced("\"band\": 1", "\"band\": 1.5"), "\"band\" is not a whole number"},
      {replaced("\"band\": 1", "\"band\": \"1\""), "no \"band\""},
      {replaced("\"size\": [40, 30]", "\"size\": [40]"), "\"size\" holds 1 numbers, not 2"},
      {replaced("\"size\": [40, 30]", "\"size\": [40, 3e10]"), "\"size\" is not a whole number"},
      {replaced("\"size\"", "\"sizes\""), "no list \"size\""},
      {replaced("\"range\"", "\"curve\""), "no scaling mode \"curve\""},
      {replaced("[500000, 30, 0,", "[\"500000\", 30, 0,"), "\"geoTransform\" holds something"},
      {replaced("\"band\": 1", "\"band\": 1e999"), "'1e999'"},
      {replaced("\"band\": 1", "\"band\" 1"), "line 5, column"},
      // Numbers the file can hold but no image can have.
      {replaced("\"blockSize\": 1", "\"blockSize\": 0"), "blockSize below 1"},
      {replaced("[0, 0, 40, 30]", "[0, -1, 40, 30]"), "below 0"},
      {replaced("[0, 0, 40, 30]", "[2147483640, 0, 40, 30]"), "ends beyond the largest number"},
      // Read no deeper than a record needs, so that a hostile file cannot exhaust the stack.
      {std::string(33, '[') + std::string(33, ']'), "nested deeper than 32"},
      {std::string(32, '[') + std::string(32, ']'), "not a bandscope sidecar of version 1"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseSidecar(c.text, error)) << c.problem;
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
  }
}

TEST(SidecarOfPart, TheGridAndTheWindowMoveToThePart) {
  // 1030 x 300 source pixels from column 10 in blocks of 3: a 340 x 97 image whose last
  // line stands for the one source line the window has left.
  Sidecar fitted = SceneSidecar();
  fitted.sourceWidth = 1040;
  fitted.sourceHeight = 300;
  fitted.windowX = 10;
  fitted.windowWidth = 1020;
  fitted.windowHeight = 289;
  fitted.blockSize = 3;
  fitted.width = 340;
  fitted.lines = 97;
  // A rotated grid: x and y both change along a line and down a column.
  fitted.geoTransform = std::array<double, 6>{1000.0, 3.0, 1.0, 2000.0, 1.0, -3.0};
  const struct {
    const char* name;
    int x, y, width, lines;
    std::array<int, 4> window;
    std::array<double, 6> grid;
  } cases[] = {
      {"whole", 0, 0, 340, 97, {10, 0, 1020, 289}, {1000, 3, 1, 2000, 1, -3}},
      {"inside", 5, 7, 20, 10, {25, 21, 60, 30}, {1022, 3, 1, 1984, 1, -3}},
      {"to the short last line", 1, 90, 339, 7, {13, 270, 1017, 19}, {1093, 3, 1, 1731, 1, -3}},
  };
  for (const auto& c : cases) {
    const Sidecar part = SidecarOfPart(fitted, c.x, c.y, c.width, c.lines);
    EXPECT_EQ(part.width, c.width) << c.name;
    EXPECT_EQ(part.lines, c.lines) << c.name;
    EXPECT_EQ((std::array<int, 4>{part.windowX, part.windowY, part.windowWidth, part.windowHeight}),
              c.window)
        << c.name;
    EXPECT_EQ(part.geoTransform, c.grid) << c.name;
    EXPECT_EQ(part.blockSize, 3) << c.name;
    EXPECT_EQ(part.projection, fitted.projection) << c.name;
    EXPECT_EQ(part.low, fitted.low) << c.name;
  }
  // A block as large as an int: the part's window stays within the image's.
  Sidecar huge = fitted;
  huge.blockSize = std::numeric_limits<int>::max();
  const Sidecar far = SidecarOfPart(huge, 1, 1, 2, 2);
  EXPECT_EQ((std::array<int, 4>{far.windowX, far.windowY, far.windowWidth, far.windowHeight}),
            (std::array<int, 4>{1030, 289, 0, 0}));
  const Sidecar first = SidecarOfPart(huge, 0, 0, 2, 2);
  EXPECT_EQ(
      (std::array<int, 4>{first.windowX, first.windowY, first.windowWidth, first.windowHeight}),
      (std::array<int, 4>{10, 0, 1020, 289}));
  Sidecar unplaced = fitted;
  unplaced.geoTransform.reset();
  EXPECT_FALSE(SidecarOfPart(unplaced, 5, 7, 20, 10).geoTransform);
}

}  // namespace
}  // namespace bandscope::testing
