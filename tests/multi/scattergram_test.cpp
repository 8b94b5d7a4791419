// The scattergram item, end to end: which pairs are plotted where.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>

#include "machine/machine.h"
#include "multi_session.h"

namespace bandscope::testing {
namespace {

// Complete scattergram runs are checked pixel by pixel: scripted keys choose two images and an
// area, and the plotted square is read back from video memory. The expected points are recomputed
// from the same functions that filled the image files, so the picture can be compared as a set.
// Images are described by zero-based functions, while the line and pixel bounds are 1-based and
// inclusive.
constexpr int kSmall = 40;
// The start rectangle of a 40 x 40 image (placed at 304, 140) covers lines 13..23 and
// pixels 14..24.
constexpr int kFirstLine = 13;
constexpr int kLastLine = 23;
constexpr int kFirstPixel = 14;
constexpr int kLastPixel = 24;

using PixelFn = std::function<int(int, int)>;
using Points = std::set<std::pair<int, int>>;  // (x, y) with y 0-based

// Line 13, pixel 14 pairs current 0 with second 255.
int CurrentValue(int l, int p) {
  return l == 12 && p == 13 ? 0 : (l * 11 + p * 3) % 256;
}
int SecondValue(int l, int p) {
  return l == 12 && p == 13 ? 255 : (l * 5 + p * 17) % 256;
}

// Slot-15 pixels of the square (columns 192..447, 0-based rows 31..286) of page 0.
Points PlottedPoints(int page = 0) {
  Points points;
  for (int x = 192; x <= 447; ++x) {
    for (int y = 31; y <= 286; ++y) {
      // The colour test is needed because the right edge of the frame, in slot 2, runs down column
      // 447 inside this range.
      if (HeadlessSession::Pixel(page, x, y) == 15) points.insert({x, y});
    }
  }
  return points;
}

// Builds the set a correct plot must show. Pairs that occur more than once collapse into one
// point, just as they share one pixel on the screen.
Points ExpectedPoints(const PixelFn& current, const PixelFn& second, bool currentAsY, int firstLine,
                      int lastLine, int firstPixel, int lastPixel) {
  Points points;
  for (int l = firstLine - 1; l < lastLine; ++l) {
    for (int p = firstPixel - 1; p < lastPixel; ++p) {
      const int c = current(l, p);
      const int s = second(l, p);
      const int u = currentAsY ? s : c;
      const int v = currentAsY ? c : s;
      // Screen rows grow downwards, so the value is subtracted: 0 lies on row 286 and 255 on row
      // 31. The pair (0, 255) gives (192, 31), or (447, 286) with the axes exchanged.
      points.insert({192 + u, 286 - v});
    }
  }
  return points;
}

class ScattergramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session.WriteImage("CUR", kSmall, kSmall, 0, CurrentValue);
    session.WriteImage("SECOND", kSmall, kSmall, 0, SecondValue);
  }
  // CUR loaded from the main menu, "Scattergram." chosen, then `keys`.
  int Run(const std::string& keys) {
    return session.Run(std::string(kPastTitle) + LoadImageKeys("CUR") + kToMultiMenu +
                       ChooseMultiItem(3) + keys);
  }
  HeadlessSession session;
};

struct AxesCase {
  const char* path;
  std::string keys;  // up to the displayed image, which waits for a key
  bool currentAsY;
  int pairX;  // where (current 0, second 255) lands
  int pairY;
};

// The third case answers n and loads CUR again as the first file, which must give the same plot as
// offering the current image for X.
TEST_F(ScattergramTest, PointsFollowTheAxesOfTheDialog) {
  const std::vector<AxesCase> cases = {
      {"current image as X", "yxSECOND<Enter>", false, 192, 31},
      {"current image as Y", "yYSECOND<Enter>", true, 447, 286},
      {"first file loaded as X", "nCUR<Enter>SECOND<Enter>", false, 192, 31},
  };
  for (const AxesCase& c : cases) {
    // The first Space leaves the displayed image; the second Space and Enter accept the start
    // rectangle unchanged.
    EXPECT_EQ(Run(c.keys + "<Space><Space><Enter>"), 3) << c.path;
    EXPECT_EQ(TheMachine().video.Mode(), 16) << c.path;
    EXPECT_EQ(TheMachine().video.DisplayedPage(), 0) << c.path;
    EXPECT_TRUE(TestSession().state.imageDisplayed) << c.path;
    EXPECT_EQ(HeadlessSession::Pixel(0, c.pairX, c.pairY), 15) << c.path;
    // Comparing whole sets catches stray points as well as missing ones.
    EXPECT_EQ(PlottedPoints(), ExpectedPoints(CurrentValue, SecondValue, c.currentAsY, kFirstLine,
                                              kLastLine, kFirstPixel, kLastPixel))
        << c.path;
  }
}

