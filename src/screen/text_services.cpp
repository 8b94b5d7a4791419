// The text services decide which cells get which character and attribute; the video
// device draws them (glyphs and the exclusive-or rule in graphics mode). Rectangles
// are clipped to the 25 x 80 grid so that a bad window never reaches outside a page.
#include "screen/text_services.h"

#include <algorithm>
#include <cstring>

#include "machine/machine.h"

namespace bandscope {
namespace {

constexpr int kStatusFirstRow = 22;
constexpr int kLastRow = kTextRows - 1;
constexpr int kLastColumn = kTextColumns - 1;
constexpr std::uint8_t kBlank = ' ';
constexpr std::uint8_t kExclusiveOrBit = 0x80;
constexpr int kPageCells = kTextRows * kTextColumns;

struct CellRange {
  int top = 0;
  int left = 0;
  int bottom = -1;
  int right = -1;

  bool Empty() const { return top > bottom || left > right; }
};

CellRange Clip(int top, int left, int bottom, int right) {
  return CellRange{std::max(top, 0), std::max(left, 0), std::min(bottom, kLastRow),
                   std::min(right, kLastColumn)};
}

int PageOf(PageAttr pageAttr) {
  return pageAttr >> 8;
}
std::uint8_t AttributeOf(PageAttr pageAttr) {
  return static_cast<std::uint8_t>(pageAttr & 0xFF);
}

void BlankCells(int page, const CellRange& range, int attribute) {
  if (range.Empty()) return;
  Video& video = TheMachine().video;
  const auto a = static_cast<std::uint8_t>(attribute);
  for (int row = range.top; row <= range.bottom; ++row) {
    for (int column = range.left; column <= range.right; ++column) {
      video.BlankCell(page, row, column, a);
    }
  }
}

// Copies the cells of columns range.left..range.right from one row to another: the
// text layer always, the cell pixels too in graphics mode.
void CopyCellRow(int page, const CellRange& range, int fromRow, int toRow) {
  Video& video = TheMachine().video;
  for (int column = range.left; column <= range.right; ++column) {
    video.MutableCell(page, toRow, column) = video.Cell(page, fromRow, column);
  }
  if (video.IsGraphics()) {
    GraphicsPage& pixels = video.Graphics(page);
    const auto width = static_cast<std::size_t>((range.right - range.left + 1) * kGlyphWidth);
    for (int y = 0; y < kGlyphHeight; ++y) {
      const int x = range.left * kGlyphWidth;
      std::memmove(&pixels[(toRow * kGlyphHeight + y) * kGraphicsWidth + x],
                   &pixels[(fromRow * kGlyphHeight + y) * kGraphicsWidth + x], width);
    }
  }
  video.Touch();
}

// Calls write(row, column, c) for the length characters of text at the cells from
// (row, column) on, blank-padded, dropping those beyond the page; returns the cell
// number after the last.
template <typename WriteCell>
int ForEachStringCell(std::string_view text, int row, int column, int length, WriteCell write) {
  int cell = row * kTextColumns + column;
  for (int i = 0; i < length; ++i, ++cell) {
    const auto c = i < static_cast<int>(text.size()) ? static_cast<std::uint8_t>(text[i]) : kBlank;
    if (cell >= 0 && cell < kPageCells) write(cell / kTextColumns, cell % kTextColumns, c);
  }
  return cell;
}

// The first pixel of each glyph row of a cell of a graphics page.
template <typename Pixels>
auto* CellLine(Pixels& pixels, int row, int column, int y) {
  return &pixels[static_cast<std::size_t>((row * kGlyphHeight + y) * kGraphicsWidth +
                                          column * kGlyphWidth)];
}

void ClearRowsOfDisplayedPage(int firstRow) {
  const Video& video = TheMachine().video;
  BlankCells(video.DisplayedPage(), Clip(firstRow, 0, kLastRow, kLastColumn), 0);
}

}  // namespace

void SetVideoMode(int mode) {
  TheMachine().video.SetMode(mode, true);
}

void SetVideoModeKeep(int mode) {
  TheMachine().video.SetMode(mode, false);
}

void SetDisplayPage(int page) {
  TheMachine().video.SetDisplayedPage(page);
}

void SetCursorVisible(int flag) {
  TheMachine().video.SetCursorVisible(flag != 0);
}

void SetCursorPosition(int page, int row, int column) {
  TheMachine().video.SetCursor(page, row, column);
}

void ClearWindow(const WindowSpec& window) {
  SetDisplayPage(window.page);
  BlankCells(window.page, Clip(window.top, window.left, window.bottom, window.right),
             window.attribute);
}

void DrawFrame(const WindowSpec& window, const FrameChars& frame) {
  const auto [topLeft, topEdge, topRight, side, bottomLeft, bottomEdge, bottomRight] = frame;
  const int left = window.left;
  const int right = window.right;
  const int top = window.top;
  const int bottom = window.bottom;
  const auto attribute = static_cast<std::uint8_t>(window.attribute);
  Video& video = TheMachine().video;
  const auto writeOne = [&](std::uint8_t c, int row, int column) {
    video.WriteCharacter(window.page, row, column, c, attribute);
  };
  const auto writeEdge = [&](std::uint8_t c, int row) {
    for (int column = left + 1; column < right; ++column) writeOne(c, row, column);
  };

  writeOne(topLeft, top, left);
  writeEdge(topEdge, top);
  writeOne(topRight, top, right);
  for (int row = top + 1; row < bottom; ++row) {
    writeOne(side, row, left);
    writeOne(side, row, right);
  }
  writeOne(bottomLeft, bottom, left);
  writeEdge(bottomEdge, bottom);
  writeOne(bottomRight, bottom, right);
  SetCursorPosition(window.page, bottom, right);
}

// Characters past the end of text are written as blanks, as in a fixed-length text
// field. A string that runs past column 79 continues on the next row; whatever falls
// beyond the last cell of the page is dropped.
void WriteString(int mode, std::string_view text, int row, int column, int length,
                 PageAttr pageAttr) {
  Video& video = TheMachine().video;
  const int page = PageOf(pageAttr);
  const std::uint8_t attribute = AttributeOf(pageAttr);
  const int cell = ForEachStringCell(
      text, row, column, length,
      [&](int r, int col, std::uint8_t c) { video.WriteCharacter(page, r, col, c, attribute); });
  if (mode == kAdvanceCursor) {
    const int last = kPageCells - 1;
    const int after = std::clamp(cell, 0, last);
    SetCursorPosition(page, after / kTextColumns, after % kTextColumns);
  }
}

void ReadoutText::Write(std::string_view text, int row, int column, PageAttr pageAttr) {
  Video& video = TheMachine().video;
  const int page = PageOf(pageAttr);
  const std::uint8_t attribute = AttributeOf(pageAttr);
  // A plain glyph in graphics mode sets every pixel of its cell from the character and
  // the attribute alone, so writing it again over itself changes nothing.
  const bool repeatable = video.IsGraphics() && (attribute & kExclusiveOrBit) == 0;
  ForEachStringCell(text, row, column, static_cast<int>(text.size()),
                    [&](int r, int col, std::uint8_t c) {
                      if (repeatable && Shows(page, r, col, c, attribute)) return;
                      video.WriteCharacter(page, r, col, c, attribute);
                      if (repeatable) Keep(page, r, col, c, attribute);
                    });
}

const ReadoutText::Glyph* ReadoutText::Find(std::uint8_t character, std::uint8_t attribute) const {
  for (int i = 0; i < glyphCount_; ++i) {
    const Glyph& glyph = glyphs_[static_cast<std::size_t>(i)];
    if (glyph.character == character && glyph.attribute == attribute) return &glyph;
  }
  return nullptr;
}

bool ReadoutText::Shows(int page, int row, int column, std::uint8_t character,
                        std::uint8_t attribute) const {
  const Video& video = TheMachine().video;
  const TextCell& cell = video.Cell(page, row, column);
  if (cell.character != character || cell.attribute != attribute) return false;
  const Glyph* glyph = Find(character, attribute);
  if (glyph == nullptr) return false;
  const GraphicsPage& pixels = video.Graphics(page);
  for (int y = 0; y < kGlyphHeight; ++y) {
    if (std::memcmp(CellLine(pixels, row, column, y), &glyph->pixels[y * kGlyphWidth],
                    kGlyphWidth) != 0) {
      return false;
    }
  }
  return true;
}

// Keeps the pixels the video has just drawn for a glyph not yet kept, while there is room.
void ReadoutText::Keep(int page, int row, int column, std::uint8_t character,
                       std::uint8_t attribute) {
  if (glyphCount_ == kMaxGlyphs || Find(character, attribute) != nullptr) return;
  Glyph& glyph = glyphs_[static_cast<std::size_t>(glyphCount_++)];
  glyph.character = character;
  glyph.attribute = attribute;
  const GraphicsPage& pixels = TheMachine().video.Graphics(page);
  for (int y = 0; y < kGlyphHeight; ++y) {
    std::memcpy(&glyph.pixels[y * kGlyphWidth], CellLine(pixels, row, column, y), kGlyphWidth);
  }
}

void ScrollWindowUp(int attribute, const TextRect& rect) {
  const CellRange range = Clip(rect.top, rect.left, rect.bottom, rect.right);
  if (range.Empty()) return;
  const int page = TheMachine().video.DisplayedPage();
  for (int row = range.top; row < range.bottom; ++row) CopyCellRow(page, range, row + 1, row);
  BlankCells(page, CellRange{range.bottom, range.left, range.bottom, range.right}, attribute);
}

void ScrollWindowDown(int attribute, const TextRect& rect) {
  const CellRange range = Clip(rect.top, rect.left, rect.bottom, rect.right);
  if (range.Empty()) return;
  const int page = TheMachine().video.DisplayedPage();
  for (int row = range.bottom; row > range.top; --row) CopyCellRow(page, range, row - 1, row);
  BlankCells(page, CellRange{range.top, range.left, range.top, range.right}, attribute);
}

// In graphics mode row 22 starts at pixel row 22 x 14 = 308, so blanking the cells of
// rows 22..24 makes exactly pixel rows 308..349 slot 0.
void ClearStatusLines() {
  ClearRowsOfDisplayedPage(kStatusFirstRow);
}

void ClearScreen() {
  ClearRowsOfDisplayedPage(0);
}

void Beep() {
  TheMachine().bell.Ring();
}

void ForceColourEquipment() {
}

}  // namespace bandscope
