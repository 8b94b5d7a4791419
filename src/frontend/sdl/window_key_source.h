// The window's key source: keys already queued go to the program one after another
// with no frame between them; once none is left it keeps the window alive (redraws
// when the screen changed or a blink is due, keeps the lock toggles and the title
// with the status line and the visual bell's flash current, writes the session's
// record when due) and sleeps in the event wait between those moments. A close
// request ends the session ahead of any keys queued before it. A mouse event becomes
// the keys the pointer translator gives it on the screen then waiting; they are played
// before any event that came after it, so a key pressed meanwhile waits behind them.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>

#include "frontend/render/screen_renderer.h"
#include "frontend/sdl/key_translation.h"
#include "frontend/sdl/screen_presenter.h"
#include "frontend/sdl/visual_bell.h"
#include "frontend/sdl/window_bell.h"
#include "frontend/session/event_backlog.h"
#include "frontend/session/session_recorder.h"
#include "machine/keyboard.h"
#include "pointer/pointer_translator.h"
#include "state/app_state.h"

namespace bandscope {

class WindowKeySource : public KeySource {
 public:
  // visualBell flashes the title when it rings, recorder keeps every key given, bell's
  // audio device is closed when it has been quiet a while; any may be nullptr.
  // `state` is the running session's, which the title and Ctrl+C's table read.
  WindowKeySource(ScreenPresenter& view, const AppState& state, VisualBell* visualBell = nullptr,
                  SessionRecorder* recorder = nullptr, WindowBell* bell = nullptr)
      : view_(view), state_(state), visualBell_(visualBell), recorder_(recorder), bell_(bell) {}

  // Returns the next key press; throws SessionEnded{0} when the window is closed or
  // the program is told to stop.
  KeyPress NextKey() override;

 private:
  void TakeQueuedEvents();
  // Sleeps until an event comes, or the next blink, the end of the bell's flash, the
  // record's next write or the closing of the bell's audio device is due.
  void SleepUntilEventOrDue();
  // That sleep on the display's connection itself, for at most ms.
  void WaitOnConnection(int connection, int ms);
  std::optional<KeyPress> Handle(const SDL_Event& event);
  std::optional<KeyPress> KeyDown(const SDL_KeyboardEvent& event);
  // The pointer event a mouse event completes, if any.
  std::optional<PointerEvent> Mouse(const SDL_Event& event);
  // Queues the keys of a pointer event and records the event.
  void Point(const PointerEvent& event);
  void SyncTogglesAndTitle();
  void RedrawIfDue();

  ScreenPresenter& view_;
  const AppState& state_;
  VisualBell* visualBell_;
  SessionRecorder* recorder_;
  WindowBell* bell_;
  EventBacklog<SDL_Event> backlog_;
  MouseGestures gestures_;
  PointerTranslator translator_;
  QueuedKeys pointerKeys_;  // the keys of the last pointer event still to give
  std::optional<std::uint64_t> shownGeneration_;
  Uint64 shownBlinkStep_ = 0;
  bool exposed_ = true;
  bool blinks_ = false;
  bool waitRanOut_ = false;    // the last sleep on the connection ended by its time alone
  bool quiet_ = false;         // this pass follows such a sleep and took no event
  bool titleBellLit_ = false;  // the bell's flash as the title last showed it
  std::string notice_;         // after the window title: the last F12's screenshot or Ctrl+C's copy
};

}  // namespace bandscope
