// The headless program's keys: a checked key script played back (script_player.h), its
// snapshots written as files in the shots folder.
#pragma once

#include <filesystem>
#include <string>

#include "frontend/script/script_player.h"
#include "machine/keyboard.h"
#include "state/app_state.h"

namespace bandscope {

class HeadlessKeySource : public KeySource {
 public:
  // Snapshots show the machine bound to the playing thread and `state`.
  HeadlessKeySource(std::string script, std::filesystem::path shotsDir, const AppState& state);

  // The next key of the script, after the snapshots and toggles before it. When the
  // script has no key left it ends the session with status 3.
  KeyPress NextKey() override;

  // Writes the snapshots and flips the toggles that precede the next key.
  void PlayUntilKey();

 private:
  void TakeSnapshot(const ShotRequest& shot) const;

  ScriptPlayer player_;
  std::filesystem::path shotsDir_;
  const AppState& state_;
};

}  // namespace bandscope
