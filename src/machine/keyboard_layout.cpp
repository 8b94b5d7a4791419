/*
 * Turns typed characters and keypad caps into key presses, driven by two constant tables. The
 * typing-key table is inverted once, on the first KeyPressForCharacter call, into an array indexed
 * by character code, so later calls are a plain lookup. KeypadPress scans its own short table
 * instead, where Num Lock decides whether a number key carries its character.
 */
#include "machine/keyboard_layout.h"

#include <array>

namespace bandscope {
namespace {

constexpr KeyCap kUsKeyCaps[] = {
    {2, '1', '!'},  {3, '2', '@'},   {4, '3', '#'},  {5, '4', '$'},  {6, '5', '%'},
    {7, '6', '^'},  {8, '7', '&'},   {9, '8', '*'},  {10, '9', '('}, {11, '0', ')'},
    {12, '-', '_'}, {13, '=', '+'},  {16, 'q', 'Q'}, {17, 'w', 'W'}, {18, 'e', 'E'},
    {19, 'r', 'R'}, {20, 't', 'T'},  {21, 'y', 'Y'}, {22, 'u', 'U'}, {23, 'i', 'I'},
    {24, 'o', 'O'}, {25, 'p', 'P'},  {26, '[', '{'}, {27, ']', '}'}, {30, 'a', 'A'},
    {31, 's', 'S'}, {32, 'd', 'D'},  {33, 'f', 'F'}, {34, 'g', 'G'}, {35, 'h', 'H'},
    {36, 'j', 'J'}, {37, 'k', 'K'},  {38, 'l', 'L'}, {39, ';', ':'}, {40, '\'', '"'},
    {41, '`', '~'}, {43, '\\', '|'}, {44, 'z', 'Z'}, {45, 'x', 'X'}, {46, 'c', 'C'},
    {47, 'v', 'V'}, {48, 'b', 'B'},  {49, 'n', 'N'}, {50, 'm', 'M'}, {51, ',', '<'},
    {52, '.', '>'}, {53, '/', '?'},  {57, ' ', ' '},
};

// Ctrl keeps the low five bits of the character a key gives: Ctrl+A and Ctrl+a are 1.
constexpr unsigned kCtrlCharacterMask = 0x1F;
constexpr std::uint8_t kDelChar = 127;

// Three passes whose order matters: the caps first, then the control codes copied from the caps'
// entries, then the keys with a control character of their own, which overwrite those copies. Code
// 8 first gets 35 from H and ends as 14.
std::array<std::uint8_t, 128> BuildAsciiKeyCodes() {
  std::array<std::uint8_t, 128> codes{};
  for (const KeyCap& cap : kUsKeyCaps) {
    codes[static_cast<unsigned char>(cap.plain)] = cap.keyCode;
    codes[static_cast<unsigned char>(cap.shifted)] = cap.keyCode;
  }
  // The control codes 0..31 as Ctrl with the key of @ A .. Z [ \ ] ^ _
  for (char c = '@'; c <= '_'; ++c) codes[CtrlCharacter(c)] = codes[static_cast<unsigned char>(c)];
  codes[kBackspaceCharacter] = keycode::kBackspace;
  codes[kTabCharacter] = keycode::kTab;
  codes[kEnterCharacter] = keycode::kEnter;
  codes[kEscCharacter] = keycode::kEsc;
  codes[kDelChar] = keycode::kBackspace;  // Ctrl+Backspace
  return codes;
}

struct KeypadCap {
  char cap;
  std::uint8_t keyCode;
  bool digitWithNumLock;  // a number key: its character only with Num Lock on
};

constexpr KeypadCap kUsKeypad[] = {
    {'7', keycode::kHome, true},
    {'8', keycode::kUp, true},
    {'9', keycode::kPgUp, true},
    {'4', keycode::kLeft, true},
    {'5', keycode::kKeypad5, true},
    {'6', keycode::kRight, true},
    {'1', keycode::kEnd, true},
    {'2', keycode::kDown, true},
    {'3', keycode::kPgDn, true},
    {'0', keycode::kIns, true},
    {'.', keycode::kDel, true},
    {'/', 53, false},  // the key code of the / key
    {'*', 55, false},
    {'-', 74, false},
    {'+', 78, false},
};

}  // namespace

std::span<const KeyCap> UsKeyCaps() {
  return kUsKeyCaps;
}

// The size check keeps codes from 128 up out of the array. 'A' (65) gives {65, 30} and code 1
// gives {1, 30}, the same key.
KeyPress KeyPressForCharacter(std::uint8_t c) {
  static const std::array<std::uint8_t, 128> kAsciiKeyCodes = BuildAsciiKeyCodes();
  return KeyPress{c, c < kAsciiKeyCodes.size() ? kAsciiKeyCodes[c] : std::uint8_t{0}};
}

// Not limited to letters: '[' (0x5B) gives 27, and BuildAsciiKeyCodes relies on this for its whole
// range.
std::uint8_t CtrlCharacter(char letter) {
  return static_cast<std::uint8_t>(static_cast<unsigned char>(letter) & kCtrlCharacterMask);
}

// Num Lock changes only the character: '8' reports key code 72 either way, with character 0 when
// it is off.
KeyPress KeypadPress(char cap, bool numLock) {
  for (const KeypadCap& key : kUsKeypad) {
    if (key.cap != cap) continue;
    const bool givesCharacter = numLock || !key.digitWithNumLock;
    return KeyPress{givesCharacter ? static_cast<std::uint8_t>(cap) : std::uint8_t{0}, key.keyCode};
  }
  return KeyPress{};
}

}  // namespace bandscope
