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

// Renders the displayed page in the current mode into rgb (kScreenRgbBytes bytes,
// rows top to bottom, R G B per pixel).
void RenderScreen(const Video& video, BlinkPhase phase, std::span<std::uint8_t> rgb);

}  // namespace bandscope
