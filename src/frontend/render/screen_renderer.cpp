#include "frontend/render/screen_renderer.h"

#include <array>

#include "machine/hardware_types.h"

namespace bandscope {
namespace {

using Rgb = std::array<std::uint8_t, 3>;
using SlotColours = std::array<Rgb, 16>;

constexpr int kSlotMask = 0x0F;
// The cursor covers the bottom two scan lines of its cell.
constexpr int kCursorFirstScanLine = kGlyphHeight - 2;

// The monochrome screen knows black, normal and bright; the palette does not apply.
constexpr Colour6 kMonoBlack{0};
constexpr Colour6 kMonoNormal{7};
constexpr Colour6 kMonoBright{63};
constexpr int kMonoInverseBackground = 0x70;

Rgb ToRgb(Colour6 colour) { return {colour.Channel(0), colour.Channel(1), colour.Channel(2)}; }

SlotColours PaletteColours(const Video& video) {
  SlotColours colours{};
  for (int slot = 0; slot < 16; ++slot) colours[slot] = ToRgb(Colour6{video.Palette()[slot]});
  return colours;
}

struct CellColours {
  Rgb foreground;
  Rgb background;
};

CellColours ColourCellColours(Attribute a, const SlotColours& slots) {
  return {slots[a.Foreground()], slots[a.Background()]};
}

// Background bits all set show as inverse video; foreground 0 is invisible; bit 3 is
// the bright foreground.
CellColours MonochromeCellColours(Attribute a) {
  const bool inverse = (a.value & kMonoInverseBackground) == kMonoInverseBackground;
  const int foregroundBits = a.Foreground() & 0x07;
  Colour6 foreground = kMonoBlack;
  if (!inverse && foregroundBits != 0) {
    foreground = (a.Foreground() & 0x08) != 0 ? kMonoBright : kMonoNormal;
  }
  return {ToRgb(foreground), ToRgb(inverse ? kMonoNormal : kMonoBlack)};
}

void PutPixel(std::uint8_t* out, const Rgb& colour) {
  out[0] = colour[0];
  out[1] = colour[1];
  out[2] = colour[2];
}

void RenderText(const Video& video, BlinkPhase phase, std::span<std::uint8_t> rgb) {
  const int page = video.DisplayedPage();
  const bool monochrome = video.Mode() == kMonochromeMode;
  const SlotColours slots = PaletteColours(video);
  const CursorPosition cursor = video.Cursor(page);
  const bool showCursor = video.CursorVisible() && phase.cursorVisible;
  const Font& font = video.GlyphFont();
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      const TextCell& cell = video.Cell(page, row, column);
      const Attribute attribute{cell.attribute};
      const CellColours colours =
          monochrome ? MonochromeCellColours(attribute) : ColourCellColours(attribute, slots);
      const bool glyphHidden = attribute.Blinks() && !phase.blinkingTextVisible;
      const bool cursorHere = showCursor && cursor.row == row && cursor.column == column;
      for (int y = 0; y < kGlyphHeight; ++y) {
        std::uint8_t bits = glyphHidden ? 0 : font.rows[cell.character][y];
        if (cursorHere && y >= kCursorFirstScanLine) bits = 0xFF;
        std::uint8_t* out =
            &rgb[3 * ((row * kGlyphHeight + y) * kGraphicsWidth + column * kGlyphWidth)];
        for (int x = 0; x < kGlyphWidth; ++x, out += 3) {
          PutPixel(out, (bits & (0x80 >> x)) != 0 ? colours.foreground : colours.background);
        }
      }
    }
  }
}

void RenderGraphics(const Video& video, std::span<std::uint8_t> rgb) {
  const SlotColours slots = PaletteColours(video);
  const GraphicsPage& pixels = video.Graphics(video.DisplayedPage());
  std::uint8_t* out = rgb.data();
  for (const std::uint8_t slot : pixels) {
    PutPixel(out, slots[slot & kSlotMask]);
    out += 3;
  }
}

}  // namespace

void RenderScreen(const Video& video, BlinkPhase phase, std::span<std::uint8_t> rgb) {
  if (rgb.size() < static_cast<std::size_t>(kScreenRgbBytes)) return;
  if (video.IsGraphics()) {
    RenderGraphics(video, rgb);
  } else {
    RenderText(video, phase, rgb);
  }
}

BlinkPhase BlinkPhaseAt(std::uint64_t ms) {
  const std::uint64_t step = ms / kCursorBlinkMs;
  return BlinkPhase{(step / 2) % 2 == 0, step % 2 == 0};
}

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
