/*
 * Draws through each graphics service onto the two 640 by 350 pages and reads the slots back from
 * video memory. A typical test checks pixels at the edges of the drawn shape, then counts the
 * nonzero pixels of a page to show that nothing else changed. Those counts need pages that start
 * blank, which the fixture's mode set provides. Rows are passed as offsets made by RowOffset, and
 * grey levels become slots through a 256-entry LUT.
 */
#include "screen/graphics_services.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

#include "screen_fixture.h"

namespace bandscope::testing {
namespace {

// The LUT the program starts with: grey level g shows slot g div 16.
std::array<std::uint8_t, 256> InitialLut() {
  // Integer division gives bands of sixteen levels: 53 shows slot 3, 200 shows slot 12 and 255
  // shows slot 15.
  std::array<std::uint8_t, 256> lut{};
  for (int g = 0; g < 256; ++g) lut[g] = static_cast<std::uint8_t>(g / 16);
  return lut;
}

class GraphicsServicesTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    video().SetMode(kGraphicsMode, true);
  }
  // Pixels of a page that are not 0, to show that a service touched nothing else.
  static int Painted(int page) {
    // Slot 0 looks the same as untouched ground, so pixels drawn in slot 0 are missing from the
    // count and expected totals must leave them out.
    const GraphicsPage& pixels = video().Graphics(page);
    return static_cast<int>(
        std::count_if(pixels.begin(), pixels.end(), [](auto p) { return p != 0; }));
  }
};

TEST_F(GraphicsServicesTest, PlotPixelUsesTheRowOffsetAndTheLowFourBits) {
  PlotPixel(kImagePage, 5, RowOffset(7), 0x1F);
  EXPECT_EQ(Pixel(1, 5, 7), 15);
  EXPECT_EQ(Painted(1), 1);
  EXPECT_EQ(Painted(0), 0);
}

TEST_F(GraphicsServicesTest, SwapPixelReturnsTheOldSlotAndRestoresWithIt) {
  Pixel(1, 100, 50) = 9;
  const std::uint16_t old = SwapPixel(kImagePage, 100, RowOffset(50), 14);
  EXPECT_EQ(old, 9);
  EXPECT_EQ(Pixel(1, 100, 50), 14);
  EXPECT_EQ(SwapPixel(kImagePage, 100, RowOffset(50), old), 14);
  EXPECT_EQ(Pixel(1, 100, 50), 9);
}

// Grounds 14 and 15 turn the requested 14 into 0, while ground 13 still takes 14. The return value
// is the old ground, not the slot shown, so a caller can put the pixel back.
TEST_F(GraphicsServicesTest, PlotContrastPixelStaysVisibleOnBrightGround) {
  struct Case {
    std::uint8_t ground;
    int colour;
    std::uint8_t shown;
  };
  for (const Case c :
       {Case{15, 14, 0}, Case{14, 14, 0}, Case{13, 14, 14}, Case{0, 14, 14}, Case{3, 0, 0}}) {
    Pixel(0, 639, 349) = c.ground;
    EXPECT_EQ(PlotContrastPixel(kChartPage, 639, RowOffset(349), c.colour), c.ground);
    EXPECT_EQ(Pixel(0, 639, 349), c.shown) << int{c.ground};
  }
}

// The points lie just past the page: row 350 below the last, x -1 before the first pixel, and x
// 640 after the last. The two calls that return an old slot give 0.
TEST_F(GraphicsServicesTest, PixelsOutsideThePageAreIgnored) {
  PlotPixel(0, 0, RowOffset(350), 5);
  EXPECT_EQ(SwapPixel(0, -1, 0, 5), 0);
  EXPECT_EQ(PlotContrastPixel(0, 640, RowOffset(349), 5), 0);
  EXPECT_EQ(Painted(0), 0);
}

