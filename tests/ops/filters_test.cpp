#include <gtest/gtest.h>

#include <array>
#include <cstdint>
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
  EXPECT_EQ(Stored(1, 1), 5);   // 45 / 9
  EXPECT_EQ(Stored(1, 5), 6);   // 50 / 9, remainder 5 rounds up
  EXPECT_EQ(Stored(1, 9), 5);   // 49 / 9, remainder 4
  EXPECT_EQ(Stored(15, 20), 100);
  for (const int row : {1, 14, 28}) {
    EXPECT_EQ(Stored(row, 0), 0) << row;
    EXPECT_EQ(Stored(row, kWidth - 1), 0) << row;
  }
  EXPECT_EQ(Stored(0, 0), 1) << "the first line keeps its values";
  EXPECT_EQ(Stored(0, 5), 2);
  EXPECT_EQ(Stored(kLines - 1, 0), 100) << "the last line too";

  const AppState& state = TheAppState();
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

  const AppState& state = TheAppState();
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
  const AppState& state = TheAppState();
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
  session.WriteImage("TINY", c.lines, c.pixels, 0, [](int line, int pixel) {
    return 10 * line + pixel + 1;
  });
  ASSERT_EQ(session.Run(LoadAndDisplay("TINY")), 3);
  const DisplayArea before = TheAppState().displayArea;
  // A filter that runs waits for a key after showing its result; Down is taken by that
  // wait or, after a refusal, moves the menu highlight without a beep.
  ASSERT_EQ(session.Run(LoadAndDisplay("TINY") + std::string(c.item) + "<Down>"), 3);
  EXPECT_EQ(TheMachine().bell.Rings(), c.refused ? 1u : 0u);
  const DisplayArea& after = TheAppState().displayArea;
  if (c.refused) {
    EXPECT_EQ(after, before);
    EXPECT_EQ(Stored(0, 0, c.pixels), 1);
    EXPECT_EQ(Stored(c.lines - 1, c.pixels - 1, c.pixels), 10 * (c.lines - 1) + c.pixels);
  } else {
    EXPECT_EQ(after.lastLine - after.firstLine, before.lastLine - before.firstLine - 2 +
                                                    (c.item == kGradientsItem ? 1 : 0));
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

}  // namespace
}  // namespace bandscope::testing
