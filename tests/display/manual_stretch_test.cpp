/*
 * Drives the manual stretch of HistogramOperation, in which the user picks a slot, marks two bins
 * and paints the range between them. The painting collects in a table of its own and reaches the
 * state's lut only through S, either as an overlay or as a replacement; a preview shows the result
 * without storing it. The tests read the painting back from the saved lut and from fixed pixels of
 * the bars, the colour bar and the legend. Where the cursor starts depends on the lut at entry, so
 * scripts with a different lut need different step counts for the same bin.
 */
#include <gtest/gtest.h>

#include "display/histogram_operation.h"
#include "display/lut_kernels.h"
#include "operation_harness.h"

namespace bandscope::testing {
namespace {

constexpr int kBase = 300;
constexpr int kColourBarRow = 330;  // inside rows 316..338

int BarColumn(int bin) {
  return 63 + 2 * bin;
}
// The second column of a bin. Bars leave it empty until the bin is painted, and the colour bar
// uses it for the level and its tick.
int GapColumn(int bin) {
  return 64 + 2 * bin;
}

// Its steps are at 1, 20, 39 and so on up to 255, uneven enough to tell step jumps from single
// moves.
Lut DefaultStretch() {
  Lut lut{};
  BuildLinearStretchLut(false, 1, 256, lut);
  return lut;
}

// A table without steps, which makes the cursor start at bin 1.
Lut Flat(std::uint8_t slot) {
  Lut lut{};
  lut.fill(slot);
  return lut;
}

class ManualStretchTest : public OperationHarness {
 protected:
  ManualStretchTest() {
    // Every grey level 8 times: every bar is 256 pixels high.
    StoreImage(8, 256, [](int, int p) { return p; });
    state.selection = selection::kManualStretch;
  }

  // False when the keys run out before Esc has ended the operation.
  bool Paint(std::string_view script) { return Run(HistogramOperation, script); }

