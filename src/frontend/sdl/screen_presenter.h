// What the window's key source needs of the window: present a frame of the screen and
// set the title. The window view is the one the program uses; the key source's tests
// use their own to see which frames it presents.
#pragma once

#include <string>

#include "frontend/render/screen_renderer.h"
#include "machine/video.h"

namespace bandscope {

class ScreenPresenter {
 public:
  virtual ~ScreenPresenter() = default;
  // Renders the displayed page and presents it.
  virtual void Show(const Video& video, BlinkPhase phase) = 0;
  virtual void SetTitle(const std::string& title) = 0;
  // The descriptor the window's events arrive on, when the key source may sleep on it
  // itself between timed wake-ups (display_connection.h); -1 when it may not.
  virtual int EventConnection() const { return -1; }
};

}  // namespace bandscope
