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
};

}  // namespace bandscope
