#include "frontend/script/script_player.h"

#include <iterator>
#include <utility>

#include "machine/machine.h"

namespace bandscope {
namespace {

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

void ScriptPlayer::Append(std::vector<ScriptStep> steps) {
  steps_.erase(steps_.begin(), steps_.begin() + static_cast<std::ptrdiff_t>(next_));
  next_ = 0;
  steps_.insert(steps_.end(), std::make_move_iterator(steps.begin()),
                std::make_move_iterator(steps.end()));
}

void ScriptPlayer::PlayUntilKey(const ShotTaker& takeShot) {
  if (!pointerKeys_.empty()) return;
  if (scriptToggles_) {
    TheMachine().keyboard.Toggles() = *scriptToggles_;
    scriptToggles_.reset();
  }
  for (; next_ < steps_.size(); ++next_) {
    const ScriptStep& step = steps_[next_];
    // The same snapshot again at the same wait writes the same files, and a lock
    // flipped twice is back where it was: only a key needs each of its repeats.
    if (const auto* shot = std::get_if<ShotRequest>(&step.action)) {
      takeShot(*shot);
    } else if (const auto* toggle = std::get_if<LockToggle>(&step.action)) {
      if (step.count % 2 != 0) Flip(*toggle);
    } else {
      return;
    }
  }
}

std::optional<KeyPress> ScriptPlayer::NextPress(const ShotTaker& takeShot) {
  PlayUntilKey(takeShot);
  while (pointerKeys_.empty() && next_ < steps_.size()) {
    const auto* pointer = std::get_if<PointerEvent>(&steps_[next_].action);
    if (pointer == nullptr) break;
    LockToggles& toggles = TheMachine().keyboard.Toggles();
    const std::vector<KeyEvent> keys = translator_.Translate(*pointer, CurrentKeyWait(), toggles);
    pointerKeys_.assign(keys.begin(), keys.end());
    lastPointerKeys_ = static_cast<int>(keys.size());
    if (!keys.empty()) scriptToggles_ = toggles;
    ++next_;
    PlayUntilKey(takeShot);
  }
  if (!pointerKeys_.empty()) {
    const KeyEvent key = pointerKeys_.front();
    pointerKeys_.pop_front();
    TheMachine().keyboard.Toggles() = key.toggles;
    return key.press;
  }
  if (next_ == steps_.size()) return std::nullopt;
  const ScriptStep& step = steps_[next_];
  const KeyPress press = PressOf(step.action);
  if (++pressed_ >= step.count) {
    ++next_;
    pressed_ = 0;
  }
  return press;
}

}  // namespace bandscope
