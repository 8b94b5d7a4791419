// The key presses a pointer event becomes, each with the lock toggles it is read with,
// and the fewest presses that move a position along one axis by steps of 1 and of a
// large step (the Caps Lock step of the cursors and corners).
#pragma once

#include <utility>
#include <vector>

#include "machine/hardware_types.h"
#include "screen/key_input.h"

namespace bandscope {

class KeySequence {
 public:
  // toggles: those the user has set; keys other than the arrows keep them.
  explicit KeySequence(LockToggles toggles) : toggles_(toggles) {}

  void Press(KeyPress press, int count = 1);
  void PressArrow(Arrow arrow, bool capsLock = false, bool scrollLock = false, int count = 1);
  // Moves from `from` to `to` inside [low, high] with the arrows of decrease and
  // increase, a large step with Caps Lock on; every step stays inside the limits.
  void MoveAlong(int from, int to, int low, int high, int largeStep, Arrow decrease, Arrow increase,
                 bool scrollLock = false);

  const std::vector<KeyEvent>& Events() const { return events_; }
  std::vector<KeyEvent> Take() { return std::move(events_); }

 private:
  LockToggles toggles_;
  std::vector<KeyEvent> events_;
};

inline constexpr KeyPress kEnterPress = {13, keycode::kEnter};
inline constexpr KeyPress kEscPress = {27, keycode::kEsc};
inline constexpr KeyPress kSpacePress = {32, keycode::kSpace};

}  // namespace bandscope
