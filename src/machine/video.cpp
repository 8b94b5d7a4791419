#include "machine/video.h"

namespace bandscope {
namespace {

constexpr TextCell kBlankCell{' ', 0x07};

bool InTextGrid(int row, int column) {
  return row >= 0 && row < kTextRows && column >= 0 && column < kTextColumns;
}

}  // namespace

Video::Video() {
  for (auto& page : textPages_) page.fill(kBlankCell);
  for (auto& layer : graphicsText_) layer.fill(kBlankCell);
}

void Video::SetMode(int mode, bool clear) {
  const bool leavingGraphics = mode_ == kGraphicsMode && mode != kGraphicsMode;
  // The text modes reuse the memory of graphics page 0, so its picture is gone.
  if (leavingGraphics) ClearGraphics(0);
  if (mode == kGraphicsMode) {
    if (clear) {
      ClearGraphics(0);
      ClearGraphics(1);
    }
  } else if (clear) {
    for (auto& page : textPages_) page.fill(kBlankCell);
    cursors_.fill(CursorPosition{});
  }
  if (mode == kTextMode || mode == kGraphicsMode) palette_ = kStandardPalette;
  mode_ = mode;
  displayedPage_ = 0;
  Touch();
}

void Video::SetDisplayedPage(int page) {
  const int pages = IsGraphics() ? kGraphicsPages : kTextPages;
  if (page >= 0 && page < pages) displayedPage_ = page;
  Touch();
}

TextPage& Video::LayerOf(int page) {
  return IsGraphics() ? graphicsText_[Clamp(page, kGraphicsPages)]
                      : textPages_[Clamp(page, kTextPages)];
}

const TextPage& Video::LayerOf(int page) const {
  return IsGraphics() ? graphicsText_[Clamp(page, kGraphicsPages)]
                      : textPages_[Clamp(page, kTextPages)];
}

const TextCell& Video::Cell(int page, int row, int column) const {
  if (!InTextGrid(row, column)) return kBlankCell;
  return LayerOf(page)[row * kTextColumns + column];
}

TextCell& Video::MutableCell(int page, int row, int column) {
  static TextCell outside;
  if (!InTextGrid(row, column)) return outside = kBlankCell;
  return LayerOf(page)[row * kTextColumns + column];
}

void Video::WriteCharacter(int page, int row, int column, std::uint8_t c, std::uint8_t a) {
  if (!InTextGrid(row, column)) return;
  LayerOf(page)[row * kTextColumns + column] = TextCell{c, a};
  if (IsGraphics()) DrawGlyph(page, row, column, c, a);
  Touch();
}

void Video::BlankCell(int page, int row, int column, std::uint8_t a) {
  if (!InTextGrid(row, column)) return;
  LayerOf(page)[row * kTextColumns + column] = TextCell{' ', a};
  if (IsGraphics()) {
    auto& pixels = Graphics(page);
    const auto slot = static_cast<std::uint8_t>(a & 0x0F);
    for (int y = 0; y < kGlyphHeight; ++y) {
      auto* line = &pixels[(row * kGlyphHeight + y) * kGraphicsWidth + column * kGlyphWidth];
      for (int x = 0; x < kGlyphWidth; ++x) line[x] = slot;
    }
  }
  Touch();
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
    auto* line = &pixels[(row * kGlyphHeight + y) * kGraphicsWidth + column * kGlyphWidth];
    for (int x = 0; x < kGlyphWidth; ++x) {
      const bool set = (bits & (0x80 >> x)) != 0;
      if (exclusiveOr) {
        if (set) line[x] ^= colour;
      } else {
        line[x] = set ? colour : 0;
      }
    }
  }
}

void Video::SetCursor(int page, int row, int column) {
  if (page < 0 || page >= kTextPages) return;
  cursors_[page] = CursorPosition{row, column};
  Touch();
}

void Video::SetCursorVisible(bool visible) {
  cursorVisible_ = visible;
  Touch();
}

void Video::ClearGraphics(int page) {
  Graphics(page).fill(0);
  graphicsText_[Clamp(page, kGraphicsPages)].fill(kBlankCell);
  Touch();
}

void Video::SetPalette(const PaletteRegisters& registers) {
  for (int i = 0; i < kPaletteSize; ++i) palette_[i] = registers[i] & 0x3F;
  Touch();
}

}  // namespace bandscope
