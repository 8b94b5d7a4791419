#include "frontend/sdl/window_key_source.h"

#include "frontend/sdl/key_translation.h"
#include "frontend/sdl/screenshot.h"
#include "machine/hardware_types.h"
#include "machine/machine.h"

namespace bandscope {

bool ScreenBlinks(const Video& video) {
  if (video.IsGraphics()) return false;
  if (video.CursorVisible()) return true;
  const int page = video.DisplayedPage();
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      if (Attribute{video.Cell(page, row, column).attribute}.Blinks()) return true;
    }
  }
  return false;
}

BlinkPhase BlinkPhaseAt(Uint64 ms) {
  const Uint64 step = ms / kCursorBlinkMs;
  return BlinkPhase{(step / 2) % 2 == 0, step % 2 == 0};
}

KeyPress WindowKeySource::NextKey() {
  for (;;) {
    SyncToggles();
    RedrawIfDue();
    SDL_Event event;
    // The screen changes only when the program runs, so while it waits only a blink
    // needs a wake-up.
    if (blinks_) {
      const Uint64 untilBlink = kCursorBlinkMs - SDL_GetTicks64() % kCursorBlinkMs;
      if (SDL_WaitEventTimeout(&event, static_cast<int>(untilBlink)) == 0) continue;
    } else if (SDL_WaitEvent(&event) == 0) {
      continue;
    }
    if (const auto key = Handle(event)) return *key;
  }
}

std::optional<KeyPress> WindowKeySource::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: throw SessionEnded{0};
    case SDL_WINDOWEVENT:
      exposed_ = true;
      return std::nullopt;
    case SDL_KEYDOWN: return KeyDown(event.key);
    case SDL_TEXTINPUT: {
      // Text that no key-down announced (an input method composed it).
      const auto c = TextCharacter(event.text.text);
      if (!c) return std::nullopt;
      return KeyPress{*c, 0};
    }
    default: return std::nullopt;
  }
}

std::optional<KeyPress> WindowKeySource::KeyDown(const SDL_KeyboardEvent& event) {
  // F12 belongs to the window: a screenshot, named in the title until the next key.
  if (event.keysym.scancode == SDL_SCANCODE_F12) {
    notice_ = ScreenshotNotice(TheMachine().video);
    return std::nullopt;
  }
  notice_.clear();
  const LockToggles locks = TogglesFromModState(SDL_GetModState());
  auto key = TranslateKeyDown(event.keysym, locks.num);
  // The text a key types arrives right after its key-down; it belongs to this key.
  SDL_Event text;
  if (SDL_PeepEvents(&text, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
      text.type == SDL_TEXTINPUT) {
    SDL_PeepEvents(&text, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
    if (key && TakesTextInput(event.keysym)) {
      if (const auto c = TextCharacter(text.text.text)) key->charCode = *c;
    }
  }
  if (key) {
    TheMachine().keyboard.Toggles() = TogglesForKey(locks, key->keyCode, SDL_GetModState());
  }
  return key;
}

void WindowKeySource::SyncToggles() {
  const LockToggles locks = TogglesFromModState(SDL_GetModState());
  TheMachine().keyboard.Toggles() = locks;
  view_.SetTitle(WindowTitle(locks) + notice_);
}

void WindowKeySource::RedrawIfDue() {
  const Video& video = TheMachine().video;
  const Uint64 now = SDL_GetTicks64();
  const Uint64 blinkStep = now / kCursorBlinkMs;
  const bool changed = shownGeneration_ != video.Generation();
  if (changed) blinks_ = ScreenBlinks(video);
  if (!exposed_ && !changed && (!blinks_ || shownBlinkStep_ == blinkStep)) return;
  view_.Show(video, BlinkPhaseAt(now));
  shownGeneration_ = video.Generation();
  shownBlinkStep_ = blinkStep;
  exposed_ = false;
}

}  // namespace bandscope
