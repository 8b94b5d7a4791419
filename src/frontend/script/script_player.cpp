#include "frontend/script/script_player.h"

#include <utility>

#include "machine/machine.h"

namespace bandscope {
namespace {

void Flip(LockToggle toggle) {
  LockToggles& toggles = TheMachine().keyboard.Toggles();
  switch (toggle) {
    case LockToggle::kCaps: toggles.caps = !toggles.caps; break;
    case LockToggle::kNum: toggles.num = !toggles.num; break;
    case LockToggle::kScroll: toggles.scroll = !toggles.scroll; break;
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

void ScriptPlayer::Append(std::string script) {
  scripts_.push_back(std::move(script));
}

// A deque keeps its elements where they are as scripts are added, so the reader's view
// of the first one stays valid.
const ScriptStep* ScriptPlayer::Current() {
  while (!step_ && !scripts_.empty()) {
    if (!reader_) reader_.emplace(scripts_.front());
    step_ = reader_->Next();
    if (!step_) {
      reader_.reset();
      scripts_.pop_front();
    }
  }
  return step_ ? &*step_ : nullptr;
}

void ScriptPlayer::Advance() {
  step_.reset();
  pressed_ = 0;
}

void ScriptPlayer::PlayUntilKey(const ShotTaker& takeShot) {
  if (!pointerKeys_.empty()) return;
  if (scriptToggles_) {
    TheMachine().keyboard.Toggles() = *scriptToggles_;
    scriptToggles_.reset();
  }
  for (const ScriptStep* step = Current(); step != nullptr; Advance(), step = Current()) {
    // The same snapshot again at the same wait writes the same files, and a lock
    // flipped twice is back where it was: only a key needs each of its repeats.
    if (const auto* shot = std::get_if<ShotRequest>(&step->action)) {
      takeShot(*shot);
    } else if (const auto* toggle = std::get_if<LockToggle>(&step->action)) {
      if (step->count % 2 != 0) Flip(*toggle);
    } else {
      return;
    }
  }
}

std::optional<KeyPress> ScriptPlayer::NextPress(const ShotTaker& takeShot) {
  PlayUntilKey(takeShot);
  while (pointerKeys_.empty()) {
    const ScriptStep* step = Current();
    const auto* pointer = step != nullptr ? std::get_if<PointerEvent>(&step->action) : nullptr;
    if (pointer == nullptr) break;
    LockToggles& toggles = TheMachine().keyboard.Toggles();
    const std::vector<KeyEvent> keys = translator_.Translate(*pointer, CurrentKeyWait(), toggles);
    pointerKeys_.assign(keys.begin(), keys.end());
    lastPointerKeys_ = static_cast<int>(keys.size());
    if (!keys.empty()) scriptToggles_ = toggles;
    Advance();
    PlayUntilKey(takeShot);
  }
  if (!pointerKeys_.empty()) {
    const KeyEvent key = pointerKeys_.front();
    pointerKeys_.pop_front();
    TheMachine().keyboard.Toggles() = key.toggles;
    return key.press;
  }
  const ScriptStep* step = Current();
  if (step == nullptr) return std::nullopt;
  const KeyPress press = PressOf(step->action);
  if (++pressed_ >= step->count) Advance();
  return press;
}

}  // namespace bandscope
