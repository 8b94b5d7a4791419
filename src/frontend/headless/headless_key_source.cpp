#include "frontend/headless/headless_key_source.h"

#include <iostream>
#include <string>
#include <utility>

#include "frontend/headless/snapshot.h"
#include "machine/machine.h"
#include "shell/app_state.h"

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

}  // namespace

HeadlessKeySource::HeadlessKeySource(std::vector<ScriptStep> steps,
                                     std::filesystem::path shotsDir)
    : steps_(std::move(steps)), shotsDir_(std::move(shotsDir)) {}

void HeadlessKeySource::PlayUntilKey() {
  for (; next_ < steps_.size(); ++next_) {
    const ScriptStep& step = steps_[next_];
    if (const auto* shot = std::get_if<ShotRequest>(&step)) {
      TakeSnapshot(*shot);
    } else if (const auto* toggle = std::get_if<LockToggle>(&step)) {
      Flip(*toggle);
    } else {
      return;
    }
  }
}

KeyPress HeadlessKeySource::NextKey() {
  PlayUntilKey();
  if (next_ == steps_.size()) throw SessionEnded{kScriptRanOut};
  const ScriptStep& step = steps_[next_++];
  if (const auto* keypad = std::get_if<KeypadKey>(&step)) {
    return KeypadKeyPress(*keypad, TheMachine().keyboard.Toggles().num);
  }
  return std::get<KeyPress>(step);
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