TEST_F(GraphicsServicesTest, FillBytesFillsWholeBytesOfTheRow) {
  // The column and the count are in bytes of eight pixels: column 2 starts at x 16, and three
  // bytes end at x 39, making 24 pixels. Of 0x17 only the low four bits count, giving slot 7.
  FillBytes(kImagePage, 2, RowOffset(10), 3, 0x17);
  EXPECT_EQ(Pixel(1, 15, 10), 0);
  EXPECT_EQ(Pixel(1, 16, 10), 7);
  EXPECT_EQ(Pixel(1, 39, 10), 7);
  EXPECT_EQ(Pixel(1, 40, 10), 0);
  EXPECT_EQ(Painted(1), 24);
  FillBytes(kChartPage, 79, RowOffset(349), 10, 3);  // runs off the end of the page
  EXPECT_EQ(Painted(0), 8);
}

TEST_F(GraphicsServicesTest, VerticalBarOfHeightZeroIsOnePixelInTheFirstColour) {
  DrawVerticalBar(kChartPage, 30, RowOffset(200), 0, {4, 9});
  EXPECT_EQ(Pixel(0, 30, 200), 4);
  EXPECT_EQ(Painted(0), 1);
}

// The height leaves out the base pixel: height 3 gives the base at row 200 in the first colour
// plus rows 199 to 197 in the second, four pixels in all. With the base at row 2, only rows 2, 1
// and 0 fit.
TEST_F(GraphicsServicesTest, VerticalBarGoesUpwardFromItsBase) {
  DrawVerticalBar(kImagePage, 30, RowOffset(200), 3, {4, 0x19});
  EXPECT_EQ(Pixel(1, 30, 200), 4);
  for (int y = 197; y <= 199; ++y) EXPECT_EQ(Pixel(1, 30, y), 9) << y;
  EXPECT_EQ(Pixel(1, 30, 196), 0);
  EXPECT_EQ(Painted(1), 4);
  DrawVerticalBar(kChartPage, 0, RowOffset(2), 10, {1, 1});  // clipped at the top
  EXPECT_EQ(Painted(0), 3);
}

// The base pixel is slot 2 whatever the table holds, and the two pixels above it take table entry
// 2, which is 11. Page argument 2 draws on page 0.
TEST_F(GraphicsServicesTest, VerticalBarFromTableHasSlotTwoAtTheBottom) {
  const std::array<std::uint8_t, 4> table{5, 6, 11, 12};
  DrawVerticalBarFromTable(2, 64, RowOffset(300), 2, table);
  EXPECT_EQ(Pixel(0, 64, 300), 2);
  EXPECT_EQ(Pixel(0, 64, 299), 11);
  EXPECT_EQ(Pixel(0, 64, 298), 11);
  EXPECT_EQ(Painted(0), 3);
  EXPECT_EQ(Painted(1), 0);
}

// Byte column 4 puts the bar at x 32 to 47. Level k sits k rows above the base, so level 255 is at
// row 45.
TEST_F(GraphicsServicesTest, LutBarWithTheInitialLutShowsSixteenBands) {
  const auto lut = InitialLut();
  DrawLutBar(1, 4, RowOffset(300), lut);
  for (int k = 0; k < 256; ++k) {
    for (int x : {32, 47}) ASSERT_EQ(Pixel(1, x, 300 - k), k / 16) << k;
  }
  EXPECT_EQ(Painted(1), 16 * (256 - 16));  // band 0 is slot 0
  EXPECT_EQ(Pixel(1, 31, 299), 0);
  EXPECT_EQ(Pixel(1, 48, 299), 0);
  EXPECT_EQ(Painted(0), 0);
}

TEST_F(GraphicsServicesTest, LutBarPageArgumentOtherThanOneMeansPageZero) {
  std::array<std::uint8_t, 256> lut{};
  lut.fill(0x1D);  // only the low four bits are drawn
  DrawLutBar(5, 0, RowOffset(255), lut);
  EXPECT_EQ(Pixel(0, 0, 255), 13);
  EXPECT_EQ(Pixel(0, 15, 0), 13);
  EXPECT_EQ(Painted(0), 16 * 256);
  EXPECT_EQ(Painted(1), 0);
  // This call repaints rows 0 to 100 in the slot they already hold, so an unchanged count shows
  // that the clipped part landed nowhere else.
  DrawLutBar(0, 0, RowOffset(100), lut);  // clipped at the top of the page
  EXPECT_EQ(Painted(0), 16 * 256);
}

