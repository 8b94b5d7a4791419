/*
 * Drives HistogramOperation with key scripts for three selections: the linear stretch, the
 * equalization and the mask range. Each fixture stores a small image with known grey levels and
 * sets the selection; a run then leaves its results in the shared state, on the screen pages and
 * in the beep count. Bins count from 1, so bin b stands for grey level b - 1, and the texts show
 * the grey level while the state holds the bin. The lut and palette in the state carry over from
 * one run to the next within a test, whereas the lines start again at the ends.
 */
#include <gtest/gtest.h>

#include "display/histogram_operation.h"
#include "display/lut_kernels.h"
#include "operation_harness.h"
#include "screen/device_services.h"

namespace bandscope::testing {
namespace {

constexpr int kBase = 300;

// Bins are two columns apart: bin 1 is at column 65 and bin 256 at 575.
int BarColumn(int bin) {
  return 63 + 2 * bin;
}

// The three grey levels fall on bins 11, 21 and 31. Each percentage checked below changes as a
// line reaches one of these bins.
class LinearStretchTest : public OperationHarness {
 protected:
  LinearStretchTest() {
    // Grey 10 in half of the 512 pixels (50 %), 20 and 30 in a quarter each.
    StoreImage(8, 64, [](int, int p) { return p < 32 ? 10 : (p < 48 ? 20 : 30); });
    state.selection = selection::kLinearStretch;
  }

  // True means that the operation ended by itself; false means that the keys ran out while it was
  // still waiting, which lets a test look at the screen in the middle of the work.
  bool Stretch(std::string_view script) { return Run(HistogramOperation, script); }

