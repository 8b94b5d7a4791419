// The bell of the window front-end: a short square-wave tone queued on the audio
// device, and the visual bell's flash when one is attached. Without an audio device
// the tone stays silent. The device is open only around the tones: while it is open,
// SDL's audio thread feeds it silence many times a second, even when paused.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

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
  // Whether an audio device opened when the bell was made.
  bool HasAudio() const { return hasAudio_; }
  // Called while the program waits, at time now (ms): closes the device once the last
  // tone has been quiet for a while, and returns how long until that is due while the
  // device is open.
  std::optional<std::uint64_t> CloseWhenQuiet(std::uint64_t now);
  // Every ring flashes visual too from now on (nullptr: no flash).
  void SetVisual(VisualBell* visual) { visual_ = visual; }

 private:
  bool OpenDevice();
  void CloseDevice();

  VisualBell* visual_ = nullptr;
  bool hasAudio_ = false;
  SDL_AudioDeviceID device_ = 0;
  int sampleRate_ = 0;
  std::uint64_t lastToneAt_ = 0;  // ms
};

}  // namespace bandscope
