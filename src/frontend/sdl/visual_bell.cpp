/*
 * Turns a pending ring into a flash with an end time: a flash started at 1000 is dark from 1250.
 */
#include "frontend/sdl/visual_bell.h"

namespace bandscope {

bool VisualBell::LitAt(std::uint64_t now) {
  if (due_) {
    darkAt_ = now + kFlashMs;
    due_ = false;
  }
  return MsUntilDark(now).has_value();
}

std::optional<std::uint64_t> VisualBell::MsUntilDark(std::uint64_t now) const {
  if (!darkAt_ || now >= *darkAt_) return std::nullopt;
  return *darkAt_ - now;
}

}  // namespace bandscope
