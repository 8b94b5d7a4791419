// Plays a parsed key script back to the keyboard. Snapshots and toggles take effect
// when the program next waits for a key, in script order, so a snapshot shows
// everything the keys before it caused. A repeated key is pressed one press at a time,
// never laid out in memory.
#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

#include "frontend/headless/key_script.h"
#include "machine/keyboard.h"

namespace bandscope {

class HeadlessKeySource : public KeySource {
 public:
  HeadlessKeySource(std::vector<ScriptStep> steps, std::filesystem::path shotsDir);

  // The next key of the script, after the snapshots and toggles before it. When the
  // script has no key left it ends the session with status 3.
  KeyPress NextKey() override;

  // Writes the snapshots and flips the toggles that precede the next key.
  void PlayUntilKey();

 private:
  void TakeSnapshot(const ShotRequest& shot) const;

  std::vector<ScriptStep> steps_;
  std::filesystem::path shotsDir_;
  std::size_t next_ = 0;  // the step being played
  int pressed_ = 0;       // presses of that step already delivered
};

}  // namespace bandscope
