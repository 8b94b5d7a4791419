// The one renderer of the screen: turns the video device's pages and palette into
// 640 x 350 RGB pixels, for the window and the snapshots alike.
#pragma once

#include <cstdint>
#include <span>

#include "machine/video.h"

namespace bandscope {

inline constexpr int kScreenRgbBytes = kGraphicsWidth * kGraphicsHeight * 3;

// Which half of the blink cycle to show. Snapshots show both "on".
struct BlinkPhase {
  bool blinkingTextVisible = true;
  bool cursorVisible = true;
};

// The blink state at a time: the text cursor blinks at twice the rate of blinking
// characters, as on the emulated display. Every front-end blinks by this clock.
inline constexpr std::uint64_t kCursorBlinkMs = 230;
BlinkPhase BlinkPhaseAt(std::uint64_t ms);

// Whether the displayed screen has anything that blinks: a visible text cursor or a
// character with the blink attribute.
bool ScreenBlinks(const Video& video);

// Renders the displayed page in the current mode into rgb (kScreenRgbBytes bytes,
// rows top to bottom, R G B per pixel).
void RenderScreen(const Video& video, BlinkPhase phase, std::span<std::uint8_t> rgb);

}  // namespace bandscope
