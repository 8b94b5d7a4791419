#include "pointer/key_sequence.h"

#include <cstdlib>
#include <utility>

namespace bandscope {

void KeySequence::Press(KeyPress press, int count) {
  for (int i = 0; i < count; ++i) events_.push_back({press, toggles_});
}

void KeySequence::PressArrow(Arrow arrow, bool capsLock, bool scrollLock, int count) {
  LockToggles toggles = toggles_;
  toggles.caps = capsLock;
  toggles.scroll = scrollLock;
  const KeyPress press{0, static_cast<std::uint8_t>(arrow)};
  for (int i = 0; i < count; ++i) events_.push_back({press, toggles});
}

// Large steps towards the target and the rest in small ones, or one large step more
// and small ones back when that is shorter. The small steps back are taken after the
// first large step, where they stay between the start and the target, or, for a
// target nearer than one large step, wherever there is room.
void KeySequence::MoveAlong(int from, int to, int low, int high, int largeStep, Arrow decrease,
                            Arrow increase, bool scrollLock) {
  const int distance = std::abs(to - from);
  if (distance == 0) return;
  const Arrow forward = to > from ? increase : decrease;
  const Arrow backward = to > from ? decrease : increase;
  const int direction = to > from ? 1 : -1;
  const auto inside = [low, high](int at) { return at >= low && at <= high; };
  const int large = largeStep > 1 ? distance / largeStep : 0;
  const int rest = largeStep > 1 ? distance % largeStep : distance;
  const int back = largeStep - rest;
  if (largeStep <= 1 || large + 1 + back >= large + rest) {
    PressArrow(forward, true, scrollLock, large);
    PressArrow(forward, false, scrollLock, rest);
    return;
  }
  if (large >= 1 || inside(from + direction * largeStep)) {
    PressArrow(forward, true, scrollLock);
    PressArrow(backward, false, scrollLock, back);
    PressArrow(forward, true, scrollLock, large);
    return;
  }
  if (inside(from - direction * back)) {
    PressArrow(backward, false, scrollLock, back);
    PressArrow(forward, true, scrollLock);
    return;
  }
  PressArrow(forward, false, scrollLock, rest);
}

}  // namespace bandscope
