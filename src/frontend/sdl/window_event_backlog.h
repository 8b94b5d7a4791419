// The window's events taken from SDL's queue and not yet handled, and what the key
// wait does next with them: a close request goes ahead of every key queued before
// it, queued events are worked off without a redraw between them, and only an empty
// backlog redraws the window and sleeps.
#pragma once

#include <SDL.h>

#include <deque>
#include <optional>

namespace bandscope {

class EventBacklog {
 public:
  // Appends an event; a close request (SDL_QUIT: the window closed, or the program
  // told to stop) is noted at once, wherever it stands in the backlog.
  void Add(const SDL_Event& event);
  bool CloseRequested() const { return closeRequested_; }
  bool Empty() const { return events_.empty(); }

  // The oldest event; the backlog must not be empty.
  SDL_Event Take();
  // The oldest event when it is of this type (the text a key-down typed), else nothing.
  std::optional<SDL_Event> TakeIf(Uint32 type);

 private:
  std::deque<SDL_Event> events_;
  bool closeRequested_ = false;
};

enum class KeyWaitStep { kEndSession, kHandleEvent, kRedrawAndSleep };

KeyWaitStep NextKeyWaitStep(const EventBacklog& backlog);

}  // namespace bandscope
