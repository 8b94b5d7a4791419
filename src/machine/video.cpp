/*
 * Applies mode changes, cell writes, cursor moves and palette loads to one block of video memory,
 * and stamps each change with a rising generation number. The current mode decides whether a page
 * number means a text page or a graphics page. A character write updates the text layer, then in
 * graphics mode the pixels, then stamps its row. Readers compare the row and picture stamps with
 * those they last saw to find what to redraw.
 */
#include "machine/video.h"

#include <algorithm>

namespace bandscope {
namespace {

constexpr TextCell kBlankCell{' ', 0x07};

bool InTextGrid(int row, int column) {
  return row >= 0 && row < kTextRows && column >= 0 && column < kTextColumns;
}

}  // namespace

void Video::SetMode(int mode, bool clear) {
  // Must be worked out before memory_.mode is overwritten below. Going from mode 16 to 3 clears
  // graphics page 0 even when clear is false.
  const bool leavingGraphics = memory_.mode == kGraphicsMode && mode != kGraphicsMode;
  // The text modes reuse the memory of graphics page 0, so its picture is gone.
  if (leavingGraphics) ClearGraphics(0);
  if (mode == kGraphicsMode) {
    if (clear) {
      ClearGraphics(0);
      ClearGraphics(1);
    }
  } else if (clear) {
    for (auto& page : memory_.textPages) page.fill(kBlankCell);
    memory_.cursors.fill(CursorPosition{});
  }
  // Other modes, such as 7, keep the palette already in force.
  if (mode == kTextMode || mode == kGraphicsMode) memory_.palette = kStandardPalette;
  memory_.mode = mode;
  memory_.displayedPage = 0;
  TouchPicture();
}

void Video::SetDisplayedPage(int page) {
  // The limit follows the mode: page 5 can be shown in a text mode but is ignored in graphics
  // mode.
  const int pages = IsGraphics() ? kGraphicsPages : kTextPages;
  if (page >= 0 && page < pages) memory_.displayedPage = page;
  TouchPicture();
}

TextPage& Video::LayerOf(int page) {
  return IsGraphics() ? memory_.graphicsText[Clamp(page, kGraphicsPages)]
                      : memory_.textPages[Clamp(page, kTextPages)];
}

const TextPage& Video::LayerOf(int page) const {
  return IsGraphics() ? memory_.graphicsText[Clamp(page, kGraphicsPages)]
                      : memory_.textPages[Clamp(page, kTextPages)];
}

const TextCell& Video::Cell(int page, int row, int column) const {
  if (!InTextGrid(row, column)) return kBlankCell;
  return LayerOf(page)[row * kTextColumns + column];
}

TextCell& Video::MutableCell(int page, int row, int column) {
  // A scratch cell for positions off the grid, blanked again at each such call, so writes to it
  // never reach a page. Cells handed out here are changed without a stamp, so the caller has to
  // call Touch() afterwards.
  thread_local TextCell outside;
  if (!InTextGrid(row, column)) return outside = kBlankCell;
  return LayerOf(page)[row * kTextColumns + column];
}

void Video::WriteCharacter(int page, int row, int column, std::uint8_t c, std::uint8_t a) {
  if (!InTextGrid(row, column)) return;
  LayerOf(page)[row * kTextColumns + column] = TextCell{c, a};
  if (IsGraphics()) DrawGlyph(page, row, column, c, a);
  TouchRow(page, row);
}

void Video::BlankCell(int page, int row, int column, std::uint8_t a) {
  if (!InTextGrid(row, column)) return;
  LayerOf(page)[row * kTextColumns + column] = TextCell{' ', a};
  if (IsGraphics()) {
    auto& pixels = Graphics(page);
    // The fill uses the foreground bits and ignores bit 7: attribute 0x8F sets all pixels of the
    // cell to slot 15, with no exclusive-or.
    const auto slot = static_cast<std::uint8_t>(a & 0x0F);
    for (int y = 0; y < kGlyphHeight; ++y) {
      auto* line = &pixels[(row * kGlyphHeight + y) * kGraphicsWidth + column * kGlyphWidth];
      for (int x = 0; x < kGlyphWidth; ++x) line[x] = slot;
    }
  }
  TouchRow(page, row);
}

// Attribute bit 7 clear: glyph in the foreground slot on slot 0. Bit 7 set: the glyph
// is combined by exclusive-or and the rest of the cell is left alone, so writing the
// same text twice restores the picture.
void Video::DrawGlyph(int page, int row, int column, std::uint8_t c, std::uint8_t a) {
  auto& pixels = Graphics(page);
  const auto colour = static_cast<std::uint8_t>(a & 0x0F);
  const bool exclusiveOr = (a & 0x80) != 0;
  for (int y = 0; y < kGlyphHeight; ++y) {
    const std::uint8_t bits = font_.rows[c][y];
    // Row 1, column 2, y 0 starts at 14 * 640 + 16 = 8976.
    auto* line = &pixels[(row * kGlyphHeight + y) * kGraphicsWidth + column * kGlyphWidth];
    for (int x = 0; x < kGlyphWidth; ++x) {
      const bool set = (bits & (0x80 >> x)) != 0;
      if (exclusiveOr) {
        // Slot 3 under colour 5 becomes 6, and a second write brings back 3.
        if (set) line[x] ^= colour;
      } else {
        line[x] = set ? colour : 0;
      }
    }
  }
}

void Video::SetCursor(int page, int row, int column) {
  // A bad page is dropped here, whereas Cursor() reads page 0 for it. Row and column are stored
  // unchecked.
  if (page < 0 || page >= kTextPages) return;
  // The cursor is drawn over its cell: the row it leaves and the row it enters change.
  TouchRow(page, memory_.cursors[page].row);
  memory_.cursors[page] = CursorPosition{row, column};
  TouchRow(page, row);
}

void Video::SetCursorVisible(bool visible) {
  memory_.cursorVisible = visible;
  TouchRow(memory_.displayedPage, Cursor(memory_.displayedPage).row);
}

void Video::ClearGraphics(int page) {
  const int graphicsPage = Clamp(page, kGraphicsPages);
  Graphics(graphicsPage).fill(0);
  memory_.graphicsText[graphicsPage].fill(kBlankCell);
  ++generation_;
  // Stamps the rows directly because TouchRow picks its array by the current mode, and SetMode
  // clears these pages while a text mode may still be set.
  graphicsRows_[graphicsPage].fill(generation_);
}

void Video::SetPalette(const PaletteRegisters& registers) {
  for (int i = 0; i < kPaletteSize; ++i) memory_.palette[i] = registers[i] & 0x3F;
  TouchPicture();
}

void Video::SetFont(const Font& font) {
  font_ = font;
  TouchPicture();
}

void Video::Touch() {
  ++generation_;
  // Kept apart from pictureGeneration_ so that PictureGeneration() moves only for changes to the
  // whole picture.
  unplacedGeneration_ = generation_;
}

std::uint64_t Video::RowGeneration(int row) const {
  const std::uint64_t rowGeneration =
      row >= 0 && row < kTextRows ? RowsOf(memory_.displayedPage)[row] : 0;
  // The newest stamp wins: a row at 12, Touch() at 15 and the picture at 9 give 15.
  return std::max({rowGeneration, unplacedGeneration_, pictureGeneration_});
}

Video::RowGenerations& Video::RowsOf(int page) {
  return IsGraphics() ? graphicsRows_[Clamp(page, kGraphicsPages)]
                      : textRows_[Clamp(page, kTextPages)];
}

const Video::RowGenerations& Video::RowsOf(int page) const {
  return IsGraphics() ? graphicsRows_[Clamp(page, kGraphicsPages)]
                      : textRows_[Clamp(page, kTextPages)];
}

void Video::TouchRow(int page, int row) {
  ++generation_;
  // A row off the grid gets no stamp, though the overall count has already risen.
  if (row >= 0 && row < kTextRows) RowsOf(page)[row] = generation_;
}

void Video::TouchPicture() {
  ++generation_;
  pictureGeneration_ = generation_;
}

}  // namespace bandscope
