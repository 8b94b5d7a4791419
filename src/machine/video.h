// The video device: text modes 3 (colour) and 7 (monochrome) with eight pages of
// 25 x 80 cells, graphics mode 16 with two pages of 640 x 350 palette slots, and the
// 16-slot palette plus border of 6-bit colours. It stores slot numbers, not pixels;
// the front-ends turn them into a picture.
#pragma once

#include <array>
#include <cstdint>

#include "machine/font.h"
#include "machine/zeroed_blocks.h"

namespace bandscope {

inline constexpr int kTextRows = 25;
inline constexpr int kTextColumns = 80;
inline constexpr int kTextPages = 8;
inline constexpr int kGraphicsWidth = 640;
inline constexpr int kGraphicsHeight = 350;
inline constexpr int kGraphicsPages = 2;
inline constexpr int kPaletteSize = 17;  // 16 slots and the border
// A graphics page as the display adapter addresses it: a byte column holds 8 pixels,
// so a pixel row is 80 bytes.
inline constexpr int kPixelsPerByte = 8;
inline constexpr int kGraphicsRowBytes = kGraphicsWidth / kPixelsPerByte;

// The byte offset of pixel row `row` (1-based) in a graphics page.
constexpr int RowOffset(int row) {
  return (row - 1) * kGraphicsRowBytes;
}

inline constexpr int kTextMode = 3;
inline constexpr int kMonochromeMode = 7;
inline constexpr int kGraphicsMode = 16;

struct TextCell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 0x07;

  friend bool operator==(const TextCell&, const TextCell&) = default;
};

using TextPage = std::array<TextCell, kTextRows * kTextColumns>;
using GraphicsPage = std::array<std::uint8_t, kGraphicsWidth * kGraphicsHeight>;
using PaletteRegisters = std::array<std::uint8_t, kPaletteSize>;

struct CursorPosition {
  int row = 0;
  int column = 0;

  friend bool operator==(const CursorPosition&, const CursorPosition&) = default;
};

// The palette set by modes 3 and 16.
inline constexpr PaletteRegisters kStandardPalette = {0,  1,  2,  3,  4,  5,  20, 7, 56,
                                                      57, 58, 59, 60, 61, 62, 63, 0};

// Everything the video keeps apart from its font: the mode, the page shown, the
// cursors, the text and graphics pages and the palette. A program state takes it and
// puts it back whole (history/program_state.h). Every cell starts blank; the graphics
// pages start as slot 0 and cost nothing until a picture is drawn.
struct VideoMemory {
  int mode = kTextMode;
  int displayedPage = 0;
  bool cursorVisible = true;
  std::array<CursorPosition, kTextPages> cursors{};
  std::array<TextPage, kTextPages> textPages{};
  std::array<TextPage, kGraphicsPages> graphicsText{};  // the text layer of each graphics page
  ZeroedBlocks<GraphicsPage, kGraphicsPages> graphics;
  PaletteRegisters palette = kStandardPalette;
};

class Video {
 public:
  const VideoMemory& Memory() const { return memory_; }
  // The memory to put a kept one back into; counts as a change to the whole picture.
  VideoMemory& MemoryToPutBack() {
    TouchPicture();
    Touch();
    return memory_;
  }

  // Switches mode; clear = false keeps display memory. Graphics page 0 does not
  // survive a stay in a text mode, page 1 does. Modes 3 and 16 reset the palette;
  // every mode change displays page 0.
  void SetMode(int mode, bool clear);
  int Mode() const { return memory_.mode; }
  bool IsGraphics() const { return memory_.mode == kGraphicsMode; }

  int DisplayedPage() const { return memory_.displayedPage; }
  void SetDisplayedPage(int page);

  // Writes character c with attribute a at (row, column) of page. In graphics mode the
  // page is a graphics page and the glyph is drawn with the exclusive-or rule of
  // attribute bit 7; the cell's text layer records c and a either way.
  void WriteCharacter(int page, int row, int column, std::uint8_t c, std::uint8_t a);
  // Blanks the cell; in graphics mode its pixels take the low four bits of a.
  void BlankCell(int page, int row, int column, std::uint8_t a);

  // The text layer of a page: the cells of a text page, or the characters last
  // written into a graphics page (blank after the page or cell is cleared).
  const TextCell& Cell(int page, int row, int column) const;
  TextCell& MutableCell(int page, int row, int column);

  CursorPosition Cursor(int page) const { return memory_.cursors[Clamp(page, kTextPages)]; }
  void SetCursor(int page, int row, int column);
  bool CursorVisible() const { return memory_.cursorVisible; }
  void SetCursorVisible(bool visible);

  GraphicsPage& Graphics(int page) { return memory_.graphics[Clamp(page, kGraphicsPages)]; }
  const GraphicsPage& Graphics(int page) const {
    return memory_.graphics[Clamp(page, kGraphicsPages)];
  }
  void ClearGraphics(int page);

  const PaletteRegisters& Palette() const { return memory_.palette; }
  void SetPalette(const PaletteRegisters& registers);

  void SetFont(const Font& font);
  const Font& GlyphFont() const { return font_; }

  // Counts every change that can alter the picture, so a window redraws only then.
  std::uint64_t Generation() const { return generation_; }
  // A change whose place is not known (pixels or cells written directly): it counts
  // for every row of every page.
  void Touch();

  // Where the changes were, so that a window redraws only those rows: the generation
  // of the last change to the whole picture (a mode, the page shown, the palette, the
  // font), and of the last change that can alter cell row `row` (0 to 24) of the
  // displayed page, those to the whole picture and those without a known place
  // included. Both are 0 before any such change.
  std::uint64_t RowGeneration(int row) const;
  std::uint64_t PictureGeneration() const { return pictureGeneration_; }

 private:
  static int Clamp(int page, int count) { return page < 0 || page >= count ? 0 : page; }
  TextPage& LayerOf(int page);
  const TextPage& LayerOf(int page) const;
  void DrawGlyph(int page, int row, int column, std::uint8_t c, std::uint8_t a);
  using RowGenerations = std::array<std::uint64_t, kTextRows>;
  RowGenerations& RowsOf(int page);
  const RowGenerations& RowsOf(int page) const;
  // Counts a change to one cell row of a page (of the current mode's pages), or to the
  // whole picture.
  void TouchRow(int page, int row);
  void TouchPicture();

  VideoMemory memory_;
  Font font_{};
  std::uint64_t generation_ = 0;
  std::uint64_t pictureGeneration_ = 0;
  std::uint64_t unplacedGeneration_ = 0;  // of the last Touch()
  std::array<RowGenerations, kTextPages> textRows_{};
  std::array<RowGenerations, kGraphicsPages> graphicsRows_{};
};

}  // namespace bandscope
