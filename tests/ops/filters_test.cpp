#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "machine/machine.h"
#include "ops_scripts.h"
#include "screen/image_store.h"
#include "support/headless_session.h"

namespace bandscope::testing {
namespace {

constexpr int kWidth = 40;
constexpr int kLines = 30;

// Grey level of ImageStore row `row`, column `column` (0-based) of a 40-pixel image.
int Stored(int row, int column, int width = kWidth) {
  std::array<std::uint8_t, 1> grey{};
  FetchImageRow(grey, row, width, column, 1);
  return grey[0];
}

// Three 3 x 3 blocks on lines 0..2: 1..9 (sum 45) at pixels 0..2, the same with the
// last raised by 5 (sum 50) at 4..6 and by 4 (sum 49) at 8..10; grey 100 elsewhere.
int SmoothingBlocks(int line, int pixel) {
  if (line > 2 || pixel == 3 || pixel == 7 || pixel > 10) return 100;
  const int block = pixel / 4;
  const int value = 3 * line + pixel % 4 + 1;
  const bool lastOfBlock = line == 2 && pixel % 4 == 2;
  return value + (lastOfBlock ? (block == 1 ? 5 : block == 2 ? 4 : 0) : 0);
}

TEST(Smooth, RoundedMeansInsideZeroEdgesAndShrunkArea) {
  HeadlessSession session;
  session.WriteImage("BLOCKS", kLines, kWidth, 0, SmoothingBlocks);
  ASSERT_EQ(session.Run(LoadAndDisplay("BLOCKS") + std::string(kSmoothItem) + "x"), 3);
  EXPECT_EQ(Stored(1, 1), 5);  // 45 / 9
  EXPECT_EQ(Stored(1, 5), 6);  // 50 / 9, remainder 5 rounds up
  EXPECT_EQ(Stored(1, 9), 5);  // 49 / 9, remainder 4
  EXPECT_EQ(Stored(15, 20), 100);
  for (const int row : {1, 14, 28}) {
    EXPECT_EQ(Stored(row, 0), 0) << row;
    EXPECT_EQ(Stored(row, kWidth - 1), 0) << row;
  }
  EXPECT_EQ(Stored(0, 0), 1) << "the first line keeps its values";
  EXPECT_EQ(Stored(0, 5), 2);
  EXPECT_EQ(Stored(kLines - 1, 0), 100) << "the last line too";

  const AppState& state = TestSession().state;
  EXPECT_EQ(state.displayArea, (DisplayArea{2, 29, 2, 39, 305, 146, 304, 145}));
  EXPECT_EQ(state.areaRect.x1, 318);
  EXPECT_EQ(state.areaRect.y1, 156);
  EXPECT_EQ(state.areaRect.x2, 326);
  EXPECT_EQ(state.areaRect.y2, 161);
  EXPECT_TRUE(state.pixelExactDisplay);

  // Shown at once: line L on screen row 145 + L; the first and last lines stay black.
  EXPECT_EQ(ScreenPixel(1, 320, 147), 100 / 16);
  EXPECT_EQ(ScreenPixel(1, 304, 147), 0);
  EXPECT_EQ(ScreenPixel(1, 320, 146), 0);
  EXPECT_EQ(ScreenPixel(1, 320, 175), 0);
  EXPECT_EQ(ScreenPixel(1, 590, 33), 15) << "LUT bar";
  EXPECT_EQ(TheMachine().bell.Rings(), 0u);
}

TEST(Smooth, FlatImageStaysFlatInside) {
  HeadlessSession session;
  session.WriteImage("FLAT", kLines, kWidth, 0, [](int, int) { return 100; });
  ASSERT_EQ(session.Run(LoadAndDisplay("FLAT") + std::string(kSmoothItem)), 3);
  for (int row = 1; row < kLines - 1; ++row) {
    for (int column = 1; column < kWidth - 1; ++column) {
      ASSERT_EQ(Stored(row, column), 100) << row << "," << column;
    }
  }
}

TEST(Gradients, RobertsCrossInPlaceAndShrunkArea) {
  HeadlessSession session;
  session.WriteImage("GRAD", kLines, kWidth, 0, [](int line, int pixel) {
    if (line == 0 && pixel == 0) return 10;
    if (line == 0 && pixel == 1) return 200;
    if (line == 1 && pixel == 0) return 40;
    if (line == 1 && pixel == 1) return 250;
    return 100;
  });
  ASSERT_EQ(session.Run(LoadAndDisplay("GRAD") + std::string(kGradientsItem) + "x"), 3);
  EXPECT_EQ(Stored(0, 0), 144);  // |10 - 250| + |40 - 200| = 400
  EXPECT_EQ(Stored(0, 1), 250);  // |200 - 100| + |250 - 100|
  EXPECT_EQ(Stored(15, 20), 0) << "constant ground";
  for (const int row : {0, 14, 28}) EXPECT_EQ(Stored(row, kWidth - 1), 0) << row;
  EXPECT_EQ(Stored(kLines - 1, 0), 100) << "the last line keeps its values";

  const AppState& state = TestSession().state;
  EXPECT_EQ(state.displayArea, (DisplayArea{1, 29, 1, 39, 304, 145, 304, 145}));
  EXPECT_EQ(state.areaRect.x1, 317);
  EXPECT_EQ(state.areaRect.y2, 162) << "areaRect unchanged";
  EXPECT_TRUE(state.pixelExactDisplay);
  EXPECT_EQ(ScreenPixel(1, 304, 146), 144 / 16);
  EXPECT_EQ(ScreenPixel(1, 304, 175), 0) << "the last line is not drawn";
}

struct FullImageCase {
  const char* name;
  std::string_view item;
  DisplayArea expected;
};

class FilterOnFullImage : public ::testing::TestWithParam<FullImageCase> {};

TEST_P(FilterOnFullImage, ShrinksTheDisplayedPart) {
  const FullImageCase& c = GetParam();
  HeadlessSession session;
  WriteBigImage(session);
  ASSERT_EQ(session.Run(LoadAndDisplay("BIG") + std::string(c.item) + "x"), 3);
  const AppState& state = TestSession().state;
  EXPECT_EQ(state.displayArea, c.expected);
  EXPECT_TRUE(state.pixelExactDisplay);
}

INSTANTIATE_TEST_SUITE_P(
    Filters, FilterOnFullImage,
    ::testing::Values(FullImageCase{"Smooth", kSmoothItem, {2, 255, 2, 511, 65, 33, 64, 32}},
                      FullImageCase{"Gradients", kGradientsItem, {1, 255, 1, 511, 64, 32, 64, 32}}),
    [](const auto& test) { return std::string(test.param.name); });

// Smoothing needs 3 x 3 displayed pixels, gradients 2 x 2; a smaller part is refused
// with a beep and nothing changes.
struct SizeCase {
  const char* name;
  int lines;
  int pixels;
  std::string_view item;
  bool refused;
};

class FilterMinimumSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(FilterMinimumSize, RefusesTooSmallParts) {
  const SizeCase& c = GetParam();
  HeadlessSession session;
  session.WriteImage("TINY", c.lines, c.pixels, 0,
                     [](int line, int pixel) { return 10 * line + pixel + 1; });
  ASSERT_EQ(session.Run(LoadAndDisplay("TINY")), 3);
  const DisplayArea before = TestSession().state.displayArea;
  // A filter that runs waits for a key after showing its result; Down is taken by that
  // wait or, after a refusal, moves the menu highlight without a beep.
  ASSERT_EQ(session.Run(LoadAndDisplay("TINY") + std::string(c.item) + "<Down>"), 3);
  EXPECT_EQ(TheMachine().bell.Rings(), c.refused ? 1u : 0u);
  const DisplayArea& after = TestSession().state.displayArea;
  if (c.refused) {
    EXPECT_EQ(after, before);
    EXPECT_EQ(Stored(0, 0, c.pixels), 1);
    EXPECT_EQ(Stored(c.lines - 1, c.pixels - 1, c.pixels), 10 * (c.lines - 1) + c.pixels);
  } else {
    EXPECT_EQ(after.lastLine - after.firstLine,
              before.lastLine - before.firstLine - 2 + (c.item == kGradientsItem ? 1 : 0));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, FilterMinimumSize,
    ::testing::Values(SizeCase{"SmoothTwoLines", 2, 16, kSmoothItem, true},
                      SizeCase{"SmoothTwoPixels", 16, 2, kSmoothItem, true},
                      SizeCase{"SmoothThreeByThree", 3, 3, kSmoothItem, false},
                      SizeCase{"GradientsOneLine", 1, 16, kGradientsItem, true},
                      SizeCase{"GradientsOnePixel", 16, 1, kGradientsItem, true},
                      SizeCase{"GradientsTwoByTwo", 2, 2, kGradientsItem, false}),
    [](const auto& test) { return std::string(test.param.name); });

// The whole image and the displayed part's screen after one filter, against the filter
// computed directly from the unfiltered grey levels: any line of the sliding window
// read, recycled or written back at the wrong place changes some pixel.
int VariedGrey(int line, int pixel) {
  return (line * 37 + pixel * 11 + line * pixel * 3) % 256;
}

enum class FilterKind { kSmooth, kGradients };

// Stored grey level of image line `line`, pixel `pixel` (1-based) once the filter has
// run over `part`.
int FilteredGrey(FilterKind kind, const DisplayArea& part, int line, int pixel) {
  const auto grey = [](int l, int p) { return VariedGrey(l - 1, p - 1); };
  const bool inPart = pixel >= part.firstPixel && pixel <= part.lastPixel;
  if (kind == FilterKind::kSmooth) {
    if (!inPart || line <= part.firstLine || line >= part.lastLine) return grey(line, pixel);
    if (pixel == part.firstPixel || pixel == part.lastPixel) return 0;
    int sum = 0;
    for (int l = line - 1; l <= line + 1; ++l) {
      for (int p = pixel - 1; p <= pixel + 1; ++p) sum += grey(l, p);
    }
    return sum / 9 + (sum % 9 >= 5 ? 1 : 0);
  }
  if (!inPart || line < part.firstLine || line >= part.lastLine) return grey(line, pixel);
  if (pixel == part.lastPixel) return 0;
  return (std::abs(grey(line, pixel) - grey(line + 1, pixel + 1)) +
          std::abs(grey(line + 1, pixel) - grey(line, pixel + 1))) %
         256;
}

bool IsFilteredLine(FilterKind kind, const DisplayArea& part, int line) {
  return kind == FilterKind::kSmooth ? line > part.firstLine && line < part.lastLine
                                     : line >= part.firstLine && line < part.lastLine;
}

// `before` is the displayed part the filter ran on, `exact` the path it was drawn on.
void ExpectFilteredImage(FilterKind kind, const DisplayArea& before, bool exact, int lines,
                         int width) {
  for (int line = 1; line <= lines; ++line) {
    for (int pixel = 1; pixel <= width; ++pixel) {
      ASSERT_EQ(Stored(line - 1, pixel - 1, width), FilteredGrey(kind, before, line, pixel))
          << "line " << line << " pixel " << pixel;
    }
  }
  // The screen is cleared first, so lines without a result stay black.
  const Lut& lut = TestSession().state.lut;
  const int count = before.lastPixel - before.firstPixel + 1;
  const int drawn = exact ? count : count / 8 * 8;
  for (int line = before.firstLine; line <= before.lastLine; ++line) {
    for (int i = 0; i < count; ++i) {
      const int pixel = before.firstPixel + i;
      const int x = exact ? before.originLeft + pixel - 1 : before.areaLeft + i;
      const int row = line + (exact ? before.originTop : before.areaTop);
      const bool shown = i < drawn && IsFilteredLine(kind, before, line);
      ASSERT_EQ(ScreenPixel(1, x, row),
                shown ? lut[FilteredGrey(kind, before, line, pixel)] & 15 : 0)
          << "line " << line << " pixel " << pixel;
    }
  }
}

struct WholeImageCase {
  const char* name;
  FilterKind kind;
  int lines;
  int pixels;
};

class FilterOverWholeImage : public ::testing::TestWithParam<WholeImageCase> {};

// A freshly displayed image is drawn in groups of 8; a part of exactly as many lines as
// the window has one window and one result line.
TEST_P(FilterOverWholeImage, MatchesTheDirectFilterOnImageAndScreen) {
  const WholeImageCase& c = GetParam();
  HeadlessSession session;
  session.WriteImage("VARIED", c.lines, c.pixels, 0, VariedGrey);
  ASSERT_EQ(session.Run(LoadAndDisplay("VARIED")), 3);
  const DisplayArea before = TestSession().state.displayArea;
  ASSERT_FALSE(TestSession().state.pixelExactDisplay);
  const std::string_view item = c.kind == FilterKind::kSmooth ? kSmoothItem : kGradientsItem;
  ASSERT_EQ(session.Run(LoadAndDisplay("VARIED") + std::string(item)), 3);
  ExpectFilteredImage(c.kind, before, false, c.lines, c.pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, FilterOverWholeImage,
    ::testing::Values(WholeImageCase{"SmoothThreeLines", FilterKind::kSmooth, 3, 40},
                      WholeImageCase{"SmoothFourLines", FilterKind::kSmooth, 4, 40},
                      WholeImageCase{"SmoothPartialGroup", FilterKind::kSmooth, 30, 45},
                      WholeImageCase{"GradientsTwoLines", FilterKind::kGradients, 2, 40},
                      WholeImageCase{"GradientsThreeLines", FilterKind::kGradients, 3, 40},
                      WholeImageCase{"GradientsPartialGroup", FilterKind::kGradients, 30, 45}),
    [](const auto& test) { return std::string(test.param.name); });

class FilterOverSubimage : public ::testing::TestWithParam<FilterKind> {};

// A subimage is drawn pixel-exact, away from the image's first pixel and line: only its
// part of each line is read, rewritten and drawn.
TEST_P(FilterOverSubimage, RewritesOnlyThePartAndDrawsItPixelExact) {
  const FilterKind kind = GetParam();
  HeadlessSession session;
  session.WriteImage("VARIED", 256, 512, 0, VariedGrey);
  // Corners (100, 50) - (299, 149).
  const std::string select = LoadAndDisplay("VARIED") + std::string(kSubimageItem) +
                             MoveCorner(-134, -67) + MoveCorner(-71, -36, true) + "<Space><Enter>x";
  ASSERT_EQ(session.Run(select), 3);
  const DisplayArea before = TestSession().state.displayArea;
  ASSERT_TRUE(TestSession().state.pixelExactDisplay);
  ASSERT_GT(before.firstPixel, 1);
  ASSERT_GT(before.firstLine, 1);
  const std::string_view item = kind == FilterKind::kSmooth ? kSmoothItem : kGradientsItem;
  ASSERT_EQ(session.Run(select + std::string(item)), 3);
  ExpectFilteredImage(kind, before, true, 256, 512);
}

INSTANTIATE_TEST_SUITE_P(Filters, FilterOverSubimage,
                         ::testing::Values(FilterKind::kSmooth, FilterKind::kGradients),
                         [](const auto& test) {
                           return std::string(test.param == FilterKind::kSmooth ? "Smooth"
                                                                                : "Gradients");
                         });

}  // namespace
}  // namespace bandscope::testing
