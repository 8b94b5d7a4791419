// The bell of the window front-end: a short square-wave tone queued on the audio
// device. Without an audio device the bell stays silent.
#pragma once

#include <SDL.h>

#include "machine/keyboard.h"

namespace bandscope {

class WindowBell : public BellSink {
 public:
  WindowBell();
  ~WindowBell() override;
  WindowBell(const WindowBell&) = delete;
  WindowBell& operator=(const WindowBell&) = delete;

  void Ring() override;
  bool HasAudio() const { return device_ != 0; }

 private:
  SDL_AudioDeviceID device_ = 0;
  int sampleRate_ = 0;
};

}  // namespace bandscope
