// Key-script pieces shared by the end-to-end tests: leaving the title screen, loading an
// image from the main menu, and moving a corner or cursor of area selection.
#pragma once

#include <cstdlib>
#include <string>
#include <string_view>

namespace bandscope::testing {

// Any key leaves the title screen; the main menu then stands on "Load image.".
inline const std::string kPastTitle = "<Space>";

// "Load image." from the main menu's first item, typing name; the menu stays open
// on its first item.
inline std::string LoadImageKeys(std::string_view name) {
  return "<Enter>" + std::string(name) + "<Enter>";
}

// The named key pressed `times` times (nothing for 0 or fewer).
inline std::string Press(std::string_view key, int times) {
  if (times <= 0) return "";
  return "<" + std::string(key) + "*" + std::to_string(times) + ">";
}

// Moves by (dx, dy) pixels in steps of 20 (Caps Lock) and 1; the second corner of area
// selection is moved with Scroll Lock on. The toggles end as they started (off).
inline std::string MoveCorner(int dx, int dy, bool secondCorner = false) {
  std::string keys;
  const auto axis = [&keys](int delta, std::string_view negative, std::string_view positive) {
    const std::string_view name = delta < 0 ? negative : positive;
    const int size = std::abs(delta);
    if (size >= 20) keys += "<CapsLock>" + Press(name, size / 20) + "<CapsLock>";
    keys += Press(name, size % 20);
  };
  axis(dx, "Left", "Right");
  axis(dy, "Up", "Down");
  if (secondCorner && !keys.empty()) keys = "<ScrollLock>" + keys + "<ScrollLock>";
  return keys;
}

}  // namespace bandscope::testing
