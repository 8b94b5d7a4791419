/*
 * Checks that the machine's video keeps its pixels, text cells, palette and change counters in
 * step. The fixture starts a native machine before each test, and the tests then work on that
 * machine's one Video. Text written in graphics mode goes both into the pixels of a page and into
 * its text cells, and the tests read both back. The tests of changes take a counter first, make
 * the change and compare: there is one counter for changes of every kind, one for the whole
 * picture and one for each text row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "frontend/platform/native_machine.h"
#include "machine/machine.h"

namespace bandscope {
namespace {

class VideoTest : public ::testing::Test {
 protected:
  // The fatal assertion keeps the test body from running when the machine does not start, so no
  // test touches a video that is not set up.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(StartNativeMachine(error)) << error;
  }
  Video& video() { return TheMachine().video; }
};

// Which pages keep their pictures across mode changes.
TEST_F(VideoTest, GraphicsPagesFollowTheModeChangeTable) {
  struct Case {
    const char* name;
    void (*change)(Video&);
    bool page0Kept;
    bool page1Kept;
  };
  // The second argument of SetMode asks for the pages to be cleared. The first two cases show it
  // alone; the other two go through another mode and come back.
  const Case cases[] = {
      {"set 16 clears both", [](Video& v) { v.SetMode(kGraphicsMode, true); }, false, false},
      {"keep 16 keeps both", [](Video& v) { v.SetMode(kGraphicsMode, false); }, true, true},
      {"text stay loses page 0",
       [](Video& v) {
         // Coming back with false clears nothing by itself, as the case above shows, so the loss
         // of page 0 comes from the stay in text mode.
         v.SetMode(kTextMode, true);
         v.SetMode(kGraphicsMode, false);
       },
       false, true},
      {"monochrome stay loses page 0",
       [](Video& v) {
         v.SetMode(kMonochromeMode, false);
         v.SetMode(kGraphicsMode, false);
       },
       false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears both pages first, so that a 0 read later means lost and the 5 and 9 planted here mean
    // kept.
    video().SetMode(kGraphicsMode, true);
    video().Graphics(0)[1000] = 5;
    video().Graphics(1)[2000] = 9;
    c.change(video());
    EXPECT_EQ(video().Graphics(0)[1000], c.page0Kept ? 5 : 0);
    EXPECT_EQ(video().Graphics(1)[2000], c.page1Kept ? 9 : 0);
    EXPECT_EQ(video().DisplayedPage(), 0);
  }
}

TEST_F(VideoTest, ModesThreeAndSixteenResetThePalette) {
  PaletteRegisters grey{};
  grey.fill(7);
  for (int mode : {kTextMode, kGraphicsMode}) {
    video().SetPalette(grey);
    // The palette goes back to the standard one even though false asks for the pages to be kept.
    video().SetMode(mode, false);
    EXPECT_EQ(video().Palette(), kStandardPalette) << mode;
  }
  video().SetPalette(grey);
  // Monochrome mode leaves the palette as it was, even when it clears.
  video().SetMode(kMonochromeMode, true);
  EXPECT_EQ(video().Palette(), grey);
}

TEST_F(VideoTest, TextWithBlinkBitInGraphicsIsExclusiveOrAndUndoesItself) {
  video().SetMode(kGraphicsMode, true);
  auto& page = video().Graphics(1);
  // Fills the 14 pixel rows of text row 0 with all sixteen slots, so the exclusive or is tried on
  // varied pixels and not on a plain ground.
  for (int i = 0; i < kGraphicsWidth * 14; ++i) page[i] = static_cast<std::uint8_t>(i % 16);
  const GraphicsPage before = page;
  // 0x8E has bit 7 set, which asks for the exclusive or, with 14 as the colour. The same call made
  // twice cancels itself.
  video().WriteCharacter(1, 0, 3, 'A', 0x8E);
  EXPECT_NE(page, before);
  // Cells other than the written one are untouched, pixels off the glyph too.
  EXPECT_EQ(page[0], before[0]);
  video().WriteCharacter(1, 0, 3, 'A', 0x8E);
  EXPECT_EQ(page, before);
  // Only the pixels are undone; the text cell still holds the letter after the second write.
  EXPECT_EQ(video().Cell(1, 0, 3).character, 'A');
}

TEST_F(VideoTest, TextWithoutBlinkBitPaintsGlyphOnSlotZero) {
  video().SetMode(kGraphicsMode, true);
  auto& page = video().Graphics(0);
  page.fill(9);
  video().WriteCharacter(0, 1, 0, 219, 0x0C);  // full block
  video().WriteCharacter(0, 1, 1, ' ', 0x0C);
  // Text row 1 starts at pixel row 14. The two pixels read below lie 7 rows into it, at column 4
  // in the block's cell and column 12 in the space's cell.
  const int top = 14 * kGraphicsWidth;
  EXPECT_EQ(page[top + 7 * kGraphicsWidth + 4], 12);
  // A space lights no pixel, so its whole cell is painted slot 0 and the 9 under it is gone.
  EXPECT_EQ(page[top + 7 * kGraphicsWidth + 12], 0);
  EXPECT_EQ(page[0], 9);
}

TEST_F(VideoTest, BlankingAGraphicsCellFillsWithTheLowNibbleAndClearsItsText) {
  video().SetMode(kGraphicsMode, true);
  video().WriteCharacter(0, 2, 2, 'x', 0x0F);
  video().BlankCell(0, 2, 2, 0x3B);
  // Cell (2, 2) covers pixel rows 28 to 41 and columns 16 to 23, so row 33, column 17 is inside
  // it. Of 0x3B only the low nibble, 0x0B, reaches the pixels.
  EXPECT_EQ(video().Graphics(0)[(28 + 5) * kGraphicsWidth + 17], 0x0B);
  EXPECT_EQ(video().Cell(0, 2, 2).character, ' ');
  video().WriteCharacter(0, 2, 3, 'y', 0x0F);
  // Clearing the page's pixels blanks its text cells too, so text and picture do not drift apart.
  video().ClearGraphics(0);
  EXPECT_EQ(video().Cell(0, 2, 3).character, ' ');
}

TEST_F(VideoTest, WritesOutsideTheGridAreDropped) {
  const auto generation = video().Generation();
  video().WriteCharacter(0, 25, 0, 'x', 7);
  video().WriteCharacter(0, 0, 80, 'x', 7);
  video().WriteCharacter(0, -1, 0, 'x', 7);
  // A dropped write must not count as a change, or a reader of the counter would redraw for
  // nothing.
  EXPECT_EQ(video().Generation(), generation);
  // Reading a cell outside the grid is allowed as well and gives a blank.
  EXPECT_EQ(video().Cell(0, 25, 0).character, ' ');
}

// Which rows of the displayed page (page 0 of mode 3 here) each change says it
// altered, and whether it counts as a change of the whole picture.
TEST_F(VideoTest, EachChangeSaysWhichRowsOfTheDisplayedPageItAltered) {
  struct Case {
    const char* name;
    void (*change)(Video&);
    std::vector<int> rows;  // empty: none; every row when whole
    bool whole;
    bool picture;
  };
  const Case cases[] = {
      {"a character", [](Video& v) { v.WriteCharacter(0, 4, 9, 'x', 7); }, {4}, false, false},
      {"a character on a page not shown",
       [](Video& v) { v.WriteCharacter(2, 4, 9, 'x', 7); },
       {},
       false,
       false},
      {"a blanked cell", [](Video& v) { v.BlankCell(0, 24, 0, 7); }, {24}, false, false},
      {"the cursor, from row 0 to row 7",
       [](Video& v) { v.SetCursor(0, 7, 3); },
       {0, 7},
       false,
       false},
      {"the cursor hidden, on row 0",
       [](Video& v) { v.SetCursorVisible(false); },
       {0},
       false,
       false},
      {"a graphics page cleared while text shows",
       [](Video& v) { v.ClearGraphics(0); },
       {},
       false,
       false},
      {"cells or pixels written directly", [](Video& v) { v.Touch(); }, {}, true, false},
      {"the palette", [](Video& v) { v.SetPalette(kStandardPalette); }, {}, true, true},
      {"the page shown", [](Video& v) { v.SetDisplayedPage(0); }, {}, true, true},
      {"the mode", [](Video& v) { v.SetMode(kTextMode, false); }, {}, true, true},
      {"the font", [](Video& v) { v.SetFont(v.GlyphFont()); }, {}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    video().SetMode(kTextMode, true);
    const std::uint64_t before = video().Generation();
    const std::uint64_t pictureBefore = video().PictureGeneration();
    c.change(video());
    // Every case moves the general counter, even the write to a page not shown, which alters no
    // displayed row.
    EXPECT_GT(video().Generation(), before);
    EXPECT_EQ(video().PictureGeneration() > pictureBefore, c.picture);
    for (int row = 0; row < kTextRows; ++row) {
      const bool listed = std::find(c.rows.begin(), c.rows.end(), row) != c.rows.end();
      // A row's counter passes the old general count only if that row was altered. The cursor move
      // from row 0 to row 7 therefore marks two rows: the one it leaves and the one it enters.
      EXPECT_EQ(video().RowGeneration(row) > before, c.whole || listed) << "row " << row;
    }
  }
}

TEST_F(VideoTest, GraphicsRowsFollowTheGraphicsPageShown) {
  video().SetMode(kGraphicsMode, true);
  const std::uint64_t before = video().Generation();
  video().WriteCharacter(1, 2, 0, 'x', 7);
  // Equal and not smaller: setting the mode marked every row with the newest count, and the write
  // to page 1 left row 2 there.
  EXPECT_EQ(video().RowGeneration(2), before) << "page 1 is not shown";
  video().ClearGraphics(0);
  for (int row = 0; row < kTextRows; ++row) EXPECT_GT(video().RowGeneration(row), before) << row;
}

TEST_F(VideoTest, FontHasTheBoxAndBlockGlyphs) {
  const Font& font = video().GlyphFont();
  for (int y = 0; y < kGlyphHeight; ++y) EXPECT_EQ(font.rows[219][y], 0xFF) << y;
  EXPECT_EQ(font.rows[223][0], 0xFF);  // upper half block
  EXPECT_EQ(font.rows[223][kGlyphHeight - 1], 0x00);
  EXPECT_EQ(font.rows[220][0], 0x00);  // lower half block
  EXPECT_EQ(font.rows[220][kGlyphHeight - 1], 0xFF);
  int lit = 0;
  // Counts the glyph rows with at least one pixel lit, which tells a drawn letter from an empty
  // one without fixing its shape.
  for (int y = 0; y < kGlyphHeight; ++y) lit += font.rows['A'][y] != 0;
  EXPECT_GT(lit, 5);
  for (int y = 0; y < kGlyphHeight; ++y) EXPECT_EQ(font.rows[0][y], 0);
}

}  // namespace
}  // namespace bandscope
