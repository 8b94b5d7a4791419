// Plays key scripts to the keyboard, for every front-end that takes scripts (the
// headless program, the web page). A script is read a step at a time as it plays, so a
// session holds its text and nothing more a key. Toggles flip and snapshots are asked
// for when the program next waits for a key, in script order, so a snapshot shows
// everything the keys before it caused; a repeated key is pressed one press at a time.
// A pointer event becomes its keys when its turn comes, on the screen then waiting;
// they are pressed with the toggles they need, and the script's own toggles are back
// once they are played.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "frontend/script/key_script.h"
#include "pointer/pointer_translator.h"

namespace bandscope {

class ScriptPlayer {
 public:
  using ShotTaker = std::function<void(const ShotRequest&)>;

  // Scripts are checked before they are given (CheckKeyScript): one that does not parse
  // plays up to its error.
  ScriptPlayer() = default;
  explicit ScriptPlayer(std::string script) { Append(std::move(script)); }

  // Another script after what is still to play.
  void Append(std::string script);

  // Flips the toggles and takes the snapshots that precede the next key.
  void PlayUntilKey(const ShotTaker& takeShot);

  // The next key of the script, after the snapshots and toggles before it; nothing when
  // the script has no key left.
  std::optional<KeyPress> NextPress(const ShotTaker& takeShot);

  // How many key presses the last pointer event became (0 before the first).
  int LastPointerKeys() const { return lastPointerKeys_; }

 private:
  // The step being played, read from the scripts when the last one is done; nullptr
  // when nothing is left.
  const ScriptStep* Current();
  // The current step is done.
  void Advance();

  std::deque<std::string> scripts_;        // still to play, the first being read
  std::optional<KeyScriptReader> reader_;  // over scripts_.front()
  std::optional<ScriptStep> step_;         // the step being played
  int pressed_ = 0;                        // presses of that step already delivered
  PointerTranslator translator_;
  std::deque<KeyEvent> pointerKeys_;          // the keys of a pointer event still to press
  std::optional<LockToggles> scriptToggles_;  // to put back once they are pressed
  int lastPointerKeys_ = 0;
};

}  // namespace bandscope