  // The lut a stretch between the bins gives over `before`.
  static Lut Stretched(Lut before, bool overlay, int left, int right) {
    // BuildLinearStretchLut writes into the table it is given. The parameter is taken by value so
    // that the caller's table stays as it was.
    BuildLinearStretchLut(overlay, left, right, before);
    return before;
  }
};

TEST_F(LinearStretchTest, StartsWithTheLinesAtBothEnds) {
  EXPECT_FALSE(Stretch(""));
  EXPECT_EQ(Text(0, 23, 4, 10), "Left =   0");
  // The blank after \xE4 also ends the hex escape: directly followed by the f, the escape would
  // take that letter as another hex digit.
  EXPECT_EQ(Text(0, 23, 18, 19), "\xE4 Left / \xE4 f =   0%");
  EXPECT_EQ(Text(0, 23, 42, 11), "Right = 255");
  EXPECT_EQ(Text(0, 23, 57, 20), "\xE4 Right / \xE4 f =   0%");
  for (const int corner : {2, 15, 16, 38, 40, 54, 55, 78}) {
    EXPECT_EQ(Attribute(0, 22, corner), 2) << corner;
  }
  // Slot 9 marks the left region and slot 12 the right one. At the start each holds just its
  // line's own bin, and bin 2 still shows the baseline in slot 2.
  EXPECT_EQ(Slot(0, BarColumn(1), kBase), 9);
  EXPECT_EQ(Slot(0, BarColumn(256), kBase), 12);
  EXPECT_EQ(Slot(0, BarColumn(2), kBase), 2);
  EXPECT_EQ(state.stretchLeftBin, 1);
}

struct LineCase {
  const char* script;
  int leftBin;
  int rightBin;
  int beeps;
  const char* leftPercent;
  const char* rightPercent;
};

class LineStepTest : public LinearStretchTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineStepTest, LinesMoveOneBinAndNeverMeet) {
  // The right line is checked through its text and its bar; of the two lines, only the left one is
  // compared with the state.
  const LineCase& c = GetParam();
  Stretch(c.script);
  EXPECT_EQ(state.stretchLeftBin, c.leftBin);
  EXPECT_EQ(beeps, c.beeps);
  EXPECT_EQ(Text(0, 23, 11, 3), FormatInt3(c.leftBin - 1));
  EXPECT_EQ(Text(0, 23, 50, 3), FormatInt3(c.rightBin - 1));
  EXPECT_EQ(Text(0, 23, 33, 3), c.leftPercent);
  EXPECT_EQ(Text(0, 23, 73, 3), c.rightPercent);
  // The regions' bars: the lines' own bins in the region colours.
  EXPECT_EQ(Slot(0, BarColumn(c.leftBin), kBase), 9);
  EXPECT_EQ(Slot(0, BarColumn(c.rightBin), kBase), 12);
  // Adjacent lines have no bin between them, so there is no untouched baseline to look at.
  if (c.leftBin + 1 < c.rightBin) {
    EXPECT_EQ(Slot(0, BarColumn(c.leftBin + 1), kBase), 2);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, LineStepTest,
    ::testing::Values(
        LineCase{"<Right>", 2, 256, 0, "  0", "  0"}, LineCase{"<Left>", 1, 256, 1, "  0", "  0"},
        LineCase{"<CapsLock><Right>", 1, 256, 1, "  0", "  0"},
        LineCase{"<Right*11>", 12, 256, 0, " 50", "  0"},
        LineCase{"<Right*11><Left>", 11, 256, 0, " 50", "  0"},
        LineCase{"<Right*11><Left*2>", 10, 256, 0, "  0", "  0"},
        LineCase{"<CapsLock><Left*225>", 1, 31, 0, "  0", " 25"},
        LineCase{"<CapsLock><Left*225><Right>", 1, 32, 0, "  0", "  0"},
        LineCase{"<Right*254>", 255, 256, 0, "100", "  0"},
        LineCase{"<Right*255>", 255, 256, 1, "100", "  0"},
        LineCase{"<CapsLock><Left*254>", 1, 2, 0, "  0", "100"},
        LineCase{"<CapsLock><Left*255>", 1, 2, 1, "  0", "100"},
        // Adjacent lines: Right and Caps Lock + Left beep, Caps Lock + Right does not.
        LineCase{"<Right*24><CapsLock><Left*230><CapsLock><Right><CapsLock><Left>", 25, 26, 2,
                 " 75", " 25"},
        LineCase{"<Right*24><CapsLock><Left*230><Right>", 25, 27, 0, " 75", " 25"}));

TEST_F(LinearStretchTest, EnterWithNoOnAdjacentLinesLeavesNothingBetween) {
  // The lines stand on bins 40 and 41, which are grey 39 and 40. The Space at the end leaves the
  // image that is shown after the answer.
  EXPECT_TRUE(Stretch("<Right*39><CapsLock><Left*215><CapsLock><Enter>n<Space>"));
  Lut expected{};
  for (int g = 0; g < kLutSize; ++g) expected[g] = g <= 39 ? 0 : 15;
  EXPECT_EQ(state.lut, expected);
  EXPECT_EQ(TheMachine().video.DisplayedPage(), 1);
}

TEST_F(LinearStretchTest, EnterAtOnceGivesTheDefaultStretch) {
  EXPECT_TRUE(Stretch("<Enter>N<Esc>"));
  EXPECT_EQ(state.lut, Stretched(InitialLut(), false, 1, 256));
  // The 254 levels between the lines do not divide evenly by 14 slots, so the first two slots take
  // 19 levels each and slot 2 starts at grey 20.
  EXPECT_EQ(state.lut[19], 1);
  EXPECT_EQ(state.lut[20], 2);
}

TEST_F(LinearStretchTest, OverlayKeepsTheSlotsOutsideTheLines) {
  state.lut.fill(7);
  // The lines at bins 10 and 15 are grey 9 and 14. Those two levels count as outside, so 10 to 13
  // get slots 1 to 4 and the rest keeps its 7.
  EXPECT_TRUE(Stretch("<Right*9><CapsLock><Left*241><CapsLock><Enter>y<Space>"));
  Lut expected{};
  expected.fill(7);
  for (int g = 10; g <= 13; ++g) expected[g] = static_cast<std::uint8_t>(g - 9);
  EXPECT_EQ(state.lut, expected);

  // The run above has written the lut, so it is filled again. The entries 10 to 13 of the expected
  // table are reused, because the answer changes only what lies outside the lines.
  state.lut.fill(7);
  EXPECT_TRUE(Stretch("<Right*9><CapsLock><Left*241><CapsLock><Enter>n<Space>"));
  for (int g = 0; g <= 9; ++g) expected[g] = 0;
  for (int g = 14; g < kLutSize; ++g) expected[g] = 15;
  EXPECT_EQ(state.lut, expected);
}

TEST_F(LinearStretchTest, QuestionAsksUntilItGetsAnAnswer) {
  EXPECT_FALSE(Stretch("<Right><Enter>x"));
  EXPECT_EQ(Text(0, 23, 17, 45), "Do you want to overlay this stretch [y/n] ?  ");
  EXPECT_EQ(Attribute(0, 23, 17), 2);
  EXPECT_EQ(Text(0, 23, 61, 1), " ");  // asked again: the echo of x is cleared
  // Neither x nor ? is an answer. The question stays until n, and the lut is then built with the
  // left line still at bin 2.
  EXPECT_TRUE(Stretch("<Right><Enter>x?n<Space>"));
  EXPECT_EQ(state.lut, Stretched(InitialLut(), false, 2, 256));
}

TEST_F(LinearStretchTest, EscAtTheQuestionGoesBackToTheLines) {
  EXPECT_FALSE(Stretch("<Right*3><Enter><Esc>"));
  EXPECT_EQ(state.lut, InitialLut());
  EXPECT_EQ(Text(0, 23, 4, 10), "Left =   3");
  EXPECT_EQ(state.stretchLeftBin, 4);
  // The first Esc only closes the question, so the next Right still moves the line, from bin 4 to
  // 5. The second Esc ends the operation without building a lut.
  EXPECT_TRUE(Stretch("<Right*3><Enter><Esc><Right><Esc>"));
  EXPECT_EQ(state.lut, InitialLut());
  EXPECT_EQ(state.stretchLeftBin, 5);
}

TEST_F(LinearStretchTest, SpacePreviewsAndComesBackToTheLines) {
  state.palette[1] = 40;
  EXPECT_FALSE(Stretch("<Right*9><Space>n"));
  EXPECT_EQ(TheMachine().video.DisplayedPage(), 1);  // the preview waits for a key
  // The preview uses the palette from the state, while the chart below returns to the standard
  // one.
  EXPECT_EQ(TheMachine().video.Palette()[1], 40);

  EXPECT_FALSE(Stretch("<Right*9><Space>n<Enter><Right>"));
  EXPECT_EQ(TheMachine().video.DisplayedPage(), 0);
  EXPECT_EQ(TheMachine().video.Palette(), kStandardPalette);
  // A preview writes its stretch into the state's lut and does not take it back when the chart
  // returns.
  EXPECT_EQ(state.lut, Stretched(InitialLut(), false, 10, 256));
  EXPECT_EQ(state.stretchLeftBin, 11);
  EXPECT_EQ(Text(0, 23, 4, 10), "Left =  10");

  // Esc leaves the last preview in the lut; a preview cancelled with Esc changes nothing.
  state.lut = InitialLut();
  EXPECT_TRUE(Stretch("<Right*9><Space>y<Enter><Space><Esc><Esc>"));
  EXPECT_EQ(state.lut, Stretched(InitialLut(), true, 10, 256));
}

TEST_F(LinearStretchTest, HelpRedrawsTheRegions) {
  Stretch("<Right*20><CapsLock><Left*100><CapsLock>h");
  EXPECT_EQ(TheMachine().video.Mode(), kGraphicsMode);
  // The row 100 above the baseline lies inside the bars. Bin 11 is left of the line at 21 and has
  // the region colour, while bin 31 lies between the lines and keeps the plain bar colour 7.
  EXPECT_EQ(Slot(0, BarColumn(11), kBase - 100), 9);
  EXPECT_EQ(Slot(0, BarColumn(21), kBase), 9);
  EXPECT_EQ(Slot(0, BarColumn(31), kBase - 100), 7);
  EXPECT_EQ(Slot(0, BarColumn(156), kBase), 12);
  EXPECT_EQ(Slot(0, BarColumn(155), kBase), 2);
  EXPECT_EQ(Text(0, 23, 42, 11), "Right = 155");
  EXPECT_EQ(Text(0, 23, 33, 3), " 75");
}

class EqualizationTest : public OperationHarness {};

TEST_F(EqualizationTest, EvenlySpreadImageGetsSixteenLevelsASlotAndIsShown) {
  StoreImage(256, 512, [](int, int p) { return p % 256; });
  state.selection = selection::kEqualization;
  EXPECT_TRUE(Run(HistogramOperation, " "));
  // The operation counts the image itself: 256 lines of 512 pixels give 512 for each level.
  EXPECT_EQ(state.histogram[100], 512);
  for (int g = 0; g <= 16; ++g) EXPECT_EQ(state.lut[g], 0) << g;
  for (int k = 1; k <= 14; ++k) {
    EXPECT_EQ(state.lut[16 * k + 1], k);
    EXPECT_EQ(state.lut[16 * k + 16], k);
  }
  for (int g = 241; g < kLutSize; ++g) EXPECT_EQ(state.lut[g], 15) << g;
  EXPECT_EQ(TheMachine().video.DisplayedPage(), 1);
  EXPECT_EQ(TheMachine().video.Mode(), kGraphicsMode);
}

TEST_F(EqualizationTest, MaskedLevelGoesToSlotFifteen) {
  // 10000 pixels: 1000 masked, the rest 100 each on grey 0..89.
  StoreImage(100, 100, [](int l, int p) { return l < 10 ? 255 : ((l - 10) * 100 + p) % 90; });
  state.maskActive = true;
  state.selection = selection::kEqualization;
  EXPECT_TRUE(Run(HistogramOperation, " "));
  // The 9000 unmasked pixels over 15 slots make 600 a slot, or six levels. Grey 6 has exactly 600
  // pixels below it and stays in slot 0; grey 7 has 700 and moves on.
  EXPECT_EQ(state.lut[6], 0);
  EXPECT_EQ(state.lut[7], 1);
  EXPECT_EQ(state.lut[84], 13);
  EXPECT_EQ(state.lut[85], 14);
  // No unmasked pixels lie above grey 89, so slot 14 runs on up to the masked level.
  EXPECT_EQ(state.lut[254], 14);
  EXPECT_EQ(state.lut[255], 15);
}

struct MaskCase {
  const char* script;
  int endingKey;
  int bin;
  int beeps;
};

class MaskRangeTest : public OperationHarness {
 protected:
  MaskRangeTest() {
    StoreImage(8, 64, [](int, int p) { return p < 32 ? 10 : (p < 48 ? 20 : 30); });
    state.selection = selection::kMaskRange;
    // A leftover value from another operation. The line must start at bin 1 whatever stands here,
    // as the case with Enter alone shows.
    state.stretchLeftBin = 77;
  }
};

class MaskKeyTest : public MaskRangeTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(MaskKeyTest, ReturnsTheEndingKeyAndTheLineBin) {
  const MaskCase& c = GetParam();
  EXPECT_TRUE(Run(HistogramOperation, c.script));
  // The operation hands its ending key back in the selection, replacing the value that started it.
  EXPECT_EQ(state.selection, c.endingKey);
  EXPECT_EQ(state.stretchLeftBin, c.bin);
  EXPECT_EQ(beeps, c.beeps);
  EXPECT_EQ(Text(0, 23, 12, 21), "Mask range = 0 to " + FormatInt3(c.bin - 1));
  EXPECT_EQ(Slot(0, BarColumn(c.bin), kBase), 9);
}

// There is no second line here, so the line may go as far as bin 256. It beeps at either end, and
// Space, which previews in the stretch, beeps too.
INSTANTIATE_TEST_SUITE_P(Keys, MaskKeyTest,
                         ::testing::Values(MaskCase{"<Enter>", 13, 1, 0},
                                           MaskCase{"<Esc>", 27, 1, 0},
                                           MaskCase{"<Right*5><Enter>", 13, 6, 0},
                                           MaskCase{"<Left><Space><Enter>", 13, 1, 2},
                                           MaskCase{"<Right*255><Esc>", 27, 256, 0},
                                           MaskCase{"<Right*256><Enter>", 13, 256, 1}));

TEST_F(MaskRangeTest, ShowsTheMaskedPercentage) {
  Run(HistogramOperation, "<Right*10>");
  EXPECT_EQ(Text(0, 23, 42, 21), "\xE4 Masked / \xE4 f =  50%");
  // The first script ended without Enter or Esc, so the selection still names the mask range and a
  // second run can start. Bin 21 covers grey 10 and 20, which is 75 %.
  Run(HistogramOperation, "<Right*20>h");
  EXPECT_EQ(Text(0, 23, 59, 3), " 75");
  EXPECT_EQ(Slot(0, BarColumn(11), kBase - 100), 9);
  EXPECT_EQ(Slot(0, BarColumn(31), kBase - 100), 7);
}

}  // namespace
}  // namespace bandscope::testing
