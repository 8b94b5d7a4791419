// The keyboard: key presses waiting to be read, the three lock toggles, and the
// front-end that supplies key presses when none are waiting.
#pragma once

#include <deque>

#include "machine/hardware_types.h"

namespace bandscope {

// What a front-end gives the machine: the next key press, blocking until there is
// one, with the keyboard's toggles set to those it goes with. A front-end that cannot
// give one (script ended, window closed) throws SessionEnded, which unwinds the
// program to its front-end.
class KeySource {
 public:
  virtual ~KeySource() = default;
  virtual KeyPress NextKey() = 0;
};

struct SessionEnded {
  int exitStatus = 0;
};

// What the program waits for, as the key readers above the machine describe it. The
// keyboard only holds it while a key is awaited, for front-ends that turn a pointer
// into the keys of the waiting screen.
struct KeyWait;

class Keyboard {
 public:
  // Returns the next key press, a queued one, else one from the key source, with the
  // toggles as they stand once it is taken. With no source and an empty queue the
  // session ends. wait describes the wait while it lasts.
  KeyEvent WaitKey(const KeyWait* wait = nullptr);
  // The wait in progress while the key source is asked for a key, else nullptr.
  const KeyWait* WaitInProgress() const { return wait_; }

  void Push(KeyPress key) { queue_.push_back(key); }
  void SetSource(KeySource* source) { source_ = source; }

  LockToggles& Toggles() { return toggles_; }
  const LockToggles& Toggles() const { return toggles_; }

  // Key waits so far; a front-end can tell that the program is idle at a wait.
  unsigned long WaitCount() const { return waits_; }

 private:
  std::deque<KeyPress> queue_;
  KeySource* source_ = nullptr;
  const KeyWait* wait_ = nullptr;
  LockToggles toggles_;
  unsigned long waits_ = 0;
};

// The bell: counts its rings and passes them to a front-end that can sound them.
class BellSink {
 public:
  virtual ~BellSink() = default;
  virtual void Ring() = 0;
};

class Bell {
 public:
  void Ring();
  unsigned long Rings() const { return rings_; }
  void SetSink(BellSink* sink) { sink_ = sink; }

 private:
  BellSink* sink_ = nullptr;
  unsigned long rings_ = 0;
};

}  // namespace bandscope
