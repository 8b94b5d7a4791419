/*
 * Runs HistogramOperation with scripted keys on a small stored image, then checks the state, the
 * pixels and the text it leaves behind. The fixture's three grey levels give round numbers, so bar
 * heights and statistics can be worked out by hand. The tests cover drawing, cursor steps, reuse
 * of the cached counts, the return from help, and the mask.
 */
#include <gtest/gtest.h>

#include "display/histogram_operation.h"
#include "display/histogram_statistics.h"
#include "operation_harness.h"
#include "screen/device_services.h"

namespace bandscope::testing {
namespace {

constexpr int kBase = 300;  // the chart's baseline row

// Bins stand two columns apart: bin 1 at column 65, bin 256 at 575, the last column of the
// baseline.
int BarColumn(int bin) {
  return 63 + 2 * bin;
}

class HistogramDisplayTest : public OperationHarness {
 protected:
  HistogramDisplayTest() {
    // 512 pixels: grey 10 in half of them, 20 and 30 in a quarter each.
    StoreImage(8, 64, [](int, int p) { return p < 32 ? 10 : (p < 48 ? 20 : 30); });
    state.selection = selection::kHistogram;
  }

  // Returns false when the script runs out with the screen still waiting, and true once <Esc> has
  // ended it, so a script without <Esc> leaves the screen up to be examined.
  bool Show(std::string_view script) { return Run(HistogramOperation, script); }
};

TEST_F(HistogramDisplayTest, DrawsTheBarsAxisCursorAndReadouts) {
  EXPECT_FALSE(Show(""));
  EXPECT_EQ(TheMachine().video.Mode(), kGraphicsMode);
  EXPECT_EQ(TheMachine().video.DisplayedPage(), 0);
  EXPECT_EQ(state.histogram[10], 256);
  EXPECT_EQ(state.barHeights[10], 256);
  EXPECT_EQ(state.barHeights[20], 128);
  EXPECT_EQ(state.histogramArea, state.displayArea);

  // Bar of bin 11 (grey 10): bottom on the baseline, 256 pixels of colour 7 above.
  EXPECT_EQ(Slot(0, BarColumn(11), kBase), 2);
  // The largest count fills 256 rows, from 299 up to 44; the baseline row isn't part of the
  // height, so row 43 is already empty. Grey 20 has half the count and gets 128 rows.
  EXPECT_EQ(Slot(0, BarColumn(11), kBase - 1), 7);
  EXPECT_EQ(Slot(0, BarColumn(11), kBase - 256), 7);
  EXPECT_EQ(Slot(0, BarColumn(11), kBase - 257), 0);
  EXPECT_EQ(Slot(0, BarColumn(21), kBase - 128), 7);
  EXPECT_EQ(Slot(0, BarColumn(21), kBase - 129), 0);
  // Baseline, axis, and the empty bin 1 under the cursor.
  EXPECT_EQ(Slot(0, 64, kBase - 256), 2);
  EXPECT_EQ(Slot(0, 64, kBase - 257), 0);
  EXPECT_EQ(Slot(0, 575, kBase), 2);
  // Grey 0 has no pixels, so the cursor's colour 10 shows only on the baseline.
  EXPECT_EQ(Slot(0, BarColumn(1), kBase), 10);
  EXPECT_EQ(Slot(0, BarColumn(1), kBase - 1), 0);

  EXPECT_EQ(Text(0, 23, 17, 7), "N =   0");
  EXPECT_EQ(Text(0, 23, 30, 13), "\x9F(N) =      0");
  EXPECT_EQ(Attribute(0, 23, 17), 7);
  EXPECT_EQ(Text(0, 22, 15, 11), "\xD5\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xB8");
  EXPECT_EQ(Text(0, 24, 28, 1), "\xD4");
  EXPECT_EQ(Text(0, 23, 44, 1), "\xB3");
  EXPECT_EQ(Attribute(0, 22, 15), 2);
}

TEST_F(HistogramDisplayTest, StatisticsLineStandsBelowItsLabels) {
  Show("");
  EXPECT_EQ(Text(0, 0, 4, 70),
            "Mean value     Std. deviation     Skewness     Pointedness     Entropy");
  EXPECT_EQ(Attribute(0, 0, 4), 15);
  // The mean is 10/2 + 20/4 + 30/4 = 17.5.
  EXPECT_EQ(Text(0, 1, 4, 9), "  17.5000");
  EXPECT_EQ(Text(0, 1, 65, 9), "   1.5000");  // bits of 1/2, 1/4, 1/4
  const HistogramStatistics expected = ComputeStatistics(state.histogram, 512, false);
  // The record's first character isn't shown, so its second one stands in column 0.
  EXPECT_EQ(Text(0, 1, 0, 74), FormatStatisticsRecord(expected).substr(1));
  EXPECT_TRUE(state.statisticsValid);
  // The mean marker in the gap right of bin 18 (grey 17): rows 44..299 yellow.
  EXPECT_EQ(Slot(0, 66 + 2 * 17, kBase - 1), 14);
  // The column is 66 + 2 * 17 = 100, between bin 18 at 99 and bin 19 at 101. The marker stops
  // above the baseline, which keeps its colour 2.
  EXPECT_EQ(Slot(0, 66 + 2 * 17, kBase - 256), 14);
  EXPECT_EQ(Slot(0, 66 + 2 * 17, kBase), 2);
}

// The cursor starts at bin 1 on each run; bin is where the script leaves it, and beeps counts the
// keys that were refused.
struct CursorCase {
  const char* script;
  int bin;
  int beeps;
};

class CursorStepTest : public HistogramDisplayTest,
                       public ::testing::WithParamInterface<CursorCase> {};

TEST_P(CursorStepTest, MovesOverBinsOneTo256AndBeepsAtTheEnds) {
  Show(GetParam().script);
  const int bin = GetParam().bin;
  EXPECT_EQ(state.stretchLeftBin, bin);
  EXPECT_EQ(beeps, GetParam().beeps);
  EXPECT_EQ(Slot(0, BarColumn(bin), kBase), 10);
  // The read-out names the grey level, one less than the bin.
  EXPECT_EQ(Text(0, 23, 21, 3), FormatInt3(bin - 1));
  EXPECT_EQ(Text(0, 23, 37, 6), FormatInt6(state.histogram[bin - 1]));
}

// From bin 1, 255 steps reach bin 256, so of 257 the last two only beep. Keys without a meaning
// here beep too and leave the cursor in place.
INSTANTIATE_TEST_SUITE_P(
    Keys, CursorStepTest,
    ::testing::Values(CursorCase{"<Left>", 1, 1}, CursorCase{"<Right*3>", 4, 0},
                      CursorCase{"<Right*3><Left>", 3, 0}, CursorCase{"<Right*10>", 11, 0},
                      CursorCase{"<Right*255>", 256, 0}, CursorCase{"<Right*257>", 256, 2},
                      CursorCase{"<Up>x<Enter>", 1, 3}));

TEST_F(HistogramDisplayTest, CursorRestoresTheBarsItLeaves) {
  Show("<Right*10>");
  EXPECT_EQ(Text(0, 23, 37, 6), "   256");
  // One step further than above, so the cursor has passed over bin 11 and must have given it back
  // its own colours.
  Show("<Right*11>");
  EXPECT_EQ(Slot(0, BarColumn(11), kBase), 2);
  EXPECT_EQ(Slot(0, BarColumn(11), kBase - 200), 7);
}

TEST_F(HistogramDisplayTest, SecondVisitOfTheSameAreaNeitherRecountsNorRecomputes) {
  EXPECT_TRUE(Show("<Right*5><Esc>"));
  const auto counted = state.histogram;
  // The stored image changes behind the cache's back: the same area keeps the counts.
  StoreImage(8, 64, [](int, int) { return 200; });
  // Equal areas are what make the next visit reuse the counts.
  state.histogramArea = state.displayArea;
  // A doctored count would change the statistics if they were computed again.
  state.histogram[30] += 512;
  const auto doctored = state.histogram;
  EXPECT_TRUE(Show("<Esc>"));
  // A recount would have put all 512 pixels at grey 200 and lost the doctored bin.
  EXPECT_EQ(state.histogram, doctored);
  EXPECT_EQ(Text(0, 1, 4, 9), "  17.5000");
  EXPECT_EQ(state.stretchLeftBin, 1);  // every visit starts the cursor afresh
  EXPECT_EQ(counted[10], 256);
}

TEST_F(HistogramDisplayTest, ChangedAreaRecountsAndRecomputes) {
  Show("<Esc>");
  // The area now differs from the one counted: 8 lines of 32 pixels leave 256 pixels, all grey 10,
  // so the mean becomes 10.
  state.displayArea.lastPixel = 32;  // only grey 10 is left
  Show("<Esc>");
  EXPECT_EQ(state.histogram[10], 256);
  EXPECT_EQ(state.histogram[20], 0);
  EXPECT_EQ(state.histogramArea, state.displayArea);
  EXPECT_EQ(Text(0, 1, 4, 9), "  10.0000");
}

TEST_F(HistogramDisplayTest, HelpRedrawsTheScreenWithTheCursorInPlace) {
  Show("<Right*10>h");
  EXPECT_EQ(TheMachine().video.Mode(), kGraphicsMode);
  EXPECT_EQ(TheMachine().video.DisplayedPage(), 0);
  // The whole bar under the cursor has colour 10 after the redraw, while other bars stay 7.
  EXPECT_EQ(Slot(0, BarColumn(11), kBase - 1), 10);
  EXPECT_EQ(Slot(0, BarColumn(21), kBase - 1), 7);
  EXPECT_EQ(Text(0, 23, 21, 3), " 10");
  EXPECT_EQ(Text(0, 1, 4, 9), "  17.5000");
  EXPECT_EQ(Slot(0, 66 + 2 * 17, kBase - 100), 14);
}

TEST_F(HistogramDisplayTest, MaskLeavesLevel255OutOfBarsAndStatistics) {
  // Each line has 16 masked pixels, 24 of grey 0 and 24 of grey 2. Without the masked ones the two
  // levels are equally frequent: mean 1, deviation 1, entropy one bit. Counting level 255 would
  // raise the mean to 64.5.
  StoreImage(8, 64, [](int, int p) { return p < 16 ? 255 : (p < 40 ? 0 : 2); });
  state.maskActive = true;
  Show("");
  EXPECT_EQ(state.barHeights[255], 0);
  EXPECT_EQ(state.barHeights[0], 256);
  EXPECT_EQ(Text(0, 1, 4, 9), "   1.0000");
  EXPECT_EQ(Text(0, 1, 21, 9), "   1.0000");
  EXPECT_EQ(Text(0, 1, 65, 9), "   1.0000");
}

// With no pixel left to count, the statistics must come out as zeros and not as the result of a
// division by zero.
TEST_F(HistogramDisplayTest, EveryPixelMaskedShowsZeros) {
  StoreImage(8, 64, [](int, int) { return 255; });
  state.maskActive = true;
  Show("");
  EXPECT_EQ(Text(0, 1, 0, 74),
            "       0.0000           0.0000         0.0000         0.0000        0.0000");
}

}  // namespace
}  // namespace bandscope::testing
