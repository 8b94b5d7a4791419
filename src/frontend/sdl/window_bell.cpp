#include "frontend/sdl/window_bell.h"

#include <cstdint>
#include <vector>

namespace bandscope {
namespace {

constexpr int kWantedSampleRate = 22050;
constexpr int kToneHz = 800;
constexpr int kToneMs = 150;
constexpr std::int16_t kToneAmplitude = 6000;
// The device stays open this long after a tone, so that a run of refused keys does not
// open it again for every beep.
constexpr std::uint64_t kKeepOpenMs = 2000;

}  // namespace

WindowBell::WindowBell() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  hasAudio_ = OpenDevice();
  if (!hasAudio_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  CloseDevice();
}

WindowBell::~WindowBell() {
  if (!hasAudio_) return;
  CloseDevice();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool WindowBell::OpenDevice() {
  SDL_AudioSpec wanted{};
  wanted.freq = kWantedSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 1024;
  SDL_AudioSpec got{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) return false;
  // SDL may grant another frequency than the one wanted, so the tone must be computed from this
  // rate.
  sampleRate_ = got.freq;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void WindowBell::CloseDevice() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
}

std::optional<std::uint64_t> WindowBell::CloseWhenQuiet(std::uint64_t now) {
  if (device_ == 0) return std::nullopt;
  // A tone queued at 1000 lets the device close from 1000 + 150 + 2000 = 3150.
  const std::uint64_t due = lastToneAt_ + kToneMs + kKeepOpenMs;
  if (now < due) return due - now;
  if (SDL_GetQueuedAudioSize(device_) > 0) return kToneMs;
  CloseDevice();
  return std::nullopt;
}

void WindowBell::Ring() {
  if (visual_ != nullptr) visual_->Ring();
  if (!hasAudio_ || (device_ == 0 && !OpenDevice())) return;
  // Rings that come faster than the tone plays join into one instead of piling up.
  if (SDL_GetQueuedAudioSize(device_) > 0) return;
  const int samples = sampleRate_ * kToneMs / 1000;
  const int halfPeriod = sampleRate_ / (2 * kToneHz);
  std::vector<std::int16_t> tone(static_cast<std::size_t>(samples));
  for (int i = 0; i < samples; ++i) {
    tone[static_cast<std::size_t>(i)] =
        (i / halfPeriod) % 2 == 0 ? kToneAmplitude : static_cast<std::int16_t>(-kToneAmplitude);
  }
  SDL_QueueAudio(device_, tone.data(), static_cast<Uint32>(tone.size() * sizeof tone[0]));
  lastToneAt_ = SDL_GetTicks64();
}

}  // namespace bandscope
