/*
 * A first-in, first-out queue with a close flag that stays set: taking the quit event out does not
 * clear it, so NextKeyWaitStep answers kEndSession on every call after a close request was added.
 */
#include "frontend/sdl/window_event_backlog.h"

namespace bandscope {

void EventBacklog::Add(const SDL_Event& event) {
  if (event.type == SDL_QUIT) closeRequested_ = true;
  events_.push_back(event);
}

SDL_Event EventBacklog::Take() {
  const SDL_Event event = events_.front();
  events_.pop_front();
  return event;
}

std::optional<SDL_Event> EventBacklog::TakeIf(Uint32 type) {
  if (events_.empty() || events_.front().type != type) return std::nullopt;
  return Take();
}

KeyWaitStep NextKeyWaitStep(const EventBacklog& backlog) {
  if (backlog.CloseRequested()) return KeyWaitStep::kEndSession;
  if (!backlog.Empty()) return KeyWaitStep::kHandleEvent;
  return KeyWaitStep::kRedrawAndSleep;
}

}  // namespace bandscope