TEST_F(ScattergramTest, FrameAndScaleSurroundTheSquare) {
  EXPECT_EQ(Run("yxSECOND<Enter><Space><Space><Enter>"), 3);
  // The ticks are 64 pixels apart, counted from the frame corner at (191, 30): 191 + 64 = 255, 191
  // + 192 = 383 and 30 + 64 = 94.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{192, 30},
                                                             {446, 30},
                                                             {191, 30},
                                                             {191, 200},
                                                             {447, 40},  // edges
                                                             {189, 30},
                                                             {190, 94},
                                                             {449, 286},
                                                             {255, 289},
                                                             {383, 28}}) {  // ticks
    EXPECT_EQ(HeadlessSession::Pixel(0, x, y), 2) << x << ", " << y;
  }
  EXPECT_EQ(HeadlessSession::Pixel(0, 256, 289), 0) << "no tick between the steps";
  EXPECT_EQ(Cells(21, 22, 3), "  0");
  EXPECT_EQ(Cells(21, 55, 3), "255");
  // Characters in mode 16 are 14 pixel rows high, so text row 11 covers 154..167, which includes
  // row 286 - 128 = 158 of the value 128.
  EXPECT_EQ(Cells(11, 20, 3), "128");
  EXPECT_EQ(Cells(2, 20, 3), "255");
}

TEST_F(ScattergramTest, IdenticalImagesGiveTheDiagonal) {
  session.WriteImage("TWIN", kSmall, kSmall, 0, CurrentValue);
  EXPECT_EQ(Run("yxTWIN<Enter><Space><Space><Enter>"), 3);
  const Points points = PlottedPoints();
  // Without this check an empty plot would pass the loop below.
  EXPECT_FALSE(points.empty());
  for (const auto& [x, y] : points) EXPECT_EQ(x - 192, 286 - y) << x << ", " << y;
  EXPECT_EQ(points, ExpectedPoints(CurrentValue, CurrentValue, false, kFirstLine, kLastLine,
                                   kFirstPixel, kLastPixel));
}

TEST_F(ScattergramTest, EscAfterTheScattergramRedrawsTheMenuOtherKeysMarkAgain) {
  const std::string toScattergram = "yxSECOND<Enter><Space><Space><Enter>";
  EXPECT_EQ(Run(toScattergram + "<Esc>"), 3);
  EXPECT_EQ(TheMachine().video.Mode(), 3);
  EXPECT_EQ(Cells(2, 23, 32), " M U L T I - I M A G E  M E N U ");
  // The redrawn menu starts with item 1 highlighted, not with the scattergram item that was left.
  EXPECT_EQ(HeadlessSession::Attr(7, 29), 0x1C);

  // Another key: the picture on page 1 and the markers again; Esc there: the menu.
  EXPECT_EQ(Run(toScattergram + "x"), 3);
  EXPECT_EQ(TheMachine().video.DisplayedPage(), 1);
  EXPECT_EQ(Run(toScattergram + "x<Esc>"), 3);
  EXPECT_EQ(Cells(2, 23, 32), " M U L T I - I M A G E  M E N U ");
}

TEST_F(ScattergramTest, ShortSecondFileStopsThePlot) {
  session.WriteImage("SHORT", 15, kSmall, 0, SecondValue);
  // This has to follow WriteImage, because it replaces the header with one that promises 40 lines.
  // The size check then passes, and the missing data is met only while plotting.
  session.WriteFile("SHORT.HDR", HeadlessSession::Header(1, kSmall, kSmall, 0));
  EXPECT_EQ(Run("yxSHORT<Enter><Space><Space><Enter>"), 3);
  EXPECT_EQ(PlottedPoints(), ExpectedPoints(CurrentValue, SecondValue, false, kFirstLine, 15,
                                            kFirstPixel, kLastPixel));
}

TEST(ScattergramRectangleTest, TenByTenRectanglePairsAHundredPixels) {
  HeadlessSession session;
  // Every pair of the rectangle differs: the pixel index across, the line up.
  session.WriteImage("BIGX", kFullLines, kFullLength, 0, [](int, int p) { return p % 256; });
  session.WriteImage("BIGY", kFullLines, kFullLength, 0, [](int l, int) { return l; });
  const AreaRect rect = {100, 50, 109, 59};
  EXPECT_EQ(session.Run(std::string(kPastTitle) + LoadImageKeys("BIGX") + kToMultiMenu +
                        ChooseMultiItem(3) + "yxBIGY<Enter><Space>" +
                        MarkRectangle(kFullImageStartRect, rect)),
            3);
  EXPECT_EQ(TestSession().state.areaRect.x1, 100);
  EXPECT_EQ(TestSession().state.areaRect.y2, 59);
  const Points points = PlottedPoints();
  // Ten different values on either axis give 10 x 10 distinct points, so a lost or repeated row
  // would change the count.
  EXPECT_EQ(points.size(), 100u);
  // Lines 18..27 and pixels 37..46: values 36..45 across and 17..26 up.
  EXPECT_EQ(*points.begin(), std::make_pair(192 + 36, 286 - 26));
  // The set sorts by x and then by y. The first point is therefore the leftmost column's highest
  // pixel, from the largest line value, and the last is the rightmost column's lowest.
  EXPECT_EQ(*points.rbegin(), std::make_pair(192 + 45, 286 - 17));
}

}  // namespace
}  // namespace bandscope::testing
