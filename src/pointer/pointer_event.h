// A pointer event at screen coordinates, as the front-ends hand it on after their own
// scaling: x 0..639, y 0..349 from the top left of the 640 x 350 screen.
#pragma once

namespace bandscope {

struct PointerEvent {
  enum class Kind { kClick, kRightClick, kDrag, kWheel };

  Kind kind = Kind::kClick;
  int x = 0;  // the point of a click, where a drag is pressed
  int y = 0;
  int toX = 0;  // where a drag is released
  int toY = 0;
  int steps = 0;  // wheel steps, negative up
  // A drag still pressed (a window's pointer moving with its button down): the screen
  // follows it, but nothing is confirmed until the release.
  bool held = false;

  friend bool operator==(const PointerEvent&, const PointerEvent&) = default;
};

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 350;

}  // namespace bandscope
