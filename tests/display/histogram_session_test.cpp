// The histogram screen and the contrast operations reached through the menus, end to
// end on the headless machine. The Modify-LUT items want the image displayed first.
#include <gtest/gtest.h>

#include <string>

#include "display/lut_kernels.h"
#include "files/files_script.h"

namespace bandscope::testing {
namespace {

// Each constant holds the keys that pick one menu item. A session is one long script, so these
// strings are joined in the order in which the items are visited.
const std::string kHistogram = ChooseItem(selection::kHistogram);
const std::string kLinearStretch = ChooseItem(selection::kLinearStretch);
const std::string kEqualization = ChooseItem(selection::kEqualization);
const std::string kManualStretch = ChooseItem(selection::kManualStretch);
const std::string kModifyPalette = ChooseItem(selection::kModifyPalette);
const std::string kDisplay = ChooseItem(selection::kDisplayImage);
// What Run returns when the keys are used up while the program still waits for input. The tests
// rely on it: the screen and state they inspect are those of the moment the script stopped.
constexpr int kScriptRanOut = 3;

// Screen rows count from 1 here and from 0 in Pixel, while x is passed on unchanged: Slot(0, 65,
// 44) reads Pixel(0, 65, 43).
int Slot(int page, int x, int screenRow) {
  return HeadlessSession::Pixel(page, x, screenRow - 1);
}

TEST(HistogramSession, OneGreyLevelOverAFullImage) {
  HeadlessSession session;
  session.WriteImage("FLAT", 256, 512, 0, [](int, int) { return 0; });
  EXPECT_EQ(session.Run(kPastTitle + LoadImageKeys("FLAT") + kHistogram), kScriptRanOut);
  const AppState& state = TestSession().state;
  // 256 x 512 pixels in one level give 131072, more than a 16-bit count can hold.
  EXPECT_EQ(state.histogram[0], 131072);
  EXPECT_EQ(state.barHeights[0], 256);
  EXPECT_EQ(state.barHeights[1], 0);
  EXPECT_TRUE(state.statisticsValid);
  EXPECT_EQ(TheMachine().video.Mode(), 16);
  EXPECT_EQ(Cells(0, 4, 10), "Mean value");
  EXPECT_EQ(Cells(1, 0, 74),
            "       0.0000           0.0000         0.0000         0.0000        0.0000");
  // Bin 1 is drawn in column 65. A bar of 256 rows that ends at row 299 begins at row 44, so row
  // 43 is already empty.
  EXPECT_EQ(Slot(0, 65, 44), 10);  // the cursor's bar reaches the top of the axis
  EXPECT_EQ(Slot(0, 65, 43), 0);
}

TEST(HistogramSession, SecondVisitKeepsTheCountAndANewImageRecounts) {
  HeadlessSession session;
  session.WriteImage("ZERO", 16, 16, 0, [](int, int) { return 0; });
  session.WriteImage("SEVEN", 16, 16, 0, [](int, int) { return 7; });
  EXPECT_EQ(session.Run(kPastTitle + LoadImageKeys("ZERO") + kHistogram + "<Right><Esc>" +
                        kHistogram + "<Right*3>"),
            kScriptRanOut);
  // The 16 x 16 image has 256 pixels; adding a second count to the first would give 512.
  EXPECT_EQ(TestSession().state.histogram[0], 256);
  // The cursor restarts at bin 1 on the second visit: three steps lead to 4, while a cursor kept
  // at bin 2 would have reached 5.
  EXPECT_EQ(TestSession().state.stretchLeftBin, 4);
  EXPECT_EQ(TestSession().state.histogramArea, TestSession().state.displayArea);

  EXPECT_EQ(session.Run(kPastTitle + LoadImageKeys("ZERO") + kHistogram + "<Esc>" +
                        LoadImageKeys("SEVEN") + kHistogram),
            kScriptRanOut);
  EXPECT_EQ(TestSession().state.histogram[0], 0);
  EXPECT_EQ(TestSession().state.histogram[7], 256);
  EXPECT_EQ(Cells(1, 4, 9), "   7.0000");
}

TEST(HistogramSession, HelpShowsTheHistogramTopicAndComesBack) {
  HeadlessSession session;
  session.WriteImage("SCENE", 16, 16, 0, [](int l, int p) { return l * 16 + p; });
  EXPECT_EQ(session.Run(kPastTitle + LoadImageKeys("SCENE") + kHistogram + "<Right*2>h"),
            kScriptRanOut);
  // The first script stops inside the help and the second leaves it with Esc, so the pair covers
  // both the change to mode 3 and the way back to 16.
  EXPECT_EQ(TheMachine().video.Mode(), 3);
  EXPECT_EQ(TheMachine().video.DisplayedPage(), 1);
  EXPECT_EQ(Cells(2, 3, 16), "HISTOGRAM SCREEN");
  EXPECT_EQ(session.Run(kPastTitle + LoadImageKeys("SCENE") + kHistogram + "<Right*2>h<Esc>"),
            kScriptRanOut);
  EXPECT_EQ(TheMachine().video.Mode(), 16);
  // Two steps right put the cursor on bin 3, which is grey level 2 with its bar in column 69. The
  // help must not lose this position.
  EXPECT_EQ(Cells(23, 21, 3), "  2");
  EXPECT_EQ(Slot(0, 69, 299), 10);
}

TEST(HistogramSession, LinearStretchRebuildsTheLutAndShowsTheImage) {
  HeadlessSession session;
  session.WriteImage("SCENE", 256, 512, 0, [](int, int p) { return p % 256; });
  // The space after kDisplay leaves the image for the menu. Nine steps take the left line from bin
  // 1 to 10; Caps Lock switches to the right line, which goes from 256 to 156.
  EXPECT_EQ(session.Run(kPastTitle + LoadImageKeys("SCENE") + kDisplay + " " + kLinearStretch +
                        "<Right*9><CapsLock><Left*100><CapsLock><Enter>n"),
            kScriptRanOut);
  Lut expected = InitialLut();
  BuildLinearStretchLut(false, 10, 156, expected);
  EXPECT_EQ(TestSession().state.lut, expected);
  EXPECT_EQ(TheMachine().video.DisplayedPage(), 1);
  // Image pixel 100 (grey 99) on the first line, row 33, through the new lut.
  EXPECT_EQ(Slot(1, 64 + 99, 33), expected[99]);
  // The lut bar shows grey g in row 288 - g, so grey 200 is found in row 88.
  EXPECT_EQ(Slot(1, 590, 288 - 200), expected[200]);
}

TEST(HistogramSession, EqualizationOfAnEvenlySpreadImage) {
  HeadlessSession session;
  session.WriteImage("EVEN", 256, 512, 0, [](int, int p) { return p % 256; });
  EXPECT_EQ(session.Run(kPastTitle + LoadImageKeys("EVEN") + kDisplay + " " + kEqualization),
            kScriptRanOut);
  const Lut& lut = TestSession().state.lut;
  // 131072 pixels over 16 slots make 8192 a slot, or 16 levels of 512. Grey 16 has exactly 8192
  // pixels below it, which does not yet exceed the share, so slot 1 begins at 17.
  EXPECT_EQ(lut[16], 0);
  EXPECT_EQ(lut[17], 1);
  EXPECT_EQ(lut[240], 14);
  EXPECT_EQ(lut[241], 15);
  EXPECT_EQ(TheMachine().video.DisplayedPage(), 1);
  EXPECT_EQ(Slot(1, 64 + 17, 33), 1);
}

TEST(HistogramSession, ManualStretchSavedThenDisplayed) {
  HeadlessSession session;
  session.WriteImage("SCENE", 256, 512, 0, [](int, int p) { return p % 256; });
  // The cursor starts at bin 16 (the first step of the initial LUT); paint bins
  // 20..30 with slot 9 (colour 8), replace the LUT, leave, display.
  EXPECT_EQ(session.Run(kPastTitle + LoadImageKeys("SCENE") + kDisplay + " " + kManualStretch +
                        "<Up*8><Right*4><Enter><Right*10><Enter><Enter>Sn<Esc>" + kDisplay),
            kScriptRanOut);
  Lut expected{};
  // Saving with n replaces the whole table, so the levels outside the painted range lose their
  // initial slots.
  expected.fill(kUnpainted);
  for (int g = 19; g <= 29; ++g) expected[g] = 8;
  EXPECT_EQ(TestSession().state.lut, expected);
  EXPECT_EQ(Slot(1, 64 + 25, 33), 8);
  EXPECT_EQ(Slot(1, 64 + 40, 33), 0);
}

TEST(HistogramSession, PaletteEditedWithoutAnImageAndEscKeepsTheOldColours) {
  HeadlessSession session;
  EXPECT_EQ(session.Run(kPastTitle + kModifyPalette + "<Right*4><Up><Left><Enter>"), kScriptRanOut);
  Palette expected = kInitialPalette;
  expected[1] = 5;
  expected[2] = 1;
  EXPECT_EQ(TestSession().state.palette, expected);

  session.WriteImage("SCENE", 16, 16, 0, [](int l, int p) { return l * 16 + p; });
  EXPECT_EQ(session.Run(kPastTitle + LoadImageKeys("SCENE") + kDisplay + " " + kModifyPalette +
                        "<Right*9><Esc>" + kDisplay),
            kScriptRanOut);
  // Each Run starts from the initial palette, so the edit of the first run is gone and this checks
  // the Esc of the second run alone.
  EXPECT_EQ(TestSession().state.palette, kInitialPalette);
  EXPECT_EQ(TheMachine().video.Palette()[1], kInitialPalette[1]);
}

}  // namespace
}  // namespace bandscope::testing
