// Turns SDL keyboard events into the key presses of a PC keyboard: the PC key (scan)
// code comes from the key's position, so a letter's key code is that of the letter on
// a US keyboard whatever the layout; the character code comes from the typed text.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "machine/hardware_types.h"
#include "machine/keyboard.h"

namespace bandscope {

// The PC key code of the key at SDL scancode s, or 0 for keys a PC keyboard lacks.
std::uint8_t PcKeyCode(SDL_Scancode s);

// The key press of a key going down, with the character code the key gives without
// text input (Esc 27, Enter 13, keypad digits with Num Lock, Ctrl+letter 1..26, the
// US character otherwise). Nothing for modifier and lock keys, which give no press.
std::optional<KeyPress> TranslateKeyDown(const SDL_Keysym& keysym, bool numLock);

// Whether the key's character code should come from the text input event that follows
// its key-down (letters, digits, punctuation and space, with no Ctrl or left Alt held;
// right Alt is AltGr).
bool TakesTextInput(const SDL_Keysym& keysym);

// The code-page-437 character of a text input event holding one character, if it has
// one.
std::optional<std::uint8_t> TextCharacter(std::string_view utf8);

// The lock toggles an arrow key sees: holding Shift counts as Caps Lock and holding
// Ctrl as Scroll Lock, since most keyboards have no Scroll Lock key.
LockToggles TogglesForKey(const LockToggles& locks, std::uint8_t keyCode, SDL_Keymod held);

// The lock toggles the keyboard itself reports.
LockToggles TogglesFromModState(SDL_Keymod mod);

}  // namespace bandscope
