// Small typed values of the emulated hardware: a text attribute, a 6-bit colour,
// a key press with the lock toggles it is read with, and a printer status byte.
#pragma once

#include <cstdint>

namespace bandscope {

// Text attribute byte: bits 0-3 foreground slot, 4-6 background slot, 7 blink.
struct Attribute {
  std::uint8_t value = 0;

  constexpr int Foreground() const { return value & 0x0F; }
  constexpr int Background() const { return (value >> 4) & 0x07; }
  constexpr bool Blinks() const { return (value & 0x80) != 0; }
};

// A 6-bit colour of the 64-colour palette: bits 0-2 blue, green, red at two-thirds
// intensity, bits 3-5 blue, green, red at one-third intensity.
struct Colour6 {
  std::uint8_t value = 0;

  // Channel intensity 0..255 of channel c (0 red, 1 green, 2 blue).
  constexpr std::uint8_t Channel(int c) const {
    const int high = (value >> (2 - c)) & 1;
    const int low = (value >> (5 - c)) & 1;
    return static_cast<std::uint8_t>(high * 0xAA + low * 0x55);
  }
};

// One key press as the keyboard delivers it: the character code (0 for keys that have
// none, such as the arrows) and the PC key (scan) code.
struct KeyPress {
  std::uint8_t charCode = 0;
  std::uint8_t keyCode = 0;

  friend constexpr bool operator==(KeyPress, KeyPress) = default;
};

// The keyboard's three lock toggles.
struct LockToggles {
  bool caps = false;
  bool num = false;
  bool scroll = false;
};

// A key press as the program reads it: the press and the lock toggles in force for it,
// which the key readers turn into the codes of the arrows with Caps Lock or Scroll Lock.
struct KeyEvent {
  KeyPress press;
  LockToggles toggles;
};

// PC key codes the program and its front-ends name.
namespace keycode {
inline constexpr std::uint8_t kEsc = 1;
inline constexpr std::uint8_t kBackspace = 14;
inline constexpr std::uint8_t kTab = 15;
inline constexpr std::uint8_t kEnter = 28;
inline constexpr std::uint8_t kCtrl = 29;
inline constexpr std::uint8_t kLeftShift = 42;
inline constexpr std::uint8_t kRightShift = 54;
inline constexpr std::uint8_t kAlt = 56;
inline constexpr std::uint8_t kSpace = 57;
inline constexpr std::uint8_t kCapsLock = 58;
inline constexpr std::uint8_t kNumLock = 69;
inline constexpr std::uint8_t kScrollLock = 70;
inline constexpr std::uint8_t kH = 35;
inline constexpr std::uint8_t kS = 31;
inline constexpr std::uint8_t kF1 = 59;  // F1..F10 are 59..68
inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPgUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kKeypad5 = 76;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPgDn = 81;
inline constexpr std::uint8_t kIns = 82;
inline constexpr std::uint8_t kDel = 83;
inline constexpr std::uint8_t kExtraBackslash = 86;  // the key left of Z on 102-key keyboards
inline constexpr std::uint8_t kF11 = 133;            // F11 and F12 as the enhanced keyboard
inline constexpr std::uint8_t kF12 = 134;            // reports them
// No key reports these: a front-end's undo and redo reach the program as presses of
// them without a character, seen only by the main menu's wait (screen/key_input.h).
inline constexpr std::uint8_t kUndo = 0xF0;
inline constexpr std::uint8_t kRedo = 0xF1;
}  // namespace keycode

inline constexpr KeyPress kUndoPress{0, keycode::kUndo};
inline constexpr KeyPress kRedoPress{0, keycode::kRedo};

// Printer status byte: bit 0 time-out, 3 I/O error, 4 selected, 5 out of paper,
// 6 acknowledge, 7 not busy.
struct PrinterStatus {
  std::uint8_t value = 0;

  static constexpr std::uint8_t kReady = 0x90;     // not busy, selected
  static constexpr std::uint8_t kPaperOut = 0x30;  // selected, out of paper
  static constexpr std::uint8_t kIoError = 0x08;   // the sink cannot take bytes

  constexpr bool NotBusy() const { return (value & 0x80) != 0; }
};

}  // namespace bandscope
