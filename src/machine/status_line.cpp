/*
 * Keeps two texts apart and joins them on each read, so a new event replaces only its half.
 */
#include "machine/status_line.h"

namespace bandscope {

void StatusLine::SetImage(std::string_view text) {
  image_ = text;
  event_.clear();
}

void StatusLine::SetEvent(std::string_view text) {
  event_ = text;
}

std::string StatusLine::Text() const {
  if (image_.empty() || event_.empty()) return image_ + event_;
  return image_ + " - " + event_;
}

}  // namespace bandscope
