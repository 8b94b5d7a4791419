// Turns the browser's key events into the key presses of a PC keyboard. The key code
// comes from the key's position (KeyboardEvent.code) through the one US layout, except
// that a key typing a letter reports that letter's code wherever the layout puts it, as
// in the window; the character is the one the user's layout typed (KeyboardEvent.key),
// as the window takes it from its text input.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "machine/hardware_types.h"

namespace bandscope {

struct WebKey {
  std::string_view code;  // KeyboardEvent.code, e.g. "KeyH", "ArrowUp", "Numpad8"
  char32_t typed = 0;     // the one character KeyboardEvent.key names, 0 for none
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// The press of a key going down (Ctrl+Z undo, Ctrl+Y and Ctrl+Shift+Z redo); nothing
// for modifier and lock keys and keys a PC keyboard lacks.
std::optional<KeyPress> WebKeyPress(const WebKey& key, const LockToggles& locks);

// The lock toggles an arrow key sees: holding Shift counts as Caps Lock and holding
// Ctrl as Scroll Lock, as in the window, since most keyboards have no Scroll Lock key.
LockToggles WebTogglesForKey(const LockToggles& locks, std::uint8_t keyCode, const WebKey& key);

}  // namespace bandscope
