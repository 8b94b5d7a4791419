// The "work off queued keys, then draw" loop of a front-end's key wait: the events it
// took from its platform's queue and has not handled yet, the keys a pointer event
// became still to give, and what the wait does next with them. A close request goes
// ahead of every key queued before it, queued keys and events are worked off without a
// frame between them, and only when none is left does the front-end draw and sleep.
// Event is the platform's own event type (SDL's, say); the loop never looks inside one.
#pragma once

#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "machine/hardware_types.h"

namespace bandscope {

template <typename Event>
class EventBacklog {
 public:
  // Appends an event; a close request (the window closed, the program told to stop) is
  // noted at once, wherever it stands in the backlog.
  void Add(const Event& event, bool closeRequest) {
    if (closeRequest) closeRequested_ = true;
    events_.push_back(event);
  }
  bool CloseRequested() const { return closeRequested_; }
  bool Empty() const { return events_.empty(); }

  // The oldest event; the backlog must not be empty.
  Event Take() {
    Event event = std::move(events_.front());
    events_.pop_front();
    return event;
  }
  // The oldest event when it matches (the text a key-down typed), else nothing.
  template <typename Matches>
  std::optional<Event> TakeIf(Matches matches) {
    if (events_.empty() || !matches(events_.front())) return std::nullopt;
    return Take();
  }

 private:
  std::deque<Event> events_;
  bool closeRequested_ = false;
};

// The keys a pointer event became, given one by one before any event after it.
class QueuedKeys {
 public:
  void Append(const std::vector<KeyEvent>& keys) {
    keys_.insert(keys_.end(), keys.begin(), keys.end());
  }
  bool Empty() const { return keys_.empty(); }
  // The oldest key; there must be one.
  KeyEvent Take() {
    const KeyEvent key = keys_.front();
    keys_.pop_front();
    return key;
  }

 private:
  std::deque<KeyEvent> keys_;
};

enum class KeyWaitStep { kEndSession, kGiveQueuedKey, kHandleEvent, kRedrawAndSleep };

template <typename Event>
KeyWaitStep NextKeyWaitStep(const EventBacklog<Event>& backlog, const QueuedKeys& keys) {
  if (backlog.CloseRequested()) return KeyWaitStep::kEndSession;
  if (!keys.Empty()) return KeyWaitStep::kGiveQueuedKey;
  if (!backlog.Empty()) return KeyWaitStep::kHandleEvent;
  return KeyWaitStep::kRedrawAndSleep;
}

}  // namespace bandscope
