// The one renderer of the screen: turns the video device's pages and palette into
// 640 x 350 pixels, for the window and the snapshots alike. It renders into 32-bit
// words in the layout the display wants, whole or an area at a time, so that a window
// redraws only what changed (partial_renderer.h); RGB bytes for files come from it.
#pragma once

#include <cstdint>
#include <span>

#include "machine/video.h"

namespace bandscope {

inline constexpr int kScreenRgbBytes = kGraphicsWidth * kGraphicsHeight * 3;
inline constexpr int kScreenPixels = kGraphicsWidth * kGraphicsHeight;

// Which half of the blink cycle to show. Snapshots show both "on".
struct BlinkPhase {
  bool blinkingTextVisible = true;
  bool cursorVisible = true;
  bool operator==(const BlinkPhase&) const = default;
};

// The blink state at a time: the text cursor blinks at twice the rate of blinking
// characters, as on the emulated display. Every front-end blinks by this clock.
inline constexpr std::uint64_t kCursorBlinkMs = 230;
BlinkPhase BlinkPhaseAt(std::uint64_t ms);

// The text cursor covers the bottom two scan lines of its cell.
inline constexpr int kCursorFirstScanLine = kGlyphHeight - 2;

// Whether the displayed screen has anything that blinks: a visible text cursor or a
// character with the blink attribute.
bool ScreenBlinks(const Video& video);

// A 32-bit pixel: the bit where each 8-bit channel starts, and the bits set in every
// pixel (an opaque alpha channel). The default is 0x00RRGGBB.
struct PixelLayout {
  int redShift = 16;
  int greenShift = 8;
  int blueShift = 0;
  std::uint32_t alwaysSet = 0;
};

// A rectangle of the screen, in its pixels.
struct ScreenRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool operator==(const ScreenRect&) const = default;
};
inline constexpr ScreenRect kWholeScreen{0, 0, kGraphicsWidth, kGraphicsHeight};

// Renders the displayed page in the current mode inside area into pixels
// (kScreenPixels words, rows top to bottom, the word of (x, y) at y * kGraphicsWidth
// + x); the text modes render the area's scan lines across every cell it touches.
// Pixels outside are left.
void RenderScreenArea(const Video& video, BlinkPhase phase, PixelLayout layout, ScreenRect area,
                      std::span<std::uint32_t> pixels);

// Renders the whole displayed page into rgb (kScreenRgbBytes bytes, rows top to
// bottom, R G B per pixel).
void RenderScreen(const Video& video, BlinkPhase phase, std::span<std::uint8_t> rgb);

}  // namespace bandscope
