#include "frontend/sdl/window_bell.h"

#include <cstdint>
#include <vector>

namespace bandscope {
namespace {

constexpr int kWantedSampleRate = 22050;
constexpr int kToneHz = 800;
constexpr int kToneMs = 150;
constexpr std::int16_t kToneAmplitude = 6000;

}  // namespace

WindowBell::WindowBell() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  SDL_AudioSpec wanted{};
  wanted.freq = kWantedSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 1024;
  SDL_AudioSpec got{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  sampleRate_ = got.freq;
  SDL_PauseAudioDevice(device_, 0);
}

WindowBell::~WindowBell() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void WindowBell::Ring() {
  if (visual_ != nullptr) visual_->Ring();
  if (device_ == 0) return;
  // Rings that come faster than the tone plays join into one instead of piling up.
  if (SDL_GetQueuedAudioSize(device_) > 0) return;
  const int samples = sampleRate_ * kToneMs / 1000;
  const int halfPeriod = sampleRate_ / (2 * kToneHz);
  std::vector<std::int16_t> tone(static_cast<std::size_t>(samples));
  for (int i = 0; i < samples; ++i) {
    tone[static_cast<std::size_t>(i)] = (i / halfPeriod) % 2 == 0 ? kToneAmplitude
                                                                  : static_cast<std::int16_t>(-kToneAmplitude);
  }
  SDL_QueueAudio(device_, tone.data(), static_cast<Uint32>(tone.size() * sizeof tone[0]));
}

}  // namespace bandscope
