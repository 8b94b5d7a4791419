#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "machine/machine.h"
#include "ops_scripts.h"
#include "support/headless_session.h"

namespace bandscope::testing {
namespace {

constexpr PaletteRegisters kGraphPalette = {0,  1,  2,  3,  4,  5,  20, 7, 56,
                                            57, 58, 59, 60, 61, 62, 63, 0};

// First corner at (100, 50), the second moved by (dx, dy) from its start (370, 185).
std::string Transect(int dx2, int dy2) {
  return LoadAndDisplay("BIG") + std::string(kTransectItem) + MoveCorner(-134, -67) +
         MoveCorner(dx2, dy2, true);
}
// (100, 50) - (200, 50): 100 points; point k (1-based) shows grey 69 + k.
std::string Horizontal() {
  return Transect(-170, -135);
}
// (100, 50) - (100, 80): 30 points; point k shows grey 68 + 2k.
std::string Vertical() {
  return Transect(-270, -105);
}

// Row of grey level g in the graph: 299 - g.
int GraphRow(int grey) {
  return 299 - grey;
}

TEST(Transect, SpaceDrawsTheLineBetweenTheCorners) {
  HeadlessSession session;
  WriteBigImage(session);
  ASSERT_EQ(session.Run(Horizontal() + "<Space>"), 3);
  for (int x = 100; x <= 199; ++x) EXPECT_EQ(ScreenPixel(1, x, 50), 14) << x;
  EXPECT_EQ(ScreenPixel(1, 200, 50), 0) << "the second corner is not a point";
  ASSERT_EQ(session.Run(Vertical() + "<Space>"), 3);
  for (int y = 50; y <= 79; ++y) EXPECT_EQ(ScreenPixel(1, 100, y), 14) << y;
  EXPECT_EQ(ScreenPixel(1, 100, 80), 0);
}

TEST(Transect, EnterPlotsTheHorizontalProfile) {
  HeadlessSession session;
  WriteBigImage(session);
  ASSERT_EQ(session.Run(Horizontal() + "<Space><Enter>"), 3);
  const Video& video = TheMachine().video;
  EXPECT_EQ(video.DisplayedPage(), 0);
  EXPECT_EQ(video.Palette(), kGraphPalette);
  for (int k = 1; k <= 99; ++k) {
    EXPECT_EQ(ScreenPixel(0, 64 + k, GraphRow(69 + k)), 9) << k;
    EXPECT_EQ(ScreenPixel(0, 64 + k, 300), 10) << k;
  }
  EXPECT_NE(ScreenPixel(0, 164, GraphRow(169)), 9) << "the last point ends a segment undrawn";
  EXPECT_EQ(ScreenPixel(0, 164, 300), 0);
  for (int row = 44; row <= 300; ++row) EXPECT_EQ(ScreenPixel(0, 63, row), 10) << row;
  for (const int row : {44, 108, 172, 236, 300}) {
    EXPECT_EQ(ScreenPixel(0, 61, row), 10);
    EXPECT_EQ(ScreenPixel(0, 62, row), 10);
  }
  EXPECT_EQ(TextAt(21, 4, 3), "  0");
  EXPECT_EQ(TextAt(16, 4, 3), " 64");
  EXPECT_EQ(TextAt(11, 4, 3), "128");
  EXPECT_EQ(TextAt(7, 4, 3), "192");
  EXPECT_EQ(TextAt(2, 4, 3), "255");
  // The line is gone from the picture before the graph is shown.
  EXPECT_NE(ScreenPixel(1, 150, 50), 14);
}

TEST(Transect, VerticalProfileJoinsItsPointsWithSegments) {
  HeadlessSession session;
  WriteBigImage(session);
  ASSERT_EQ(session.Run(Vertical() + "<Space><Enter>"), 3);
  for (int j = 1; j <= 29; ++j) {
    // Grey rises by 2 per point: each segment is two pixels.
    EXPECT_EQ(ScreenPixel(0, 64 + j, GraphRow(68 + 2 * j)), 9) << j;
    EXPECT_EQ(ScreenPixel(0, 65 + j, GraphRow(68 + 2 * j) - 1), 9) << j;
  }
  EXPECT_EQ(ScreenPixel(0, 93, 300), 10);
  EXPECT_EQ(ScreenPixel(0, 94, 300), 0);
}

TEST(Transect, OneStepReadsOneLevelAndDrawsNoProfile) {
  HeadlessSession session;
  WriteBigImage(session);
  ASSERT_EQ(session.Run(Transect(-269, -135) + "<Space><Enter>"), 3);
  const GraphicsPage& graph = TheMachine().video.Graphics(0);
  EXPECT_EQ(std::count(graph.begin(), graph.end(), 9), 0);
  EXPECT_EQ(ScreenPixel(0, 65, 300), 0);
  EXPECT_EQ(ScreenPixel(0, 63, 300), 10);
}

TEST(Transect, CoincidingEndPointsAreRefused) {
  HeadlessSession session;
  WriteBigImage(session);
  // Both corners at (100, 50).
  ASSERT_EQ(session.Run(Transect(-270, -135) + "<Space>"), 3);
  EXPECT_EQ(TheMachine().bell.Rings(), 1u);
  EXPECT_EQ(TheMachine().video.DisplayedPage(), 1);
  // Both crosses cover (101, 50): the second turns the first's yellow back to black.
  EXPECT_EQ(ScreenPixel(1, 101, 50), 0) << "the markers stay";
  EXPECT_EQ(ScreenPixel(1, 100, 51), 0);
}

struct ColourCase {
  const char* name;
  int profiles;
  int colour;
};

class ProfileColours : public ::testing::TestWithParam<ColourCase> {};

// Every key but Esc on the graph goes back to the picture; the next Enter adds a
// profile in the next colour, the eighth in the first colour again.
TEST_P(ProfileColours, FollowTheCountOfProfiles) {
  const ColourCase& c = GetParam();
  HeadlessSession session;
  WriteBigImage(session);
  std::string keys = Horizontal();
  for (int i = 1; i < c.profiles; ++i) keys += "<Space><Enter>x";
  ASSERT_EQ(session.Run(keys + "<Space><Enter>"), 3);
  EXPECT_EQ(ScreenPixel(0, 65, GraphRow(70)), c.colour);
}

INSTANTIATE_TEST_SUITE_P(Series, ProfileColours,
                         ::testing::Values(ColourCase{"First", 1, 9}, ColourCase{"Second", 2, 10},
                                           ColourCase{"Seventh", 7, 15},
                                           ColourCase{"Eighth", 8, 9}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Transect, EighthProfileIsDrawnOverTheGraph) {
  HeadlessSession session;
  WriteBigImage(session);
  std::string keys = Horizontal();
  for (int i = 1; i < 8; ++i) keys += "<Space><Enter>x";
  // The eighth starts one row lower, on grey 72.
  ASSERT_EQ(session.Run(keys + "<Down><Space><Enter>"), 3);
  EXPECT_EQ(ScreenPixel(0, 65, GraphRow(72)), 9);
  EXPECT_EQ(ScreenPixel(0, 65, GraphRow(70)), 15) << "the seventh profile is still there";
}

TEST(Transect, EscOnTheGraphEndsTheSeries) {
  HeadlessSession session;
  WriteBigImage(session);
  ASSERT_EQ(session.Run(LoadAndDisplay("BIG")), 3);
  const GraphicsPage before = TheMachine().video.Graphics(1);
  // The graph is left with Esc: the next wait is the main menu's.
  ASSERT_EQ(session.Run(Horizontal() + "<Space><Enter><Esc>"), 3);
  const AreaRect& r = TestSession().state.areaRect;
  EXPECT_EQ(r.x1, 100);
  EXPECT_EQ(r.y1, 50);
  EXPECT_EQ(r.x2, 200);
  EXPECT_EQ(r.y2, 50);
  EXPECT_TRUE(TheMachine().video.Graphics(1) == before);
}

TEST(Transect, SpaceThenSpaceRemovesTheLineAndKeepsTheMarkers) {
  HeadlessSession session;
  WriteBigImage(session);
  ASSERT_EQ(session.Run(Horizontal() + "<Space><Space>"), 3);
  const auto slot = [](int x, int y) { return BigGrey(y - kBigTop - 1, x - kBigLeft) / 16; };
  EXPECT_EQ(ScreenPixel(1, 150, 50), slot(150, 50));
  EXPECT_EQ(ScreenPixel(1, 103, 50), 14) << "first marker";
  EXPECT_EQ(ScreenPixel(1, 197, 50), 14) << "second marker";
}

TEST(Transect, EscWhileTheLineIsShownQuitsAndRestoresThePicture) {
  HeadlessSession session;
  WriteBigImage(session);
  ASSERT_EQ(session.Run(LoadAndDisplay("BIG")), 3);
  const GraphicsPage before = TheMachine().video.Graphics(1);
  ASSERT_EQ(session.Run(Vertical() + "<Space><Esc>"), 3);
  EXPECT_EQ(TestSession().state.areaRect.y2, 80);
  EXPECT_TRUE(TheMachine().video.Graphics(1) == before);
}

}  // namespace
}  // namespace bandscope::testing
