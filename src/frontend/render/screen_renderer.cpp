/*
 * Draws the displayed page of the video device as 32-bit pixels, and as RGB bytes by way of those.
 * RenderScreenArea picks the text or the graphics path by the mode; both start by turning the 16
 * palette slots into pixels of the caller's layout, so that the inner loops need no colour
 * arithmetic. RenderScreen takes the same path with the default layout and a buffer of its own. No
 * state is kept between calls: blinking depends only on the phase passed in.
 */
#include "frontend/render/screen_renderer.h"

#include <algorithm>
#include <array>
#include <vector>

#include "machine/hardware_types.h"

namespace bandscope {
namespace {

using SlotPixels = std::array<std::uint32_t, 16>;

constexpr int kSlotMask = 0x0F;

// The monochrome screen knows black, normal and bright; the palette does not apply.
constexpr Colour6 kMonoBlack{0};
constexpr Colour6 kMonoNormal{7};
constexpr Colour6 kMonoBright{63};
constexpr int kMonoInverseBackground = 0x70;

// Each channel is widened to 32 bits before its shift, so a layout may place it in the top byte as
// well.
std::uint32_t PixelOf(Colour6 colour, PixelLayout layout) {
  return layout.alwaysSet | static_cast<std::uint32_t>(colour.Channel(0)) << layout.redShift |
         static_cast<std::uint32_t>(colour.Channel(1)) << layout.greenShift |
         static_cast<std::uint32_t>(colour.Channel(2)) << layout.blueShift;
}

SlotPixels PalettePixels(const Video& video, PixelLayout layout) {
  SlotPixels pixels{};
  for (int slot = 0; slot < 16; ++slot)
    pixels[slot] = PixelOf(Colour6{video.Palette()[slot]}, layout);
  return pixels;
}

struct CellPixels {
  std::uint32_t foreground;
  std::uint32_t background;
};

// Background bits all set show as inverse video; foreground 0 is invisible; bit 3 is
// the bright foreground.
CellPixels MonochromeCellPixels(Attribute a, PixelLayout layout) {
  // Only bits 4 to 6 are compared, so 0x70 and 0xF0 are both inverse, whatever bit 7 says.
  const bool inverse = (a.value & kMonoInverseBackground) == kMonoInverseBackground;
  // Bit 3 is left out of this test: 0x08 has no other foreground bit and stays black on black
  // instead of turning bright.
  const int foregroundBits = a.Foreground() & 0x07;
  Colour6 foreground = kMonoBlack;
  if (!inverse && foregroundBits != 0) {
    foreground = (a.Foreground() & 0x08) != 0 ? kMonoBright : kMonoNormal;
  }
  return {PixelOf(foreground, layout), PixelOf(inverse ? kMonoNormal : kMonoBlack, layout)};
}

// The cells the area touches, as [first, end) rows and columns.
struct CellSpan {
  int firstRow;
  int endRow;
  int firstColumn;
  int endColumn;
};

// The start rounds down and the end rounds up, so that a cell touched in part is included. With
// 14-line glyphs, y = 12 and h = 4 give 12 / 14 = 0 and (16 + 13) / 14 = 2, which is rows 0 and 1.
// The clamps keep the indexes inside the page for an area that reaches off the screen.
CellSpan CellsTouched(ScreenRect area) {
  const auto up = [](int v, int step) { return (v + step - 1) / step; };
  return {std::clamp(area.y / kGlyphHeight, 0, kTextRows),
          std::clamp(up(area.y + area.h, kGlyphHeight), 0, kTextRows),
          std::clamp(area.x / kGlyphWidth, 0, kTextColumns),
          std::clamp(up(area.x + area.w, kGlyphWidth), 0, kTextColumns)};
}

void RenderText(const Video& video, BlinkPhase phase, PixelLayout layout, ScreenRect area,
                std::uint32_t* pixels) {
  const int page = video.DisplayedPage();
  const bool monochrome = video.Mode() == kMonochromeMode;
  const SlotPixels slots = PalettePixels(video, layout);
  const CursorPosition cursor = video.Cursor(page);
  const bool showCursor = video.CursorVisible() && phase.cursorVisible;
  const Font& font = video.GlyphFont();
  const CellSpan cells = CellsTouched(area);
  for (int row = cells.firstRow; row < cells.endRow; ++row) {
    // The scan lines of this row's cells inside the area: a cursor's blink needs two.
    const int firstLine = std::clamp(area.y - row * kGlyphHeight, 0, kGlyphHeight);
    const int endLine = std::clamp(area.y + area.h - row * kGlyphHeight, 0, kGlyphHeight);
    for (int column = cells.firstColumn; column < cells.endColumn; ++column) {
      const TextCell& cell = video.Cell(page, row, column);
      const Attribute attribute{cell.attribute};
      const CellPixels colours =
          monochrome ? MonochromeCellPixels(attribute, layout)
                     : CellPixels{slots[attribute.Foreground()], slots[attribute.Background()]};
      // A hidden glyph is drawn as empty bits, so its cell still gets its background colour.
      const bool glyphHidden = attribute.Blinks() && !phase.blinkingTextVisible;
      const bool cursorHere = showCursor && cursor.row == row && cursor.column == column;
      for (int y = firstLine; y < endLine; ++y) {
        std::uint8_t bits = glyphHidden ? 0 : font.rows[cell.character][y];
        // This comes after the blink test, so the cursor shows in the cell's foreground colour
        // even over a character that is blinked off.
        if (cursorHere && y >= kCursorFirstScanLine) bits = 0xFF;
        std::uint32_t* out =
            pixels + (row * kGlyphHeight + y) * kGraphicsWidth + column * kGlyphWidth;
        for (int x = 0; x < kGlyphWidth; ++x) {
          // The highest bit of a font byte is the leftmost pixel.
          out[x] = (bits & (0x80 >> x)) != 0 ? colours.foreground : colours.background;
        }
      }
    }
  }
}

void RenderGraphics(const Video& video, PixelLayout layout, ScreenRect area,
                    std::uint32_t* pixels) {
  const SlotPixels slots = PalettePixels(video, layout);
  const GraphicsPage& page = video.Graphics(video.DisplayedPage());
  const int left = std::clamp(area.x, 0, kGraphicsWidth);
  // Using left as the lower bound turns a negative width into an empty range; bottom does the same
  // with top.
  const int right = std::clamp(area.x + area.w, left, kGraphicsWidth);
  const int top = std::clamp(area.y, 0, kGraphicsHeight);
  const int bottom = std::clamp(area.y + area.h, top, kGraphicsHeight);
  for (int y = top; y < bottom; ++y) {
    const std::uint8_t* in = page.data() + y * kGraphicsWidth;
    std::uint32_t* out = pixels + y * kGraphicsWidth;
    // The mask keeps the index within the 16 slots whatever the page byte holds.
    for (int x = left; x < right; ++x) out[x] = slots[in[x] & kSlotMask];
  }
}

}  // namespace

void RenderScreenArea(const Video& video, BlinkPhase phase, PixelLayout layout, ScreenRect area,
                      std::span<std::uint32_t> pixels) {
  // The drawing functions write through a bare pointer at whole-screen offsets, so even a small
  // area needs the full buffer. A shorter one is left untouched.
  if (pixels.size() < static_cast<std::size_t>(kScreenPixels)) return;
  if (video.IsGraphics()) {
    RenderGraphics(video, layout, area, pixels.data());
  } else {
    RenderText(video, phase, layout, area, pixels.data());
  }
}

void RenderScreen(const Video& video, BlinkPhase phase, std::span<std::uint8_t> rgb) {
  if (rgb.size() < static_cast<std::size_t>(kScreenRgbBytes)) return;
  std::vector<std::uint32_t> pixels(kScreenPixels);
  const PixelLayout layout{};
  RenderScreenArea(video, phase, layout, kWholeScreen, pixels);
  std::uint8_t* out = rgb.data();
  for (const std::uint32_t pixel : pixels) {
    // The cast keeps the low 8 bits, which drops the channels lying above the one shifted down.
    out[0] = static_cast<std::uint8_t>(pixel >> layout.redShift);
    out[1] = static_cast<std::uint8_t>(pixel >> layout.greenShift);
    out[2] = static_cast<std::uint8_t>(pixel >> layout.blueShift);
    out += 3;
  }
}

// The cursor changes at every step and the text at every second one, so the cycle has four steps.
// From 0 ms both show, from 230 only the text, from 460 only the cursor, from 690 neither, and at
// 920 it starts again.
BlinkPhase BlinkPhaseAt(std::uint64_t ms) {
  const std::uint64_t step = ms / kCursorBlinkMs;
  return BlinkPhase{(step / 2) % 2 == 0, step % 2 == 0};
}

// Graphics answers false because that path ignores the blink phase. The cursor is asked first
// since it settles the matter without a look at the cells.
bool ScreenBlinks(const Video& video) {
  if (video.IsGraphics()) return false;
  if (video.CursorVisible()) return true;
  const int page = video.DisplayedPage();
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      if (Attribute{video.Cell(page, row, column).attribute}.Blinks()) return true;
    }
  }
  return false;
}

}  // namespace bandscope