  // The cursor's bar is the only bar column whose baseline pixel is white.
  static int CursorBin() {
    // Returns 0 if no cursor is found. The search uses the baseline because slot 15 also occurs in
    // the colour bar as an ordinary colour; that bar is then checked only at the bin found.
    int found = 0;
    for (int bin = 1; bin <= 256; ++bin) {
      if (Slot(0, BarColumn(bin), kBase) == 15) {
        EXPECT_EQ(found, 0) << "two cursors";
        found = bin;
      }
    }
    if (found != 0) {
      EXPECT_EQ(Slot(0, BarColumn(found), kColourBarRow), 15);
    }
    return found;
  }
};

TEST_F(ManualStretchTest, DrawsTheColourBarTicksLegendAndMarkerThroughTheImagePalette) {
  state.palette[3] = 33;
  EXPECT_FALSE(Paint(""));
  // The chart uses the image's own palette here, so that the user paints with the colours the
  // image will have.
  EXPECT_EQ(TheMachine().video.Palette()[3], 33);
  // Grey 20 (slot 1 of the initial LUT) in columns 105 and 106; grey 255 in 575 only.
  EXPECT_EQ(Slot(0, 105, kColourBarRow), 1);
  EXPECT_EQ(Slot(0, 106, kColourBarRow), 1);
  EXPECT_EQ(Slot(0, 575, kColourBarRow), 15);
  EXPECT_EQ(Slot(0, 576, kColourBarRow), 2);  // the frame
  EXPECT_EQ(Slot(0, 300, 315), 2);
  EXPECT_EQ(Slot(0, 300, 339), 2);
  // Ticks over the right column of the last grey level of each run: 16, 32, ... 240.
  EXPECT_EQ(Slot(0, GapColumn(16), kColourBarRow), 2);
  EXPECT_EQ(Slot(0, GapColumn(240), kColourBarRow), 2);
  EXPECT_EQ(Slot(0, GapColumn(17), kColourBarRow), 1);
  // The legend: slot s in rows 273 - 16 s .. 288 - 16 s; the marker beside slot 0.
  EXPECT_EQ(Slot(0, 590, 288), 0);
  EXPECT_EQ(Slot(0, 590, 272), 1);
  EXPECT_EQ(Slot(0, 590, 33), 15);
  // The marker is centred on its block: slot 0 covers rows 273 to 288, and the row above belongs
  // to the next block, where the marker must not show.
  EXPECT_EQ(Slot(0, 582, 280), 15);
  EXPECT_EQ(Slot(0, 601, 273), 15);
  EXPECT_EQ(Slot(0, 601, 272), 0);
  // The first step of the initial lut is grey 16. Used as a bin it is the last level of the first
  // run, grey 15.
  EXPECT_EQ(CursorBin(), 16);
}

struct CursorCase {
  const char* name;
  Lut lut;
  const char* script;
  int bin;
};

class ManualCursorTest : public ManualStretchTest,
                         public ::testing::WithParamInterface<CursorCase> {};

TEST_P(ManualCursorTest, WrapsAndJumpsBetweenSlotRuns) {
  state.lut = GetParam().lut;
  Paint(GetParam().script);
  EXPECT_EQ(CursorBin(), GetParam().bin);
  EXPECT_EQ(beeps, 0);
}

// With Caps Lock on, the arrows jump through the step list and wrap at its ends; without it they
// move one bin and wrap between 1 and 256. An empty list leaves the cursor in place, so Flat(3)
// stays at bin 5 after four plain steps. Unlike the lines of the linear stretch, this cursor does
// not beep at the ends.
INSTANTIATE_TEST_SUITE_P(
    Keys, ManualCursorTest,
    ::testing::Values(
        CursorCase{"StartsAtTheFirstStep", DefaultStretch(), "", 1},
        CursorCase{"StepRight", DefaultStretch(), "<CapsLock><Right>", 20},
        CursorCase{"StepRightTwice", DefaultStretch(), "<CapsLock><Right*2>", 39},
        CursorCase{"StepLeftWrapsToTheLast", DefaultStretch(), "<CapsLock><Left>", 255},
        CursorCase{"StepRightWrapsToTheFirst", DefaultStretch(), "<CapsLock><Left><Right>", 1},
        CursorCase{"NoStepsStartAtBinOne", Flat(3), "", 1},
        CursorCase{"NoStepsIgnoreTheStepKeys", Flat(3), "<Right*4><CapsLock><Right><Left>", 5},
        CursorCase{"LeftWrapsTo256", Flat(3), "<Left>", 256},
        CursorCase{"RightWrapsToOne", Flat(3), "<Left><Right>", 1},
        CursorCase{"Moves", Flat(3), "<Right*99><Left*9>", 91}),
    [](const ::testing::TestParamInfo<CursorCase>& param) { return param.param.name; });

struct RangeCase {
  const char* name;
  const char* script;
};

class PaintRangeTest : public ManualStretchTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(PaintRangeTest, MarksInEitherOrderPaintTheRangeAndSaveReplaces) {
  state.lut = Flat(3);
  // Slot 6 paints with colour 5; S n replaces the LUT by the painting.
  EXPECT_FALSE(Paint(std::string("<Up*5>") + GetParam().script + "Sn"));
  // From bin 1 the marks fall on bins 100 and 90 in either order, which are grey 99 and 89. The
  // rest becomes unpainted because n replaces the table.
  Lut expected = Flat(kUnpainted);
  for (int g = 89; g <= 99; ++g) expected[g] = 5;
  EXPECT_EQ(state.lut, expected);
  // The painted bars and gaps; the redrawn colour bar with its ticks at 89 and 100.
  EXPECT_EQ(Slot(0, BarColumn(95), kBase - 100), 5);
  EXPECT_EQ(Slot(0, GapColumn(95), kBase - 100), 5);
  // Painting colours the bar above the baseline but leaves the baseline itself in slot 2.
  EXPECT_EQ(Slot(0, BarColumn(95), kBase), 2);
  EXPECT_EQ(Slot(0, BarColumn(89), kBase - 100), 7);
  EXPECT_EQ(Slot(0, BarColumn(101), kBase - 100), 7);
  // The tick for a step at grey 89 stands over bin 89, the last level before the change.
  EXPECT_EQ(Slot(0, GapColumn(89), kColourBarRow), 2);
  EXPECT_EQ(Slot(0, GapColumn(100), kColourBarRow), 2);
  EXPECT_EQ(Slot(0, BarColumn(95), kColourBarRow), 5);
  EXPECT_EQ(Slot(0, BarColumn(30), kColourBarRow), 0);  // unpainted 16 shows slot 0
  EXPECT_EQ(TheMachine().video.DisplayedPage(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Marks, PaintRangeTest,
    ::testing::Values(RangeCase{"HighThenLow", "<Right*99><Enter><Left*10><Enter><Enter>"},
                      RangeCase{"LowThenHigh", "<Right*89><Enter><Right*10><Enter><Enter>"},
                      // Where the cursor stands at the third Enter does not matter.
                      RangeCase{"CursorMovedAway",
                                "<Right*89><Enter><Right*10><Enter><Left*50><Enter>"}),
    [](const ::testing::TestParamInfo<RangeCase>& param) { return param.param.name; });

TEST_F(ManualStretchTest, SaveAsOverlayChangesOnlyThePaintedLevels) {
  // The initial lut starts the cursor at bin 16, so 74 steps reach bin 90 and ten more bin 100.
  EXPECT_FALSE(Paint("<Up*5><Right*74><Enter><Right*10><Enter><Enter>Sy"));
  Lut expected = InitialLut();
  for (int g = 89; g <= 99; ++g) expected[g] = 5;
  EXPECT_EQ(state.lut, expected);
}

TEST_F(ManualStretchTest, SaveAnswerIsAskedAgainAndEscSavesNothing) {
  // Both marks on one bin paint that single bin. The q is no answer, so the question is still on
  // the screen when the script ends.
  EXPECT_FALSE(Paint("<Right*4><Enter><Enter><Enter>Sq"));
  EXPECT_EQ(Text(0, 23, 17, 45), "Do you want this saved as an overlay [y/n] ? ");
  EXPECT_FALSE(Paint("<Right*4><Enter><Enter><Enter>S<Esc>"));
  EXPECT_EQ(state.lut, InitialLut());
}

TEST_F(ManualStretchTest, SlotsWrapBothWays) {
  state.lut = Flat(3);
  // Up 16 times comes back to slot 1, which paints colour 0.
  Paint("<Up*16><Enter><Enter><Enter>Sn");
  EXPECT_EQ(state.lut[0], 0);
  EXPECT_EQ(Slot(0, 582, 280), 15);
  // Down from slot 1 is slot 16, colour 15; the marker stands at the top block.
  state.lut = Flat(3);
  Paint("<Down><Enter><Enter><Enter>Sn");
  // Slots count from 1 to 16 and paint the colour one lower, so slot 16 gives 15. Its marker is at
  // row 280 - 16 x 15 = 40.
  EXPECT_EQ(state.lut[0], 15);
  EXPECT_EQ(state.lut[1], kUnpainted);
  EXPECT_EQ(Slot(0, 582, 40), 15);
  EXPECT_EQ(Slot(0, 582, 280), 0);
}

TEST_F(ManualStretchTest, PreviewWithNoBeforePaintingShowsEverythingInSlotZero) {
  EXPECT_FALSE(Paint("<Space>n"));
  EXPECT_EQ(TheMachine().video.DisplayedPage(), 1);
  const DisplayArea& area = state.displayArea;
  // An unpainted entry is displayed as slot 0, so a replacement by an empty painting blanks the
  // image and the lut bar.
  EXPECT_EQ(Slot(1, area.areaLeft + 200, area.areaTop + 4), 0);
  EXPECT_EQ(Slot(1, 590, 40), 0);  // the LUT bar of the preview
  // Unlike the linear stretch, a preview here leaves the state's lut untouched; only S changes it.
  EXPECT_EQ(state.lut, InitialLut());
  // After the preview's key the chart is back, the LUT unchanged.
  EXPECT_FALSE(Paint("<Space>n<Space>"));
  EXPECT_EQ(TheMachine().video.DisplayedPage(), 0);
  EXPECT_EQ(state.lut, InitialLut());
  EXPECT_EQ(CursorBin(), 16);
}

TEST_F(ManualStretchTest, PreviewWithYesShowsThePaintingOverTheEntryLut) {
  EXPECT_FALSE(Paint("<Up*5><Right*74><Enter><Right*10><Enter><Enter><Space>y"));
  const DisplayArea& area = state.displayArea;
  EXPECT_EQ(Slot(1, area.areaLeft + 95, area.areaTop + 1), 5);
  // Grey 200 was not painted and keeps its entry slot 12, since y lays the painting over the
  // existing table.
  EXPECT_EQ(Slot(1, area.areaLeft + 200, area.areaTop + 1), 200 / 16);
  EXPECT_EQ(state.lut, InitialLut());
}

TEST_F(ManualStretchTest, HelpRebuildsThePaintedChart) {
  EXPECT_FALSE(Paint("<Up*5><Right*74><Enter><Right*10><Enter><Enter><Right*20>h"));
  EXPECT_EQ(TheMachine().video.Mode(), kGraphicsMode);
  EXPECT_EQ(Slot(0, BarColumn(95), kBase - 100), 5);
  // The gap columns are filled only for painted bins, so both the painted and the empty gap must
  // be restored after the help.
  EXPECT_EQ(Slot(0, GapColumn(95), kBase - 100), 5);
  EXPECT_EQ(Slot(0, BarColumn(50), kBase - 100), 7);
  EXPECT_EQ(Slot(0, GapColumn(50), kBase - 100), 0);
  // 16 + 74 + 10 + 20 = 120: the position is kept through the help, as is the chosen slot 6, whose
  // marker is five blocks up.
  EXPECT_EQ(CursorBin(), 120);
  EXPECT_EQ(Slot(0, 582, 280 - 16 * 5), 15);
}

TEST_F(ManualStretchTest, AStartedRangeSurvivesASave) {
  state.lut = Flat(3);
  // The first mark is set at bin 10 and a save follows before the second at bin 15. The save must
  // neither drop the mark nor move the cursor, so the range painted is grey 9 to 14.
  Paint("<Right*9><Enter>Sn<Right*5><Enter><Enter>Sn");
  Lut expected = Flat(kUnpainted);
  for (int g = 9; g <= 14; ++g) expected[g] = 0;
  EXPECT_EQ(state.lut, expected);
}

TEST_F(ManualStretchTest, EscReturnsWithTheLastSavedLut) {
  state.lut = Flat(3);
  // Bin 2 is painted after the save and then abandoned with Esc, so entry 1 stays unpainted in the
  // result.
  EXPECT_TRUE(Paint("<Enter><Enter><Enter>Sn<Right><Enter><Enter><Enter><Esc>"));
  Lut expected = Flat(kUnpainted);
  expected[0] = 0;
  EXPECT_EQ(state.lut, expected);
}

}  // namespace
}  // namespace bandscope::testing