// The first argument is a byte column, so drawing starts at x 8, and count 2 means sixteen pixels.
// The LUT reverses the slots to make a skipped lookup show up.
TEST_F(GraphicsServicesTest, PixelRowDrawsEightPixelsPerCountThroughTheLut) {
  std::vector<std::uint8_t> pixels(16);
  std::iota(pixels.begin(), pixels.end(), 0);
  std::array<std::uint8_t, 256> lut{};
  for (int g = 0; g < 256; ++g) lut[g] = static_cast<std::uint8_t>(15 - g % 16);
  DrawPixelRow(1, RowOffset(12), lut, 2, pixels);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(Pixel(1, 8 + i, 12), 15 - i) << i;
  EXPECT_EQ(Pixel(1, 24, 12), 0);
  EXPECT_EQ(Painted(1), 15);  // pixel 15 maps to slot 0
}

TEST_F(GraphicsServicesTest, PixelRowAtOddColumnChangesOnlyItsPixels) {
  // A ground of slot 1 exposes stray writes of slot 0 as well. The run from x 3 to x 12 starts and
  // ends inside a byte, so its neighbours in both bytes must survive.
  video().Graphics(1).fill(1);
  const std::vector<std::uint8_t> pixels(10, 200);
  DrawPixelRowAt(3, RowOffset(40), InitialLut(), 10, pixels);
  EXPECT_EQ(Pixel(1, 2, 40), 1);
  for (int x = 3; x <= 12; ++x) EXPECT_EQ(Pixel(1, x, 40), 12) << x;
  EXPECT_EQ(Pixel(1, 13, 40), 1);
  EXPECT_EQ(Pixel(1, 3, 39), 1);
  EXPECT_EQ(Pixel(1, 3, 41), 1);
}

TEST_F(GraphicsServicesTest, PixelRowNeverReadsPastItsPixels) {
  const std::vector<std::uint8_t> pixels(5, 255);
  DrawPixelRowAt(0, RowOffset(0), InitialLut(), 500, pixels);
  EXPECT_EQ(Painted(1), 5);
}

// The count changes its unit with the factor. At factors 1, 2 and 4 it counts groups of eight
// source pixels, so factor 4 with count 1 draws 8 x 4 = 32 pixels across. At factor 8 it counts
// single source pixels, so count 5 draws 40.
TEST_F(GraphicsServicesTest, ZoomedRowsWidenEachPixelPerFactor) {
  struct Case {
    int factor;
    int count;
    int sourcePixels;
  };
  const auto lut = InitialLut();
  std::vector<std::uint8_t> source(64);
  // The levels run from 16 to 240 and map to slots 1 to 15, never 0, so Painted sees every zoomed
  // pixel.
  for (std::size_t i = 0; i < source.size(); ++i)
    source[i] = static_cast<std::uint8_t>(16 * (1 + i % 15));
  for (const Case c :
       {Case{1, 2, 16}, Case{2, 2, 16}, Case{4, 1, 8}, Case{8, 2, 2}, Case{8, 5, 5}}) {
    SCOPED_TRACE(c.factor);
    video().Graphics(0).fill(0);
    const int left = 8 * 3;
    const int top = 20;
    const int repeat = 3;
    DrawZoomedRows(c.factor, 3, RowOffset(top), lut, c.count, repeat, source);
    const int width = c.sourcePixels * c.factor;
    for (int y = top; y < top + repeat; ++y) {
      for (int x = left; x < left + width; ++x) {
        ASSERT_EQ(Pixel(0, x, y), 1 + ((x - left) / c.factor) % 15) << x << "," << y;
      }
    }
    EXPECT_EQ(Painted(0), width * repeat);
    EXPECT_EQ(Painted(1), 0);
  }
}

TEST_F(GraphicsServicesTest, ZoomFactorEightCountTwoRepeatThreeIsASixteenByThreeBlock) {
  const std::array<std::uint8_t, 2> source{0x35, 0xF0};
  DrawZoomedRows(8, 0, RowOffset(0), InitialLut(), 2, 3, source);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 8; ++x) EXPECT_EQ(Pixel(0, x, y), 3);
    for (int x = 8; x < 16; ++x) EXPECT_EQ(Pixel(0, x, y), 15);
  }
  EXPECT_EQ(Painted(0), 48);
}

