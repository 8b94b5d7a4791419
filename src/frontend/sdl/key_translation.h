// Turns SDL keyboard events into the key presses of a PC keyboard: the PC key (scan)
// code comes from the key's position, so a letter's key code is that of the letter on
// a US keyboard whatever the layout; the character code comes from the typed text.
// The mouse's buttons, motion and wheel become pointer events at screen coordinates,
// which the pointer translator turns into keys.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "machine/hardware_types.h"
#include "machine/keyboard.h"
#include "pointer/pointer_event.h"

namespace bandscope {

// The PC key code of the key at SDL scancode s, or 0 for keys a PC keyboard lacks.
std::uint8_t PcKeyCode(SDL_Scancode s);

// The key press of a key going down, with the character code the key gives without
// text input (Esc 27, Enter 13, keypad digits with Num Lock, Ctrl+letter 1..26, the
// US character otherwise), and the undo and redo presses for Ctrl+Z, Ctrl+Y and
// Ctrl+Shift+Z. Nothing for modifier and lock keys, which give no press.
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

struct ScreenPoint {
  int x = 0;
  int y = 0;

  friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// The screen point (640 x 350) shown at window point (x, y) of a window of windowWidth x
// windowHeight in the units of its mouse events, whose output of outputWidth x
// outputHeight pixels holds the picture where PictureRect puts it. Nothing on the black
// bars, unless nearest asks for the nearest point of the picture.
std::optional<ScreenPoint> ScreenPointAt(int x, int y, int windowWidth, int windowHeight,
                                         int outputWidth, int outputHeight, bool nearest);

// The pointer events of the mouse: a press and release of the left button at one point
// is a click, with the pointer moved in between a drag (held while the button is down),
// the right button a right click, the wheel its steps.
class MouseGestures {
 public:
  // A press at a point of the picture (nothing: off the picture).
  std::optional<PointerEvent> Press(std::uint8_t button, std::optional<ScreenPoint> at);
  // The pointer at a point, clamped onto the picture.
  std::optional<PointerEvent> Move(ScreenPoint at);
  std::optional<PointerEvent> Release(std::uint8_t button, ScreenPoint at);
  // Wheel steps: SDL's y grows away from the user, and the screen scrolls up that way.
  static std::optional<PointerEvent> Wheel(const SDL_MouseWheelEvent& wheel);

 private:
  std::optional<ScreenPoint> pressed_;
  std::optional<ScreenPoint> dragged_;  // where the held drag was last reported
};

}  // namespace bandscope
