/*
 * Runs scripted key presses that load and display an image and open the cursor item, then checks
 * the read-out text on row 23, the pixels of graphics page 1 and the bell count. Every script
 * begins with loading, so a case that compares two moments runs a shorter and a longer script and
 * keeps a copy of the page in between. The checks read the global machine as the latest Run left
 * it, so they must follow the run they judge.
 */
#include <gtest/gtest.h>

#include <string>

#include "machine/machine.h"
#include "ops_scripts.h"
#include "support/headless_session.h"

namespace bandscope::testing {
namespace {

constexpr int kStartX = 234;
constexpr int kStartY = 117;

TEST(CursorReadout, StartsAtTheFirstCornerAndReadsItsPixel) {
  HeadlessSession session;
  session.WriteImage("BIG", 256, 512, 0, CursorGrey);
  EXPECT_EQ(session.Run(LoadAndDisplay("BIG") + std::string(kCursorItem)), 3);
  EXPECT_EQ(TextAt(23, 14, 7), "X = 171");
  EXPECT_EQ(TextAt(23, 25, 7), "Y =  85");
  EXPECT_EQ(TextAt(23, 36, 12), "f(X,Y) = 200");
  // The colour is the grey level divided by 16 and rounded down: 200 / 16 gives 12.
  EXPECT_EQ(TextAt(23, 53, 12), "COLOUR =  12");
  // On dark ground: yellow arms, black centre.
  EXPECT_EQ(ScreenPixel(1, kStartX - 5, kStartY), 14);
  EXPECT_EQ(ScreenPixel(1, kStartX + 5, kStartY), 14);
  EXPECT_EQ(ScreenPixel(1, kStartX, kStartY - 5), 14);
  EXPECT_EQ(ScreenPixel(1, kStartX, kStartY + 5), 14);
  // The picture's own colour here is 12, so a 0 can only be the marker's centre.
  EXPECT_EQ(ScreenPixel(1, kStartX, kStartY), 0);
  EXPECT_EQ(ScreenPixel(1, kStartX + 6, kStartY), 0) << "the arms are 5 pixels long";
  EXPECT_EQ(TheMachine().bell.Rings(), 0u);
}

TEST(CursorReadout, MarkerOnBrightGroundHasBlackArmsAndAYellowCentre) {
  HeadlessSession session;
  session.WriteImage("BIG", 256, 512, 0, CursorGrey);
  // 150 pixels right puts the cursor on image pixel 321, inside the bright band.
  EXPECT_EQ(session.Run(LoadAndDisplay("BIG") + std::string(kCursorItem) + MoveCorner(150, 0)), 3);
  const int x = kStartX + 150;
  EXPECT_EQ(TextAt(23, 18, 3), "321");
  EXPECT_EQ(TextAt(23, 45, 3), "250");
  EXPECT_EQ(TextAt(23, 62, 3), " 15");
  EXPECT_EQ(ScreenPixel(1, x - 3, kStartY), 0);
  EXPECT_EQ(ScreenPixel(1, x, kStartY + 4), 0);
  EXPECT_EQ(ScreenPixel(1, x, kStartY), 14);
  // The old position shows the picture again.
  EXPECT_EQ(ScreenPixel(1, kStartX, kStartY), 12);
  EXPECT_EQ(ScreenPixel(1, kStartX - 5, kStartY), 0);
}

TEST(CursorReadout, EscLeavesPageOneAsDisplayImageLeftIt) {
  HeadlessSession session;
  session.WriteImage("BIG", 256, 512, 0, CursorGrey);
  ASSERT_EQ(session.Run(LoadAndDisplay("BIG")), 3);
  // A copy, not a reference, because the second run draws on the same page.
  const GraphicsPage before = TheMachine().video.Graphics(1);
  ASSERT_EQ(session.Run(LoadAndDisplay("BIG") + std::string(kCursorItem) + MoveCorner(150, 7) +
                        "<Enter><Up*30><Esc>"),
            3);
  // The text menu is showing by now, but the content of page 1 is kept and can still be compared.
  EXPECT_FALSE(TheMachine().video.IsGraphics()) << "back in the main menu";
  EXPECT_TRUE(TheMachine().video.Graphics(1) == before);
}

TEST(CursorReadout, HelpPageKeepsThePictureAndTheCursor) {
  HeadlessSession session;
  session.WriteImage("BIG", 256, 512, 0, CursorGrey);
  // Help takes the first Esc, so the cursor must still be there; in the longer script below the
  // second Esc ends the cursor item itself.
  ASSERT_EQ(session.Run(LoadAndDisplay("BIG") + std::string(kCursorItem) + "h<Esc>"), 3);
  EXPECT_TRUE(TheMachine().video.IsGraphics());
  EXPECT_EQ(TheMachine().video.DisplayedPage(), 1);
  EXPECT_EQ(ScreenPixel(1, kStartX - 5, kStartY), 14);
  EXPECT_EQ(TextAt(23, 18, 3), "171");
  ASSERT_EQ(session.Run(LoadAndDisplay("BIG") + std::string(kCursorItem) + "h<Esc><Esc>"), 3);
  EXPECT_EQ(ScreenPixel(1, kStartX - 5, kStartY), 0) << "erased after help and Esc";
}

// The 40 x 30 image: the cursor starts at image pixel 14, line 10 and may reach pixels
// 1..40 and lines 1..30; a refused move beeps and leaves the read-out as it was.
struct EdgeCase {
  const char* name;
  std::string keys;
  const char* x;
  const char* y;
  // Number of refused moves in keys: from pixel 14, 14 single steps left are 13 moves and one
  // beep.
  unsigned beeps;
};

class CursorEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(CursorEdges, StayOnTheDisplayedPixels) {
  const EdgeCase& c = GetParam();
  HeadlessSession session;
  session.WriteImage("SMALL", 30, 40, 0, [](int, int) { return 100; });
  ASSERT_EQ(session.Run(LoadAndDisplay("SMALL") + std::string(kCursorItem) + c.keys), 3);
  EXPECT_EQ(TextAt(23, 18, 3), c.x);
  EXPECT_EQ(TextAt(23, 29, 3), c.y);
  EXPECT_EQ(TheMachine().bell.Rings(), c.beeps);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, CursorEdges,
    ::testing::Values(EdgeCase{"LeftToTheEdge", "<Left*13>", "  1", " 10", 0},
                      EdgeCase{"LeftPastTheEdge", "<Left*14>", "  1", " 10", 1},
                      EdgeCase{"RightToTheEdge", "<Right*26>", " 40", " 10", 0},
                      EdgeCase{"RightPastTheEdge", "<Right*27>", " 40", " 10", 1},
                      EdgeCase{"UpToTheEdge", "<Up*9>", " 14", "  1", 0},
                      EdgeCase{"UpPastTheEdge", "<Up*10>", " 14", "  1", 1},
                      EdgeCase{"DownToTheEdge", "<Down*20>", " 14", " 30", 0},
                      EdgeCase{"DownPastTheEdge", "<Down*21>", " 14", " 30", 1},
                      EdgeCase{"LargeRight", "<CapsLock><Right>", " 34", " 10", 0},
                      EdgeCase{"LargeRightRefusedWhole", "<CapsLock><Right*2>", " 34", " 10", 1},
                      EdgeCase{"LargeLeftRefused", "<CapsLock><Left>", " 14", " 10", 1},
                      EdgeCase{"LargeDownToTheLastLine", "<CapsLock><Down>", " 14", " 30", 0},
                      EdgeCase{"LargeUpRefused", "<CapsLock><Up>", " 14", " 10", 1},
                      EdgeCase{"EnterOnlyRefreshes", "<Enter><Enter>", " 14", " 10", 0}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(CursorReadout, RefusedMoveDrawsNothing) {
  HeadlessSession session;
  session.WriteImage("SMALL", 30, 40, 0, [](int, int) { return 100; });
  ASSERT_EQ(session.Run(LoadAndDisplay("SMALL") + std::string(kCursorItem) + "<Left*13>"), 3);
  const GraphicsPage atEdge = TheMachine().video.Graphics(1);
  // Two of the 15 steps are refused, so the page must equal the one after 13 steps, marker
  // included.
  ASSERT_EQ(session.Run(LoadAndDisplay("SMALL") + std::string(kCursorItem) + "<Left*15>"), 3);
  EXPECT_TRUE(TheMachine().video.Graphics(1) == atEdge);
  // The arm that reaches past the image still covers the ground left of it.
  EXPECT_EQ(ScreenPixel(1, kSmallLeft - 5, 155), 14);
}

// An image of 2 lines puts the start corner one row above the picture; the cursor
// starts on the nearest displayed pixel instead of reading outside the image.
TEST(CursorReadout, StartAboveATinyImageIsMovedOntoIt) {
  HeadlessSession session;
  session.WriteImage("TINY", 2, 16, 0, [](int line, int pixel) { return line * 100 + pixel; });
  ASSERT_EQ(session.Run(LoadAndDisplay("TINY") + std::string(kCursorItem) + "<Down>"), 3);
  EXPECT_EQ(TextAt(23, 18, 3), "  6");
  EXPECT_EQ(TextAt(23, 29, 3), "  2");
  EXPECT_EQ(TextAt(23, 45, 3), "105");
}

}  // namespace
}  // namespace bandscope::testing