// Of the five repeats only rows 348 and 349 exist, leaving two rows of eight pixels.
TEST_F(GraphicsServicesTest, ZoomedRowsAreClippedAtTheBottomOfThePage) {
  const std::vector<std::uint8_t> source(8, 255);
  DrawZoomedRows(1, 0, RowOffset(348), InitialLut(), 1, 5, source);
  EXPECT_EQ(Painted(0), 16);
}

// The square has u = 0 at x 192 and v = 0 at row 286. The third argument skips entries of q only:
// starting at q[1], the pairs are (0, 0) and (255, 255), and the second lands at x 447, row 31. In
// the second call u = 20 and v = 10 give x 212, row 276.
TEST_F(GraphicsServicesTest, ScatterPointsFillTheSquareWithVUpward) {
  const std::array<std::uint8_t, 2> p{0, 255};
  const std::array<std::uint8_t, 3> q{7, 0, 255};
  PlotScatterPoints(kChartPage, 2, 1, 2, p, q);  // u from p, v from q
  EXPECT_EQ(Pixel(0, 192, 286), 15);
  EXPECT_EQ(Pixel(0, 447, 31), 15);
  EXPECT_EQ(Painted(0), 2);

  const std::array<std::uint8_t, 1> v{10};
  const std::array<std::uint8_t, 1> u{20};
  PlotScatterPoints(kImagePage, 1, 0, 1, v, u);  // which = 1: v from p, u from q
  EXPECT_EQ(Pixel(1, 212, 276), 15);
  EXPECT_EQ(Painted(1), 1);
}

TEST_F(GraphicsServicesTest, ScatterPointsStopAtTheEndOfTheirRows) {
  const std::array<std::uint8_t, 3> p{1, 2, 3};
  const std::array<std::uint8_t, 3> q{1, 2, 3};
  // Starting at q[2] leaves one entry, so only p[0] with q[2] is plotted despite the count of 100.
  // Starting at q[3] leaves none, and the painted total stays at 1.
  PlotScatterPoints(kChartPage, 2, 2, 100, p, q);
  EXPECT_EQ(Painted(0), 1);
  PlotScatterPoints(kChartPage, 2, 3, 100, p, q);
  EXPECT_EQ(Painted(0), 1);
}

TEST_F(GraphicsServicesTest, ClearGraphicsPageClearsPageZeroOnly) {
  video().Graphics(0).fill(3);
  video().Graphics(1).fill(4);
  BeginColourWrite();
  ClearGraphicsPage();
  EndColourWrite();
  EXPECT_EQ(Painted(0), 0);
  EXPECT_EQ(Pixel(1, 639, 349), 4);
}

TEST_F(GraphicsServicesTest, SetPaletteLoadsSlotsAndBorderButNotTheSpareBytes) {
  std::array<std::uint8_t, 20> table{};
  for (int i = 0; i < 20; ++i) table[i] = static_cast<std::uint8_t>(40 + i);
  SetPalette(table);
  for (int i = 0; i < kPaletteSize; ++i) EXPECT_EQ(video().Palette()[i], 40 + i) << i;

  // A single entry goes to both the caller's table and the live palette, which keeps them in step
  // for later reads with ByteAt. An index outside the table reads as 0.
  SetPaletteEntry(16, 9, table);
  EXPECT_EQ(table[16], 9);
  EXPECT_EQ(video().Palette()[16], 9);
  SetPaletteEntry(3, 63, table);
  EXPECT_EQ(video().Palette()[3], 63);
  EXPECT_EQ(ByteAt(3, table), 63);
  EXPECT_EQ(ByteAt(20, table), 0);
  EXPECT_EQ(ByteAt(-1, table), 0);
}

// Generation must rise after a single pixel and again after a row, since it is how a change to
// page memory is noticed.
TEST_F(GraphicsServicesTest, PixelChangesAreSeenByTheDisplay) {
  const std::uint64_t before = video().Generation();
  PlotPixel(kImagePage, 1, 0, 2);
  EXPECT_GT(video().Generation(), before);
  const std::uint64_t afterPixel = video().Generation();
  DrawPixelRowAt(0, 0, InitialLut(), 1, std::array<std::uint8_t, 1>{100});
  EXPECT_GT(video().Generation(), afterPixel);
}

}  // namespace
}  // namespace bandscope::testing
