#include "machine/keyboard.h"

namespace bandscope {

KeyPress Keyboard::WaitKey() {
  ++waits_;
  if (!queue_.empty()) {
    const KeyPress key = queue_.front();
    queue_.pop_front();
    return key;
  }
  if (source_ == nullptr) throw SessionEnded{3};
  return source_->NextKey();
}

void Bell::Ring() {
  ++rings_;
  if (sink_ != nullptr) sink_->Ring();
}

}  // namespace bandscope
