// Key scripts played back as the presses they give, each with the lock toggles it is
// read with: what the tests of the key-script writer compare a session's keys with.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/script/key_script.h"
#include "frontend/script/script_player.h"
#include "machine/keyboard_layout.h"
#include "machine/machine.h"

namespace bandscope::testing {

struct Played {
  KeyPress press;
  LockToggles toggles;
};

// The presses a script gives when played with the toggles off, as a run starts, each
// with the toggles it is read with.
inline std::vector<Played> Play(const std::string& script) {
  const ParsedKeyScript parsed = ParseKeyScript(script);
  EXPECT_FALSE(parsed.error) << parsed.error->Describe() << " in\n" << script;
  TheMachine().keyboard.Toggles() = {};
  ScriptPlayer player(script);
  std::vector<Played> played;
  while (const auto press = player.NextPress([](const ShotRequest&) {})) {
    played.push_back({*press, TheMachine().keyboard.Toggles()});
  }
  return played;
}

inline bool SameToggles(const LockToggles& a, const LockToggles& b) {
  return a.caps == b.caps && a.num == b.num && a.scroll == b.scroll;
}

// The arrow a key code stands for, 0 for none: with the character, all a key reader
// looks at.
inline int ArrowOf(std::uint8_t keyCode) {
  for (const std::uint8_t arrow : {keycode::kUp, keycode::kDown, keycode::kLeft, keycode::kRight}) {
    if (keyCode == arrow) return arrow;
  }
  return 0;
}

}  // namespace bandscope::testing
