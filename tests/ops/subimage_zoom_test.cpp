#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/machine.h"
#include "ops_scripts.h"
#include "support/headless_session.h"

namespace bandscope::testing {
namespace {

int BigSlot(int x, int y) {
  return BigGrey(y - kBigTop - 1, x - kBigLeft) / 16;
}

TEST(Subimage, NarrowsTheDisplayedPartToTheRectangle) {
  HeadlessSession session;
  WriteBigImage(session);
  // Corners (100, 50) - (299, 149).
  const std::string select = LoadAndDisplay("BIG") + std::string(kSubimageItem) +
                             MoveCorner(-134, -67) + MoveCorner(-71, -36, true) + "<Space><Enter>";
  ASSERT_EQ(session.Run(select), 3);
  const AppState& state = TestSession().state;
  EXPECT_EQ(state.displayArea, (DisplayArea{18, 117, 37, 236, 100, 49, 64, 32}));
  EXPECT_EQ(state.areaRect.x1, 166);
  EXPECT_EQ(state.areaRect.y1, 82);
  EXPECT_EQ(state.areaRect.x2, 219);
  EXPECT_EQ(state.areaRect.y2, 108);
  EXPECT_TRUE(state.pixelExactDisplay);
  EXPECT_EQ(ScreenPixel(1, 100, 50), BigSlot(100, 50));
  EXPECT_EQ(ScreenPixel(1, 299, 149), BigSlot(299, 149));
  EXPECT_EQ(ScreenPixel(1, 99, 50), 0);
  EXPECT_EQ(ScreenPixel(1, 300, 149), 0);
  EXPECT_EQ(ScreenPixel(1, 100, 150), 0);
  EXPECT_EQ(ScreenPixel(1, 590, 200), 0) << "no LUT bar";

  // Display image then shows that part only, at the same place.
  ASSERT_EQ(session.Run(select + "x" + ChooseItem(selection::kDisplayImage)), 3);
  EXPECT_EQ(ScreenPixel(1, 150, 60), BigSlot(150, 60));
  EXPECT_EQ(ScreenPixel(1, 99, 60), 0);
  EXPECT_EQ(ScreenPixel(1, 150, 49), 0);
}

// The zoom dialog offers 2^(level-1) across up to 76 groups of 8 and 1..300 div h down,
// starting at the largest; Left/Right and Caps Lock Left/Right step and wrap.
struct LimitCase {
  const char* name;
  std::string corners;  // moves from the start corners (234, 117) - (370, 185)
  std::string dialogKeys;
  const char* digit;
  const char* factorY;
};

class ZoomLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(ZoomLimits, DialogFactors) {
  const LimitCase& c = GetParam();
  HeadlessSession session;
  WriteBigImage(session);
  ASSERT_EQ(session.Run(LoadAndDisplay("BIG") + std::string(kZoomItem) + c.corners +
                        "<Space><Enter>" + c.dialogKeys),
            3);
  EXPECT_EQ(TextAt(23, 12, 17), "Selected X-Zoom =");
  EXPECT_EQ(TextAt(23, 40, 17), "Selected Y-Zoom =");
  EXPECT_EQ(TextAt(23, 31, 1), c.digit);
  EXPECT_EQ(TextAt(23, 57, 3), c.factorY);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, ZoomLimits,
    ::testing::Values(
        // 100 x 69: 13 groups, 76 div 13 = 5: factors 1, 2, 4; 300 div 69 = 4.
        LimitCase{"Width100StartsAt4", MoveCorner(-37, 0, true), "", "4", "  4"},
        LimitCase{"Width100WrapsTo1", MoveCorner(-37, 0, true), "<Right>", "1", "  4"},
        LimitCase{"Width100Then2", MoveCorner(-37, 0, true), "<Right*2>", "2", "  4"},
        LimitCase{"Width100Down", MoveCorner(-37, 0, true), "<Left>", "2", "  4"},
        LimitCase{"Width100DownWraps", MoveCorner(-37, 0, true), "<Left*3>", "4", "  4"},
        // 64 wide: 8 groups allow factor 8.
        LimitCase{"Width64", MoveCorner(-73, 0, true), "", "8", "  4"},
        // The whole 512-pixel line: only factor 1.
        LimitCase{"Width512", MoveCorner(-170, 0) + MoveCorner(205, 0, true), "<Right>", "1",
                  "  4"},
        // 40 lines: 300 div 40 = 7; Caps Lock Right from 7 wraps to 1.
        LimitCase{"Height40", MoveCorner(0, -29, true), "", "4", "  7"},
        LimitCase{"Height40Wraps", MoveCorner(0, -29, true), "<CapsLock><Right>", "4", "  1"},
        LimitCase{"Height40Down", MoveCorner(0, -29, true), "<CapsLock><Left>", "4", "  6"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Zoom, EscInTheDialogChangesNothing) {
  HeadlessSession session;
  WriteBigImage(session);
  ASSERT_EQ(session.Run(LoadAndDisplay("BIG")), 3);
  const GraphicsPage before = TheMachine().video.Graphics(1);
  const DisplayArea area = TestSession().state.displayArea;
  ASSERT_EQ(session.Run(LoadAndDisplay("BIG") + std::string(kZoomItem) + "<Space><Enter><Esc>"), 3);
  EXPECT_EQ(TestSession().state.displayArea, area);
  EXPECT_TRUE(TheMachine().video.Graphics(1) == before);
}

TEST(Zoom, WholeLineAtFactorOne) {
  HeadlessSession session;
  WriteBigImage(session);
  ASSERT_EQ(session.Run(LoadAndDisplay("BIG") + std::string(kZoomItem) + MoveCorner(-170, 0) +
                        MoveCorner(205, 0, true) + "<Space><Enter><Enter>"),
            3);
  // 512 pixels from byte column 8, 69 lines of 4 rows from row (310 - 276) div 2 = 17:
  // row 100 shows line 20 of the rectangle, image line 85 + 20.
  EXPECT_EQ(ScreenPixel(0, 64, 100), BigGrey(104, 0) / 16);
  EXPECT_EQ(ScreenPixel(0, 575, 100), BigGrey(104, 511) / 16);
  EXPECT_EQ(ScreenPixel(0, 576, 100), 0);
  EXPECT_EQ(ScreenPixel(0, 300, 17 + 69 * 4), 0);
}

// A 40 x 30 image of grey 200 with a LUT that shows grey 0 in slot 5 and a palette
// that gives slot 12 colour 36.
std::string FillSetup(HeadlessSession& session) {
  session.WriteImage("SMALL", 30, 40, 0, [](int, int) { return 200; });
  std::vector<std::uint8_t> lut(256);
  for (int g = 0; g < 256; ++g) lut[g] = static_cast<std::uint8_t>(g / 16);
  lut[0] = 5;
  session.WriteFile("FILL.STR", lut);
  std::vector<std::uint8_t> palette = {0,  1,  2,  3,  4,  5,  20, 7, 56, 57,
                                       58, 59, 36, 61, 62, 63, 0,  0, 0,  0};
  session.WriteFile("TINT.PAL", palette);
  // Load image, LUT (item 2) and palette (item 3), then display (item 4); then zoom
  // the 13 x 8 rectangle (317, 155) - (329, 162) at factors 2 and 37.
  return "x<Enter>SMALL<Enter><Down><Enter>FILL<Enter><Down><Enter>TINT<Enter>"
         "<Down><Enter>x" +
         std::string(kZoomItem) + MoveCorner(2, 0, true) + "<Space><Enter><Left*2><Enter>";
}

TEST(Zoom, PadsTheLastGroupWithGreyZero) {
  HeadlessSession session;
  ASSERT_EQ(session.Run(FillSetup(session)), 3);
  EXPECT_EQ(TheMachine().video.DisplayedPage(), 0);
  // leftCol (80 - 4) div 2 = 38, topRow (310 - 296) div 2 = 7: 13 pixels of 2 screen
  // pixels, then 3 fill pixels.
  for (const int row : {7, 100, 302}) {
    EXPECT_EQ(ScreenPixel(0, 303, row), 0) << row;
    EXPECT_EQ(ScreenPixel(0, 304, row), 12) << row;
    EXPECT_EQ(ScreenPixel(0, 329, row), 12) << row;
    EXPECT_EQ(ScreenPixel(0, 330, row), 5) << row;
    EXPECT_EQ(ScreenPixel(0, 335, row), 5) << row;
    EXPECT_EQ(ScreenPixel(0, 336, row), 0) << row;
  }
  EXPECT_EQ(ScreenPixel(0, 310, 6), 0);
  EXPECT_EQ(ScreenPixel(0, 310, 303), 0);
  EXPECT_EQ(TextAt(23, 18, 3), " 14");
  EXPECT_EQ(TextAt(23, 29, 3), " 10");
  EXPECT_EQ(TextAt(23, 45, 3), "200");
  EXPECT_EQ(TextAt(23, 62, 3), " 12");
  // The cross stands on the centre of the first zoomed pixel, (305, 25).
  EXPECT_EQ(ScreenPixel(0, 300, 25), 14);
  EXPECT_EQ(ScreenPixel(0, 305, 25), 0);
  EXPECT_EQ(ScreenPixel(0, 305, 30), 14);
}

TEST(Zoom, CursorStepsOneImagePixelAndStaysOnTheRectangle) {
  HeadlessSession session;
  const std::string setup = FillSetup(session);
  ASSERT_EQ(session.Run(setup + "<Left><Up>"), 3);
  EXPECT_EQ(TheMachine().bell.Rings(), 2u);
  EXPECT_EQ(TextAt(23, 18, 3), " 14");
  EXPECT_EQ(TextAt(23, 29, 3), " 10");
  ASSERT_EQ(session.Run(setup + "<Right><Down>"), 3);
  EXPECT_EQ(TheMachine().bell.Rings(), 0u);
  EXPECT_EQ(TextAt(23, 18, 3), " 15");
  EXPECT_EQ(TextAt(23, 29, 3), " 11");
  EXPECT_EQ(ScreenPixel(0, 307, 62), 0) << "centre moved by (2, 37)";
  EXPECT_EQ(ScreenPixel(0, 305, 25), 12) << "old centre restored";
  ASSERT_EQ(session.Run(setup + "<CapsLock><Right><Down>"), 3);
  EXPECT_EQ(TextAt(23, 18, 3), " 24");
  EXPECT_EQ(TheMachine().bell.Rings(), 1u) << "ten lines down leave the 8 lines";
}

TEST(Zoom, BuiltInHelpBringsThePictureBackInItsPalette) {
  HeadlessSession session;
  const std::string setup = FillSetup(session);
  ASSERT_EQ(session.Run(setup + "<Right>h"), 3);
  EXPECT_EQ(TheMachine().video.Mode(), 7);
  EXPECT_EQ(HeadlessSession::TextRow(0).substr(0, 29), "Sorry no help available yet -");
  EXPECT_EQ(HeadlessSession::TextRow(1).substr(0, 23), "Hit any key to continue");
  ASSERT_EQ(session.Run(setup + "<Right>hx"), 3);
  const Video& video = TheMachine().video;
  EXPECT_TRUE(video.IsGraphics());
  EXPECT_EQ(video.DisplayedPage(), 0);
  EXPECT_EQ(video.Palette()[12], 36);
  EXPECT_EQ(ScreenPixel(0, 320, 100), 12);
  EXPECT_EQ(ScreenPixel(0, 330, 100), 5);
  EXPECT_EQ(TextAt(23, 18, 3), " 15");
  EXPECT_EQ(ScreenPixel(0, 307, 25), 0) << "the cross where it was";
  // Moving on restores the redrawn picture under the old position.
  ASSERT_EQ(session.Run(setup + "<Right>hx<Right>"), 3);
  EXPECT_EQ(ScreenPixel(0, 307, 20), 12);
  EXPECT_EQ(ScreenPixel(0, 309, 20), 14);
  EXPECT_EQ(ScreenPixel(0, 309, 25), 0);
}

}  // namespace
}  // namespace bandscope::testing
