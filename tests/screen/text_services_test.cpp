/*
 * Checks the text services in text mode and in graphics mode, where a character cell is 8 pixels
 * wide and 14 high. Each test calls a service, then reads cells, pixels, cursors or the displayed
 * page from the fixture's machine. Some services take their page from the window or the page
 * attribute, while scrolling and clearing the screen or status lines act on the displayed page, so
 * those tests select a page first. The last tests cover what a change of video mode keeps and
 * resets.
 */
#include "screen/text_services.h"

#include "screen/graphics_services.h"
#include "screen_fixture.h"

namespace bandscope::testing {
namespace {

using TextServicesTest = ScreenTest;

// The window lists page, left, top, right, bottom and attribute, with both edges included. Columns
// 10 and 11 leave no room for a horizontal edge between the corners. The cursor ends on the bottom
// right corner, drawn last.
TEST_F(TextServicesTest, DrawFrameOnTwoColumnsDrawsOnlyCornersOnTopAndBottom) {
  const WindowSpec window{0, 10, 5, 11, 8, 0x1F};
  DrawFrame(window, frame::kDouble);
  EXPECT_EQ(Char(0, 5, 10), 201);
  EXPECT_EQ(Char(0, 5, 11), 187);
  for (int row = 6; row <= 7; ++row) {
    EXPECT_EQ(Char(0, row, 10), 186) << row;
    EXPECT_EQ(Char(0, row, 11), 186) << row;
  }
  EXPECT_EQ(Char(0, 8, 10), 200);
  EXPECT_EQ(Char(0, 8, 11), 188);
  EXPECT_EQ(Char(0, 5, 12), ' ');
  EXPECT_EQ(Char(0, 5, 9), ' ');
  EXPECT_EQ(Attr(0, 8, 11), 0x1F);
  EXPECT_EQ(video().Cursor(0).row, 8);
  EXPECT_EQ(video().Cursor(0).column, 11);
}

// The text sits in columns 2 to 7 of the only inner row, so a frame that also filled its inside
// would wipe it out.
TEST_F(TextServicesTest, DrawFrameLeavesTheInsideAndUsesTheWindowPage) {
  WriteString(kKeepCursor, "inside", 3, 2, 6, MakePageAttr(1, 7));
  const WindowSpec window{1, 0, 2, 9, 4, 27};
  DrawFrame(window, frame::kThickBlock);
  EXPECT_EQ(Text(1, 2, 0, 10), "\xDB\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDB");
  EXPECT_EQ(Text(1, 3, 0, 10), "\xDB inside \xDB");
  EXPECT_EQ(Text(1, 4, 0, 10), "\xDB\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDB");
  EXPECT_EQ(Char(0, 2, 0), ' ');  // page 0 untouched
  EXPECT_EQ(video().Cursor(1).row, 4);
  EXPECT_EQ(video().Cursor(1).column, 9);
}

// Clearing a window also switches the display to that window's page, here from page 0 to page 1.
TEST_F(TextServicesTest, ClearWindowShowsItsPageAndBlanksOnlyTheRectangle) {
  for (int row = 0; row < kTextRows; ++row)
    WriteString(kKeepCursor, std::string(80, 'x'), row, 0, 80, MakePageAttr(1, 7));
  ClearWindow(WindowSpec{1, 3, 2, 5, 4, 0x2E});
  EXPECT_EQ(video().DisplayedPage(), 1);
  EXPECT_EQ(Text(1, 1, 2, 5), "xxxxx");
  for (int row = 2; row <= 4; ++row) {
    EXPECT_EQ(Text(1, row, 2, 5), "x   x") << row;
    EXPECT_EQ(Attr(1, row, 3), 0x2E);
  }
  EXPECT_EQ(Text(1, 5, 2, 5), "xxxxx");
}

TEST_F(TextServicesTest, ClearWindowClipsAWindowLargerThanThePage) {
  // The attribute is checked because the cells of a fresh page are blank already, so their
  // characters would prove nothing.
  ClearWindow(WindowSpec{0, -5, -5, 200, 200, 0x17});
  EXPECT_EQ(Attr(0, 0, 0), 0x17);
  EXPECT_EQ(Attr(0, 24, 79), 0x17);
}

TEST_F(TextServicesTest, WriteStringWritesLengthCharactersOnThePageOfPageAttr) {
  WriteString(kKeepCursor, "Hello world", 3, 10, 5, MakePageAttr(1, 0x2E));
  EXPECT_EQ(Text(1, 3, 10, 6), "Hello ");
  EXPECT_EQ(Attr(1, 3, 14), 0x2E);
  EXPECT_EQ(Char(0, 3, 10), ' ');
  // A text shorter than the length is blank-padded.
  WriteString(kKeepCursor, "ab", 4, 0, 4, MakePageAttr(0, 7));
  WriteString(kKeepCursor, "ab", 4, 0, 4, MakePageAttr(0, 7));
  EXPECT_EQ(Text(0, 4, 0, 5), "ab   ");
}

// Only the advancing mode moves the cursor, to the column after the text: 10 + 3 = 13. The move
// applies to the page written to.
TEST_F(TextServicesTest, WriteStringModeOneMovesTheCursorAfterTheText) {
  SetCursorPosition(1, 0, 0);
  WriteString(kKeepCursor, "abc", 5, 10, 3, MakePageAttr(1, 7));
  EXPECT_EQ(video().Cursor(1).row, 0);
  EXPECT_EQ(video().Cursor(1).column, 0);
  WriteString(kAdvanceCursor, "abc", 5, 10, 3, MakePageAttr(1, 7));
  EXPECT_EQ(video().Cursor(1).row, 5);
  EXPECT_EQ(video().Cursor(1).column, 13);
  EXPECT_EQ(video().Cursor(0).column, 0);  // other pages keep their cursors
}

// Two of the four characters fit before the end of the page. The cursor stops on the last cell,
// since there is no cell after the text.
TEST_F(TextServicesTest, WriteStringPastTheLastCellDropsTheRest) {
  WriteString(kAdvanceCursor, "abcd", 24, 78, 4, MakePageAttr(0, 7));
  EXPECT_EQ(Text(0, 24, 78, 2), "ab");
  EXPECT_EQ(video().Cursor(0).row, 24);
  EXPECT_EQ(video().Cursor(0).column, 79);
}

// Rows 0 to 5 are each filled with their own digit, so a cell's character tells which row it came
// from.
class ScrollTest : public TextServicesTest {
 protected:
  void SetUp() override {
    TextServicesTest::SetUp();
    for (int row = 0; row < 6; ++row) {
      WriteString(kKeepCursor, std::string(10, static_cast<char>('0' + row)), row, 0, 10,
                  MakePageAttr(0, 7));
    }
  }
};

TEST_F(ScrollTest, UpMovesRowsUpAndBlanksTheBottomRow) {
  // The rectangle lists top, left, bottom, right, unlike a window, which puts left before top.
  // Here it covers rows 1 to 4 and columns 2 to 5; row 1 takes the 2s from row 2, and row 4 is
  // blanked with attribute 31.
  ScrollWindowUp(31, TextRect{1, 2, 4, 5});
  EXPECT_EQ(Text(0, 0, 0, 10), "0000000000");
  EXPECT_EQ(Text(0, 1, 0, 10), "1122221111");
  EXPECT_EQ(Text(0, 3, 0, 10), "3344443333");
  EXPECT_EQ(Text(0, 4, 0, 10), "44    4444");
  EXPECT_EQ(Attr(0, 4, 2), 31);
  EXPECT_EQ(Text(0, 5, 0, 10), "5555555555");
}

// Rows 1 to 3 move down one, the 4s inside the rectangle are lost, and row 1 becomes blank.
TEST_F(ScrollTest, DownMovesRowsDownAndBlanksTheTopRow) {
  ScrollWindowDown(31, TextRect{1, 2, 4, 5});
  EXPECT_EQ(Text(0, 1, 0, 10), "11    1111");
  EXPECT_EQ(Attr(0, 1, 5), 31);
  EXPECT_EQ(Text(0, 2, 0, 10), "2211112222");
  EXPECT_EQ(Text(0, 4, 0, 10), "4433334444");
  EXPECT_EQ(Text(0, 5, 0, 10), "5555555555");
}

// Scrolling takes no page argument, so the page must be displayed first; page 0 keeps its rows
// although it holds text at the same place.
TEST_F(ScrollTest, ActsOnTheDisplayedPage) {
  WriteString(kKeepCursor, "page1", 2, 0, 5, MakePageAttr(1, 7));
  SetDisplayPage(1);
  ScrollWindowUp(7, TextRect{1, 0, 2, 9});
  EXPECT_EQ(Text(1, 1, 0, 5), "page1");
  EXPECT_EQ(Text(0, 1, 0, 5), "11111");
}

TEST_F(TextServicesTest, ScrollInGraphicsModeMovesTheCellPixels) {
  SetVideoMode(kGraphicsMode);
  // x 17 is in column 2 (16 to 23) and y 47 in row 3 (42 to 55). Scrolling up one row takes the
  // pixel 14 lines higher, to y 33.
  Pixel(0, 17, 14 * 3 + 5) = 9;   // row 3, column 2
  Pixel(0, 100, 14 * 3 + 5) = 4;  // column 12, outside the rectangle
  ScrollWindowUp(0x05, TextRect{2, 1, 3, 4});
  EXPECT_EQ(Pixel(0, 17, 14 * 2 + 5), 9);
  EXPECT_EQ(Pixel(0, 17, 14 * 3 + 5), 5);  // the blanked bottom row
  EXPECT_EQ(Pixel(0, 100, 14 * 3 + 5), 4);
}

// The status lines are rows 22 to 24. They are blanked with attribute 0, which the earlier 0x1F
// makes visible.
TEST_F(TextServicesTest, StatusLinesAndScreenAreClearedOnTheDisplayedPage) {
  for (int row = 0; row < kTextRows; ++row)
    WriteString(kKeepCursor, std::string(80, 'x'), row, 0, 80, MakePageAttr(1, 0x1F));
  SetDisplayPage(1);
  ClearStatusLines();
  EXPECT_EQ(Text(1, 21, 0, 80), std::string(80, 'x'));
  for (int row = 22; row < kTextRows; ++row) {
    EXPECT_EQ(Text(1, row, 0, 80), std::string(80, ' ')) << row;
    EXPECT_EQ(Attr(1, row, 79), 0) << row;
  }
  ClearScreen();
  EXPECT_EQ(Text(1, 0, 0, 80), std::string(80, ' '));
  EXPECT_EQ(Attr(1, 21, 40), 0);
}

// Text row 22 starts at 22 x 14 = 308, and row 24 ends at 25 x 14 - 1 = 349. The mode is set
// before the fill because setting it clears the graphics pages.
TEST_F(TextServicesTest, StatusLinesInGraphicsModeArePixelRows308To349) {
  SetVideoMode(kGraphicsMode);
  video().Graphics(1).fill(6);
  SetDisplayPage(1);
  ClearStatusLines();
  for (int x : {0, 333, 639}) {
    EXPECT_EQ(Pixel(1, x, 307), 6) << x;
    EXPECT_EQ(Pixel(1, x, 308), 0) << x;
    EXPECT_EQ(Pixel(1, x, 349), 0) << x;
  }
  EXPECT_EQ(Pixel(0, 0, 308), 0);
}

// A glyph of our own so the pixels to expect are known.
class GraphicsTextTest : public TextServicesTest {
 protected:
  static constexpr std::uint8_t kGlyph = 'X';
  void SetUp() override {
    TextServicesTest::SetUp();
    saved_ = video().GlyphFont();
    Font font{};
    // The highest bit is the leftmost pixel, so x 0 to 3 of the cell are drawn and 4 to 7 are
    // background.
    font.rows[kGlyph].fill(0xF0);  // left half of every glyph row
    video().SetFont(font);
    SetVideoMode(kGraphicsMode);
  }
  void TearDown() override { video().SetFont(saved_); }
  Font saved_;
};

TEST_F(GraphicsTextTest, BlinkBitWritesByExclusiveOrAndTwiceRestores) {
  // Column 5 of row 2 covers x 40 to 47 and y 28 to 41; the colours 8 to 15 give each pixel column
  // its own value to restore.
  for (int y = 28; y < 42; ++y) {
    for (int x = 40; x < 48; ++x) Pixel(1, x, y) = static_cast<std::uint8_t>(x % 16);
  }
  WriteString(kKeepCursor, "X", 2, 5, 1, MakePageAttr(1, 0x80 | 0x0F));
  // 8 ^ 15 gives 7, and the second write turns 7 ^ 15 back into 8.
  EXPECT_EQ(Pixel(1, 40, 28), (40 % 16) ^ 15);
  EXPECT_EQ(Pixel(1, 43, 41), (43 % 16) ^ 15);
  EXPECT_EQ(Pixel(1, 44, 30), 44 % 16);  // outside the glyph: left as it was
  WriteString(kKeepCursor, "X", 2, 5, 1, MakePageAttr(1, 0x80 | 0x0F));
  for (int y = 28; y < 42; ++y) {
    for (int x = 40; x < 48; ++x) ASSERT_EQ(Pixel(1, x, y), x % 16) << x << "," << y;
  }
}

// Only the low four bits give the colour, so 0x1C draws in 0x0C. The 1 in the upper half is not
// used as a background: the rest of the cell becomes 0, replacing the 9.
TEST_F(GraphicsTextTest, ClearBlinkBitPaintsGlyphOnSlotZero) {
  video().Graphics(0).fill(9);
  WriteString(kKeepCursor, "X", 0, 0, 1, MakePageAttr(0, 0x1C));
  EXPECT_EQ(Pixel(0, 0, 0), 0x0C);
  EXPECT_EQ(Pixel(0, 3, 13), 0x0C);
  EXPECT_EQ(Pixel(0, 4, 0), 0);
  EXPECT_EQ(Pixel(0, 7, 13), 0);
  EXPECT_EQ(Pixel(0, 8, 0), 9);  // the next cell
  EXPECT_EQ(Pixel(0, 0, 14), 9);
}

// Columns 1 and 2 of row 1 are x 8 to 23 and y 14 to 27. Unlike the background of a written glyph,
// a cleared cell takes the attribute's low four bits, 0x0B from 0x4B.
TEST_F(GraphicsTextTest, ClearWindowFillsCellsWithTheAttributeColour) {
  ClearWindow(WindowSpec{1, 1, 1, 2, 1, 0x4B});
  EXPECT_EQ(video().DisplayedPage(), 1);
  EXPECT_EQ(Pixel(1, 8, 14), 0x0B);
  EXPECT_EQ(Pixel(1, 23, 27), 0x0B);
  EXPECT_EQ(Pixel(1, 24, 27), 0);
  EXPECT_EQ(Pixel(1, 8, 28), 0);
}

// Which graphics pages keep their pictures across the mode services.
TEST_F(TextServicesTest, GraphicsPagesFollowThePageKeepingTable) {
  struct Case {
    const char* name;
    void (*change)();
    bool page0Kept;
    bool page1Kept;
  };
  const Case cases[] = {
      {"SetVideoMode 16", [] { SetVideoMode(kGraphicsMode); }, false, false},
      {"SetVideoModeKeep 16", [] { SetVideoModeKeep(kGraphicsMode); }, true, true},
      {"stay in mode 3",
       [] {
         SetVideoMode(kTextMode);
         SetVideoModeKeep(kGraphicsMode);
       },
       false, true},
      {"stay in mode 3 kept",
       [] {
         SetVideoModeKeep(kTextMode);
         SetVideoModeKeep(kGraphicsMode);
       },
       false, true},
      {"stay in mode 7",
       [] {
         SetVideoModeKeep(kMonochromeMode);
         SetVideoModeKeep(kGraphicsMode);
       },
       false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This call clears both pages, so a pixel from the previous case cannot pass for one that was
    // kept.
    SetVideoMode(kGraphicsMode);
    PlotPixel(kChartPage, 10, RowOffset(20), 5);
    PlotPixel(kImagePage, 30, RowOffset(40), 9);
    // Page 1 is shown beforehand so that the last check proves the mode change went back to page
    // 0.
    SetDisplayPage(1);
    c.change();
    EXPECT_EQ(Pixel(0, 10, 20), c.page0Kept ? 5 : 0);
    EXPECT_EQ(Pixel(1, 30, 40), c.page1Kept ? 9 : 0);
    EXPECT_EQ(video().DisplayedPage(), 0);
  }
}

TEST_F(TextServicesTest, SettingAModeResetsThePalette) {
  const std::uint8_t grey[kPaletteSize] = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
  SetPalette(grey);
  // The keeping variant is used on purpose: it preserves pictures but still restores the standard
  // colours.
  SetVideoModeKeep(kGraphicsMode);
  EXPECT_EQ(video().Palette(), kStandardPalette);
}

TEST_F(TextServicesTest, CursorVisibilityAndBell) {
  SetCursorVisible(0);
  EXPECT_FALSE(video().CursorVisible());
  SetCursorVisible(2);
  EXPECT_TRUE(video().CursorVisible());
  Beep();
  Beep();
  EXPECT_EQ(TheMachine().bell.Rings(), 2u);
}

}  // namespace
}  // namespace bandscope::testing
