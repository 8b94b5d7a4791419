// The bell of the window front-end: a short square-wave tone queued on the audio
// device, and the visual bell's flash when one is attached. Without an audio device
// the tone stays silent.
#pragma once

#include <SDL.h>

#include "frontend/sdl/visual_bell.h"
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
  // Every ring flashes visual too from now on (nullptr: no flash).
  void SetVisual(VisualBell* visual) { visual_ = visual; }

 private:
  VisualBell* visual_ = nullptr;
  SDL_AudioDeviceID device_ = 0;
  int sampleRate_ = 0;
};

}  // namespace bandscope
