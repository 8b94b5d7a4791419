/*
 * Drives the rectangle selection of the subimage and zoom operations with key scripts and checks
 * corners, markers, outline, bell and zoom figures. Each test writes the 512 x 256 image, runs a
 * script that starts at the title screen, then reads the state, pixels or text left behind. A
 * script may stop in the middle of a selection, which is how markers and outline are inspected
 * while still on screen. Selection has two stages: a marker loop that moves corners, and the
 * outline shown by Space, where Enter accepts. Esc keeps the old corners in the first stage and
 * writes the moved ones in the second.
 */
#include <gtest/gtest.h>

#include <string>

#include "machine/machine.h"
#include "ops_scripts.h"
#include "support/headless_session.h"

namespace bandscope::testing {
namespace {

// The start corners of the 512 x 256 image.
constexpr AreaRect kStart = {234, 117, 370, 185};

// Ends in the marker loop with both corners still at kStart, so callers append only their moves
// and closing keys.
std::string SubimageSelection() {
  return LoadAndDisplay("BIG") + std::string(kSubimageItem);
}
std::string ZoomSelection() {
  return LoadAndDisplay("BIG") + std::string(kZoomItem);
}

void ExpectRect(const AreaRect& r, int x1, int y1, int x2, int y2) {
  EXPECT_EQ(r.x1, x1);
  EXPECT_EQ(r.y1, y1);
  EXPECT_EQ(r.x2, x2);
  EXPECT_EQ(r.y2, y2);
}

// The offsets are added to kStart, in pixels. The first corner moves unless Scroll Lock is on, and
// Caps Lock raises the step from 1 to 20: CapsUp takes y1 from 117 to 97.
struct KeyCase {
  const char* name;
  const char* keys;
  int dx1, dy1, dx2, dy2;
};

class CornerKeys : public ::testing::TestWithParam<KeyCase> {};

// Each key moves one corner along one axis; Esc while the outline is shown writes the
// moved corners.
TEST_P(CornerKeys, MoveOneCorner) {
  const KeyCase& c = GetParam();
  HeadlessSession session;
  WriteBigImage(session);
  // Space has to come before Esc here, because Esc in the marker loop would discard the move under
  // test.
  ASSERT_EQ(session.Run(SubimageSelection() + c.keys + "<Space><Esc>"), 3);
  ExpectRect(TestSession().state.areaRect, kStart.x1 + c.dx1, kStart.y1 + c.dy1, kStart.x2 + c.dx2,
             kStart.y2 + c.dy2);
  EXPECT_EQ(TestSession().state.displayArea.firstLine, 1) << "no subimage after Esc";
  EXPECT_EQ(TheMachine().bell.Rings(), 0u);
}

// Four arrows under four lock states; "Both" means Caps Lock and Scroll Lock together, so the
// second corner moves by 20.
INSTANTIATE_TEST_SUITE_P(
    Keys, CornerKeys,
    ::testing::Values(KeyCase{"Up", "<Up>", 0, -1, 0, 0}, KeyCase{"Down", "<Down>", 0, 1, 0, 0},
                      KeyCase{"Left", "<Left>", -1, 0, 0, 0},
                      KeyCase{"Right", "<Right>", 1, 0, 0, 0},
                      KeyCase{"CapsUp", "<CapsLock><Up>", 0, -20, 0, 0},
                      KeyCase{"CapsDown", "<CapsLock><Down>", 0, 20, 0, 0},
                      KeyCase{"CapsLeft", "<CapsLock><Left>", -20, 0, 0, 0},
                      KeyCase{"CapsRight", "<CapsLock><Right>", 20, 0, 0, 0},
                      KeyCase{"ScrollUp", "<ScrollLock><Up>", 0, 0, 0, -1},
                      KeyCase{"ScrollDown", "<ScrollLock><Down>", 0, 0, 0, 1},
                      KeyCase{"ScrollLeft", "<ScrollLock><Left>", 0, 0, -1, 0},
                      KeyCase{"ScrollRight", "<ScrollLock><Right>", 0, 0, 1, 0},
                      KeyCase{"BothUp", "<CapsLock><ScrollLock><Up>", 0, 0, 0, -20},
                      KeyCase{"BothDown", "<CapsLock><ScrollLock><Down>", 0, 0, 0, 20},
                      KeyCase{"BothLeft", "<CapsLock><ScrollLock><Left>", 0, 0, -20, 0},
                      KeyCase{"BothRight", "<CapsLock><ScrollLock><Right>", 0, 0, 20, 0}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(SelectArea, EscInTheMarkerLoopKeepsTheOldCornersAndThePicture) {
  HeadlessSession session;
  WriteBigImage(session);
  ASSERT_EQ(session.Run(LoadAndDisplay("BIG")), 3);
  // A copy is needed, since the next Run draws on the same page.
  const GraphicsPage before = TheMachine().video.Graphics(1);
  // The second corner's L at (207, 131) crosses the first's at (204, 129); then the
  // first moves from under it.
  ASSERT_EQ(session.Run(SubimageSelection() + MoveCorner(-30, 12) + MoveCorner(-163, -54, true) +
                        MoveCorner(1, 1) + "<Esc>"),
            3);
  // The last move had put the first corner at (205, 130), so the start values show that the moves
  // were dropped.
  ExpectRect(TestSession().state.areaRect, kStart.x1, kStart.y1, kStart.x2, kStart.y2);
  EXPECT_TRUE(TheMachine().video.Graphics(1) == before)
      << "overlapping markers give back every pixel";
}

TEST(SelectArea, CornerOnTheTopRowDoesNotMoveUp) {
  HeadlessSession session;
  WriteBigImage(session);
  // y1 117 - 84 = 33, the top displayed row.
  ASSERT_EQ(session.Run(SubimageSelection() + MoveCorner(0, -84) + "<Up><Space><Esc>"), 3);
  EXPECT_EQ(TestSession().state.areaRect.y1, 33);
  EXPECT_EQ(TheMachine().bell.Rings(), 1u);
}

TEST(SelectArea, MarkersAreLShapedCornersOfTheRectangle) {
  HeadlessSession session;
  WriteBigImage(session);
  ASSERT_EQ(session.Run(SubimageSelection()), 3);
  // The arms are six pixels long and point into the rectangle: right and down from the first
  // corner, left and up from the second. The picture under them is in slots 5 and 6 (grey 82 at
  // the first corner), so neither 14 nor 0 can come from the image.
  for (int i = 0; i <= 5; ++i) {
    // The corner pixel is covered twice and ends in the opposite colour.
    const int arm = i == 0 ? 0 : 14;
    EXPECT_EQ(ScreenPixel(1, kStart.x1 + i, kStart.y1), arm) << i;
    EXPECT_EQ(ScreenPixel(1, kStart.x1, kStart.y1 + i), arm) << i;
    EXPECT_EQ(ScreenPixel(1, kStart.x2 - i, kStart.y2), arm) << i;
    EXPECT_EQ(ScreenPixel(1, kStart.x2, kStart.y2 - i), arm) << i;
  }
  EXPECT_NE(ScreenPixel(1, kStart.x1 - 1, kStart.y1), 14);
  EXPECT_NE(ScreenPixel(1, kStart.x1 + 6, kStart.y1), 14);
}

TEST(SelectArea, SpaceShowsTheOutlineAndSpaceAgainRemovesIt) {
  HeadlessSession session;
  WriteBigImage(session);
  ASSERT_EQ(session.Run(SubimageSelection() + "<Space>"), 3);
  // Offsets 50 and 30 lie beyond the marker arms, and (x2, y1) carries no marker, so yellow at
  // these points can only be the outline.
  EXPECT_EQ(ScreenPixel(1, kStart.x1 + 50, kStart.y1), 14);  // top side
  EXPECT_EQ(ScreenPixel(1, kStart.x1, kStart.y1 + 30), 14);  // left side
  EXPECT_EQ(ScreenPixel(1, kStart.x2, kStart.y1), 14);       // free corner
  EXPECT_EQ(ScreenPixel(1, kStart.x1 + 50, kStart.y2), 14);  // bottom side
  ASSERT_EQ(session.Run(SubimageSelection() + "<Space><Space>"), 3);
  // Grey levels shown under the 512 x 256 image's initial LUT.
  const auto slot = [](int x, int y) { return BigGrey(y - kBigTop - 1, x - kBigLeft) / 16; };
  EXPECT_EQ(ScreenPixel(1, kStart.x1 + 50, kStart.y1), slot(kStart.x1 + 50, kStart.y1));
  EXPECT_EQ(ScreenPixel(1, kStart.x1, kStart.y1 + 30), slot(kStart.x1, kStart.y1 + 30));
  EXPECT_EQ(ScreenPixel(1, kStart.x1 + 3, kStart.y1), 14) << "markers stay";
  // The count covers the latest Run only.
  EXPECT_EQ(TheMachine().bell.Rings(), 0u);
}

TEST(SelectArea, SpaceThenEnterAcceptsTheRectangle) {
  HeadlessSession session;
  WriteBigImage(session);
  // Corners (100, 50) - (299, 149).
  ASSERT_EQ(session.Run(SubimageSelection() + MoveCorner(-134, -67) + MoveCorner(-71, -36, true) +
                        "<Space><Enter>"),
            3);
  // Lines and pixels count from 1 and both ends are included: row 50 - 32 = 18 and column 100 - 63
  // = 37, giving 200 x 100 pixels.
  const DisplayArea& area = TestSession().state.displayArea;
  EXPECT_EQ(area.firstLine, 18);
  EXPECT_EQ(area.lastLine, 117);
  EXPECT_EQ(area.firstPixel, 37);
  EXPECT_EQ(area.lastPixel, 236);
}

// Unlike in KeyCase, dx2 and dy2 are measured from the first corner, so the rectangle is dx2 + 1
// by dy2 + 1 pixels.
struct SizeCase {
  const char* name;
  int dx2;
  int dy2;
  bool accepted;
};

class RectangleSize : public ::testing::TestWithParam<SizeCase> {};

// Space on a rectangle narrower or lower than 7 pixels beeps and draws nothing.
TEST_P(RectangleSize, NeedsSevenBySeven) {
  const SizeCase& c = GetParam();
  HeadlessSession session;
  WriteBigImage(session);
  // Second corner at (234 + dx2, 117 + dy2).
  const std::string keys =
      SubimageSelection() +
      MoveCorner(kStart.x1 + c.dx2 - kStart.x2, kStart.y1 + c.dy2 - kStart.y2, true) +
      "<Space><Enter>";
  ASSERT_EQ(session.Run(keys), 3);
  // A refused rectangle beeps, and so does the Enter that follows in the marker loop.
  EXPECT_EQ(TheMachine().bell.Rings(), c.accepted ? 0u : 2u);
  const DisplayArea& area = TestSession().state.displayArea;
  if (c.accepted) {
    EXPECT_EQ(area.lastPixel - area.firstPixel + 1, c.dx2 + 1);
    EXPECT_EQ(area.lastLine - area.firstLine + 1, c.dy2 + 1);
  } else {
    EXPECT_EQ(area.lastPixel, 512) << "Enter is refused in the marker loop";
    // In each refused case at least one of these two points would lie on an outline, had one been
    // drawn, and both are clear of the marker arms.
    EXPECT_NE(ScreenPixel(1, kStart.x1 + 10, kStart.y1), 14) << "no top side";
    EXPECT_NE(ScreenPixel(1, kStart.x1, kStart.y1 + 10), 14) << "no left side";
  }
}

// The last case spans 21 pixels each way if the sign is ignored; it is refused because y2 is less
// than y1.
INSTANTIATE_TEST_SUITE_P(Sizes, RectangleSize,
                         ::testing::Values(SizeCase{"SixByFifty", 5, 49, false},
                                           SizeCase{"FiftyBySix", 49, 5, false},
                                           SizeCase{"SevenBySeven", 6, 6, true},
                                           SizeCase{"SecondCornerAboveTheFirst", 20, -20, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(SelectArea, EscWhileTheOutlineIsShownWritesTheMovedCorners) {
  HeadlessSession session;
  WriteBigImage(session);
  ASSERT_EQ(session.Run(LoadAndDisplay("BIG")), 3);
  const GraphicsPage before = TheMachine().video.Graphics(1);
  ASSERT_EQ(session.Run(SubimageSelection() + MoveCorner(-4, 3) + "<Space><Esc>"), 3);
  // The corners become (230, 120) and (370, 185), while the displayed part and the picture stay as
  // they were.
  ExpectRect(TestSession().state.areaRect, kStart.x1 - 4, kStart.y1 + 3, kStart.x2, kStart.y2);
  EXPECT_EQ(TestSession().state.displayArea.lastPixel, 512);
  EXPECT_TRUE(TheMachine().video.Graphics(1) == before);
}

TEST(SelectArea, HelpKeepsTheMarkers) {
  HeadlessSession session;
  WriteBigImage(session);
  // The Esc closes the help, not the selection, so the script ends back in the marker loop.
  ASSERT_EQ(session.Run(SubimageSelection() + "h<Esc>"), 3);
  EXPECT_TRUE(TheMachine().video.IsGraphics());
  EXPECT_EQ(TheMachine().video.DisplayedPage(), 1);
  EXPECT_EQ(ScreenPixel(1, kStart.x1 + 5, kStart.y1), 14);
  EXPECT_EQ(ScreenPixel(1, kStart.x2 - 5, kStart.y2), 14);
}

// Zoom figures: the X figure is 76 div the width in groups of 8, the Y figure 300 div
// the height; a span of 6 pixels or fewer shows 0.
struct FigureCase {
  // The expected figures are padded with blanks to the three columns they are compared with.
  const char* name;
  std::string keys;
  const char* x;
  const char* y;
};

class ZoomFigureBoxes : public ::testing::TestWithParam<FigureCase> {};

TEST_P(ZoomFigureBoxes, ShowTheLargestFactors) {
  const FigureCase& c = GetParam();
  HeadlessSession session;
  WriteBigImage(session);
  // No Space is sent: the figures follow the corners while they are being moved. Each label takes
  // 13 columns, so its figure starts at 12 + 13 = 25 or 40 + 13 = 53.
  ASSERT_EQ(session.Run(ZoomSelection() + c.keys), 3);
  EXPECT_EQ(TextAt(23, 12, 13), "X-Zoom up to ");
  EXPECT_EQ(TextAt(23, 40, 13), "Y-Zoom up to ");
  EXPECT_EQ(TextAt(23, 25, 3), c.x);
  EXPECT_EQ(TextAt(23, 53, 3), c.y);
}

// A partly filled group counts as a whole one: 137 columns make 18 groups and 76 div 18 = 4, while
// 7 columns make one group and give 76. Six rows show 0, although 300 div 6 would be 50.
INSTANTIATE_TEST_SUITE_P(
    Figures, ZoomFigureBoxes,
    ::testing::Values(
        // 137 x 69: 18 groups.
        FigureCase{"Start", "", "  4", "  4"},
        // 80 x 100: second corner at (313, 216).
        FigureCase{"EightyByHundred", MoveCorner(-57, 31, true), "  7", "  3"},
        // then 6 rows high: first corner down to 211.
        FigureCase{"SixRowsHigh", MoveCorner(-57, 31, true) + MoveCorner(0, 94), "  7", "  0"},
        FigureCase{"SixColumnsWide", MoveCorner(-131, 0, true), "  0", "  4"},
        FigureCase{"SevenColumnsWide", MoveCorner(-130, 0, true), " 76", "  4"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(SelectArea, LeavingZoomSelectionClearsTheFigureBoxes) {
  HeadlessSession session;
  WriteBigImage(session);
  ASSERT_EQ(session.Run(LoadAndDisplay("BIG")), 3);
  const GraphicsPage before = TheMachine().video.Graphics(1);
  ASSERT_EQ(session.Run(ZoomSelection() + MoveCorner(5, 5) + "<Esc>"), 3);
  // The whole page is compared, so a leftover marker pixel would fail this too.
  EXPECT_TRUE(TheMachine().video.Graphics(1) == before);
}

}  // namespace
}  // namespace bandscope::testing
