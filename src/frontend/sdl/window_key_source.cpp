#include "frontend/sdl/window_key_source.h"

#include <poll.h>

#include <array>
#include <utility>

#include "frontend/sdl/copy_values.h"
#include "frontend/sdl/key_translation.h"
#include "frontend/sdl/screenshot.h"
#include "frontend/sdl/window_view.h"
#include "machine/hardware_types.h"
#include "machine/machine.h"
#include "state/app_state.h"
#include "values/pixel_place.h"

namespace bandscope {
namespace {

bool IsTextInput(const SDL_Event& event) {
  return event.type == SDL_TEXTINPUT;
}

}  // namespace

KeyPress WindowKeySource::NextKey() {
  for (;;) {
    TakeQueuedEvents();
    switch (NextKeyWaitStep(backlog_, pointerKeys_)) {
      case KeyWaitStep::kEndSession: throw SessionEnded{0};
      case KeyWaitStep::kGiveQueuedKey: {
        const KeyEvent key = pointerKeys_.Take();
        TheMachine().keyboard.Toggles() = key.toggles;
        return key.press;
      }
      case KeyWaitStep::kHandleEvent:
        if (const auto key = Handle(backlog_.Take())) {
          if (recorder_ != nullptr) recorder_->Record({*key, TheMachine().keyboard.Toggles()});
          return *key;
        }
        break;
      case KeyWaitStep::kRedrawAndSleep:
        SyncTogglesAndTitle();
        RedrawIfDue();
        SleepUntilEventOrDue();
        break;
    }
  }
}

void WindowKeySource::TakeQueuedEvents() {
  // Everything SDL has queued moves to the backlog, so a close request (SDL sends one
  // for SIGTERM too) is seen at once however many keys are queued ahead of it. A wait
  // on the display that ran out brought nothing new to ask the display for.
  const bool ranOut = std::exchange(waitRanOut_, false);
  if (!ranOut) SDL_PumpEvents();
  quiet_ = ranOut;
  std::array<SDL_Event, 64> events;
  int taken = 0;
  while ((taken = SDL_PeepEvents(events.data(), static_cast<int>(events.size()), SDL_GETEVENT,
                                 SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0) {
    quiet_ = false;
    for (int i = 0; i < taken; ++i) {
      const SDL_Event& event = events[static_cast<std::size_t>(i)];
      backlog_.Add(event, event.type == SDL_QUIT);
    }
  }
}

void WindowKeySource::SleepUntilEventOrDue() {
  // The screen changes only when the program runs, so while it waits only a blink, the
  // end of a flash, the record's write and the bell's quiet device need a wake-up.
  const Uint64 now = SDL_GetTicks64();
  std::optional<std::uint64_t> wake;
  const auto wakeBy = [&wake](std::optional<std::uint64_t> ms) {
    if (ms && (!wake || *ms < *wake)) wake = ms;
  };
  if (blinks_) wakeBy(kCursorBlinkMs - now % kCursorBlinkMs);
  if (visualBell_ != nullptr) wakeBy(visualBell_->MsUntilDark(now));
  if (recorder_ != nullptr) wakeBy(recorder_->SaveWhenDue(now));
  if (bell_ != nullptr) wakeBy(bell_->CloseWhenQuiet(now));
  const int connection = view_.EventConnection();
  if (wake && connection >= 0) {
    WaitOnConnection(connection, static_cast<int>(*wake));
    return;
  }
  SDL_Event event;
  const int woken =
      wake ? SDL_WaitEventTimeout(&event, static_cast<int>(*wake)) : SDL_WaitEvent(&event);
  if (woken == 1) backlog_.Add(event, event.type == SDL_QUIT);
}

void WindowKeySource::WaitOnConnection(int connection, int ms) {
  // One pump takes what the frame's reply brought along and flushes the requests;
  // then only new input on the connection, a signal or the time due ends the sleep.
  // A wait with no time due stays SDL's, which other threads can wake.
  SDL_PumpEvents();
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) return;
  // poll's clock can run a little ahead of SDL's ticks, which the times due are in; a
  // millisecond more keeps it from waking just short of them and once more after.
  pollfd input{connection, POLLIN, 0};
  waitRanOut_ = poll(&input, 1, ms + 1) == 0;
}

std::optional<KeyPress> WindowKeySource::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_WINDOWEVENT: exposed_ = true; return std::nullopt;
    case SDL_KEYDOWN: return KeyDown(event.key);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
      if (const auto pointer = Mouse(event)) Point(*pointer);
      return std::nullopt;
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
  // So is Ctrl+C: the screen's numbers to the clipboard.
  if (event.keysym.sym == SDLK_c && (event.keysym.mod & KMOD_CTRL) != 0) {
    notice_ = CopyValuesNotice(CurrentKeyWait(), state_);
    return std::nullopt;
  }
  notice_.clear();
  // A queued key goes with the modifiers and toggles it was typed with, not those of
  // the moment the program reads it.
  const auto held = static_cast<SDL_Keymod>(event.keysym.mod);
  const LockToggles locks = TogglesFromModState(held);
  auto key = TranslateKeyDown(event.keysym, locks.num);
  // The text a key types arrives right after its key-down; it belongs to this key.
  if (const auto text = backlog_.TakeIf(IsTextInput)) {
    if (key && TakesTextInput(event.keysym)) {
      if (const auto c = TextCharacter(text->text.text)) key->charCode = *c;
    }
  }
  if (key) {
    TheMachine().keyboard.Toggles() = TogglesForKey(locks, key->keyCode, held);
  }
  return key;
}

std::optional<PointerEvent> WindowKeySource::Mouse(const SDL_Event& event) {
  if (event.type == SDL_MOUSEWHEEL) return MouseGestures::Wheel(event.wheel);
  // A touch screen's taps and drags arrive as these same mouse events.
  SDL_Window* window = SDL_GetWindowFromID(event.type == SDL_MOUSEMOTION ? event.motion.windowID
                                                                         : event.button.windowID);
  if (window == nullptr) return std::nullopt;
  int width = 0;
  int height = 0;
  int outputWidth = 0;
  int outputHeight = 0;
  SDL_GetWindowSize(window, &width, &height);
  if (SDL_Renderer* renderer = SDL_GetRenderer(window)) {
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
  } else {
    SDL_GetWindowSizeInPixels(window, &outputWidth, &outputHeight);
  }
  const auto at = [&](int x, int y, bool nearest) {
    return ScreenPointAt(x, y, width, height, outputWidth, outputHeight, nearest);
  };
  if (event.type == SDL_MOUSEBUTTONDOWN) {
    return gestures_.Press(event.button.button, at(event.button.x, event.button.y, false));
  }
  const bool released = event.type == SDL_MOUSEBUTTONUP;
  const auto point = released ? at(event.button.x, event.button.y, true)
                              : at(event.motion.x, event.motion.y, true);
  if (!point) return std::nullopt;
  if (released) return gestures_.Release(event.button.button, *point);
  if ((event.motion.state & SDL_BUTTON_LMASK) == 0) return std::nullopt;
  return gestures_.Move(*point);
}

void WindowKeySource::Point(const PointerEvent& event) {
  notice_.clear();
  // A held drag is not written: its release is, and plays to the same place.
  if (recorder_ != nullptr && !event.held) recorder_->RecordPointer(event);
  const LockToggles locks = TogglesFromModState(SDL_GetModState());
  const std::vector<KeyEvent> keys = translator_.Translate(event, CurrentKeyWait(), locks);
  pointerKeys_.Append(keys);
}

void WindowKeySource::SyncTogglesAndTitle() {
  const bool bellLit = visualBell_ != nullptr && visualBell_->LitAt(SDL_GetTicks64());
  // With nothing taken since a wait that ran out, the keyboard, the program and its
  // status are as the last pass left them: only the bell's flash can have moved.
  if (quiet_ && bellLit == titleBellLit_) return;
  titleBellLit_ = bellLit;
  const LockToggles locks = TogglesFromModState(SDL_GetModState());
  TheMachine().keyboard.Toggles() = locks;
  const std::string status =
      StatusWithPlace(TheMachine().statusLine.Text(), CurrentKeyWait(), state_);
  view_.SetTitle(WindowTitle(locks, status, bellLit) + notice_);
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
