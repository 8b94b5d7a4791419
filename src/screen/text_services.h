// Text-page services: video modes, pages, cursor, window frames, strings, scrolling
// and the status lines. They work on text pages in modes 3 and 7 and on the graphics
// pages in mode 16, and keep no state of their own.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "machine/font.h"

namespace bandscope {

// page, left column, top row, right column, bottom row, attribute (inclusive).
struct WindowSpec {
  std::int16_t page = 0;
  std::int16_t left = 0;
  std::int16_t top = 0;
  std::int16_t right = 0;
  std::int16_t bottom = 0;
  std::int16_t attribute = 0;
};

// top row, left column, bottom row, right column (inclusive).
struct TextRect {
  std::int16_t top = 0;
  std::int16_t left = 0;
  std::int16_t bottom = 0;
  std::int16_t right = 0;
};

// top-left, top edge, top-right, side, bottom-left, bottom edge, bottom-right.
using FrameChars = std::array<std::uint8_t, 7>;

namespace frame {
inline constexpr FrameChars kThickBlock = {219, 223, 219, 219, 219, 220, 219};
inline constexpr FrameChars kDouble = {201, 205, 187, 186, 200, 205, 188};
inline constexpr FrameChars kSingleVerticalDoubleHorizontal = {213, 205, 184, 179, 212, 205, 190};
inline constexpr FrameChars kDoubleVerticalSingleHorizontal = {214, 196, 183, 186, 211, 196, 189};
inline constexpr FrameChars kSingle = {218, 196, 191, 179, 192, 196, 217};
}  // namespace frame

// High byte the page, low byte the attribute: 0x1F is page 0 white on blue.
using PageAttr = std::uint16_t;
constexpr PageAttr MakePageAttr(int page, int attribute) {
  return static_cast<PageAttr>(((page & 0xFF) << 8) | (attribute & 0xFF));
}

// WriteString modes.
inline constexpr int kKeepCursor = 0;
inline constexpr int kAdvanceCursor = 1;

void SetVideoMode(int mode);
void SetVideoModeKeep(int mode);
void SetDisplayPage(int page);
void SetCursorVisible(int flag);
// Puts the cursor of page at (row, column).
void SetCursorPosition(int page, int row, int column);

void ClearWindow(const WindowSpec& window);
void DrawFrame(const WindowSpec& window, const FrameChars& frame);
void WriteString(int mode, std::string_view text, int row, int column, int length,
                 PageAttr pageAttr);
// A read-out rewritten at every key: WriteString without moving the cursor, except that
// a cell is left alone when it already shows exactly what writing it again would leave:
// the same character and attribute in the text layer and, in graphics mode, the very
// pixels the video drew for them (kept here from the first time), so nothing drawn
// over a cell since goes unrepaired. Glyphs written by exclusive-or (attribute bit 7)
// are always written. One object serves the read-outs of one screen while it is shown.
class ReadoutText {
 public:
  void Write(std::string_view text, int row, int column, PageAttr pageAttr);

 private:
  struct Glyph {
    std::uint8_t character = 0;
    std::uint8_t attribute = 0;
    std::array<std::uint8_t, kGlyphWidth * kGlyphHeight> pixels{};
  };
  // The ten digits and the blank, with room to spare.
  static constexpr int kMaxGlyphs = 16;

  const Glyph* Find(std::uint8_t character, std::uint8_t attribute) const;
  bool Shows(int page, int row, int column, std::uint8_t character, std::uint8_t attribute) const;
  void Keep(int page, int row, int column, std::uint8_t character, std::uint8_t attribute);

  std::array<Glyph, kMaxGlyphs> glyphs_{};
  int glyphCount_ = 0;
};

void ScrollWindowUp(int attribute, const TextRect& rect);
void ScrollWindowDown(int attribute, const TextRect& rect);
void ClearStatusLines();
void ClearScreen();
void Beep();

// Nothing to act on: the emulated machine has no equipment word.
void ForceColourEquipment();

}  // namespace bandscope
