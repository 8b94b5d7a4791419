#include "frontend/headless/headless_key_source.h"

#include <iostream>
#include <string>
#include <utility>

#include "frontend/headless/snapshot.h"
#include "machine/machine.h"
#include "state/app_state.h"

namespace bandscope {
namespace {

// The status of a script that ran out while the program waited for a key.
constexpr int kScriptRanOut = 3;

void Flip(LockToggle toggle) {
  LockToggles& toggles = TheMachine().keyboard.Toggles();
  switch (toggle) {
    case LockToggle::kCaps:
      toggles.caps = !toggles.caps;
      break;
    case LockToggle::kNum:
      toggles.num = !toggles.num;
      break;
    case LockToggle::kScroll:
      toggles.scroll = !toggles.scroll;
      break;
  }
}

// A keypad key reports what Num Lock makes of it at the moment it is delivered.
KeyPress PressOf(const ScriptAction& key) {
  if (const auto* keypad = std::get_if<KeypadKey>(&key)) {
    return KeypadKeyPress(*keypad, TheMachine().keyboard.Toggles().num);
  }
  return std::get<KeyPress>(key);
}

}  // namespace

HeadlessKeySource::HeadlessKeySource(std::vector<ScriptStep> steps,
                                     std::filesystem::path shotsDir)
    : steps_(std::move(steps)), shotsDir_(std::move(shotsDir)) {}

void HeadlessKeySource::PlayUntilKey() {
  for (; next_ < steps_.size(); ++next_) {
    const ScriptStep& step = steps_[next_];
    // The same snapshot again at the same wait writes the same files, and a lock
    // flipped twice is back where it was: only a key needs each of its repeats.
    if (const auto* shot = std::get_if<ShotRequest>(&step.action)) {
      TakeSnapshot(*shot);
    } else if (const auto* toggle = std::get_if<LockToggle>(&step.action)) {
      if (step.count % 2 != 0) Flip(*toggle);
    } else {
      return;
    }
  }
}

KeyPress HeadlessKeySource::NextKey() {
  PlayUntilKey();
  if (next_ == steps_.size()) throw SessionEnded{kScriptRanOut};
  const ScriptStep& step = steps_[next_];
  const KeyPress press = PressOf(step.action);
  if (++pressed_ >= step.count) {
    ++next_;
    pressed_ = 0;
  }
  return press;
}

// A snapshot that cannot be written is reported and the run goes on: the keys still
// drive the program, and a missing file shows which snapshot failed.
void HeadlessKeySource::TakeSnapshot(const ShotRequest& shot) const {
  std::string error;
  if (!WriteSnapshot(shotsDir_, shot.name, TheMachine(), TheAppState(), error)) {
    std::cerr << "bandscope: snapshot " << shot.name << ": " << error << '\n';
  }
}

}  // namespace bandscope
