// The US keyboard both front-ends type on: the characters on each typing key's cap,
// plain and with Shift, what Ctrl makes of them, and the numeric keypad, whose number
// keys give a digit with Num Lock on and act as the navigation keys with it off. A
// character in a key script and the same key in the window become the same key press
// because both take it from here.
#pragma once

#include <cstdint>
#include <span>

#include "machine/hardware_types.h"

namespace bandscope {

// A typing key: its PC key code and the characters on its cap.
struct KeyCap {
  std::uint8_t keyCode;
  char plain;
  char shifted;
};

// Every typing key of the layout: the digit row, the letters, the punctuation, Space.
std::span<const KeyCap> UsKeyCaps();

// Character codes of the keys that type control characters.
inline constexpr std::uint8_t kEscCharacter = 27;
inline constexpr std::uint8_t kEnterCharacter = 13;
inline constexpr std::uint8_t kBackspaceCharacter = 8;
inline constexpr std::uint8_t kTabCharacter = 9;

// The key press of a character typed on a US keyboard: its character code and the key
// code of the key that gives it (control codes as Ctrl with the key; Backspace, Tab,
// Enter and Esc as those keys). Codes above 127 have no key of their own and report
// key code 0, as characters typed by their number do.
KeyPress KeyPressForCharacter(std::uint8_t c);

// The character Ctrl gives with a letter key: Ctrl+A (or a) is 1 .. Ctrl+Z is 26.
std::uint8_t CtrlCharacter(char letter);

// The press of the keypad key with this cap. The number keys '0'..'9' and '.' give
// their character with Num Lock on and none with it off, sharing their key codes with
// the navigation keys (8 is Up, 2 Down, 4 Left, 6 Right, 7 Home, 1 End, 9 PgUp, 3 PgDn,
// 0 Ins, . Del); '/', '*', '-' and '+' give their character either way. A cap the
// keypad lacks gives {0, 0}.
KeyPress KeypadPress(char cap, bool numLock);

}  // namespace bandscope
