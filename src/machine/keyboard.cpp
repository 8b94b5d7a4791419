#include "machine/keyboard.h"

namespace bandscope {

KeyEvent Keyboard::WaitKey(const KeyWait* wait) {
  ++waits_;
  if (!queue_.empty()) {
    const KeyPress key = queue_.front();
    queue_.pop_front();
    return {key, toggles_};
  }
  if (source_ == nullptr) throw SessionEnded{3};
  // The wait is described for as long as it lasts, also when the session ends in it.
  struct Described {
    const KeyWait*& slot;
    const KeyWait* saved;
    ~Described() { slot = saved; }
  } described{wait_, wait_};
  wait_ = wait;
  // Read after NextKey, which sets the toggles the key was typed with.
  const KeyPress key = source_->NextKey();
  return {key, toggles_};
}

void Bell::Ring() {
  ++rings_;
  if (sink_ != nullptr) sink_->Ring();
}

}  // namespace bandscope
