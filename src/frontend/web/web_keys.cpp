/*
 * Maps a browser key event to a character and a key code through a fixed order of cases. The
 * numeric keypad is settled first, then the position is looked up as a US character, and a
 * position with none falls back to the table of other keys. A letter the user typed replaces the
 * US character before the key code is taken from it, so the two agree. Alt, then Ctrl, then the
 * typed character decide which character goes with the code. A position no table knows, such as a
 * modifier key, gives no press.
 */
#include "frontend/web/web_keys.h"

#include <cctype>

#include "machine/cp437.h"
#include "machine/keyboard_layout.h"

namespace bandscope {
namespace {

// Characters below this, such as Tab, take their own branch in WebKeyPress, where neither the
// user's layout nor Alt or Ctrl changes them.
constexpr std::uint8_t kFirstPrintable = ' ';

struct NamedPosition {
  std::string_view code;
  std::uint8_t usCharacter;
};
// The typing keys other than letters and digits, by the US character on their cap.
constexpr NamedPosition kTypingKeys[] = {
    {"Escape", kEscCharacter},
    {"Minus", '-'},
    {"Equal", '='},
    {"Backspace", kBackspaceCharacter},
    {"Tab", kTabCharacter},
    {"BracketLeft", '['},
    {"BracketRight", ']'},
    {"Enter", kEnterCharacter},
    {"NumpadEnter", kEnterCharacter},
    {"Semicolon", ';'},
    {"Quote", '\''},
    {"Backquote", '`'},
    {"Backslash", '\\'},
    {"Comma", ','},
    {"Period", '.'},
    {"Slash", '/'},
    {"Space", ' '},
};

struct KeypadPosition {
  std::string_view code;
  char cap;
};
// NumpadEnter is left to kTypingKeys, so it acts as Enter whatever Num Lock says.
constexpr KeypadPosition kKeypad[] = {
    {"Numpad7", '7'},        {"Numpad8", '8'},        {"Numpad9", '9'},       {"Numpad4", '4'},
    {"Numpad5", '5'},        {"Numpad6", '6'},        {"Numpad1", '1'},       {"Numpad2", '2'},
    {"Numpad3", '3'},        {"Numpad0", '0'},        {"NumpadDecimal", '.'}, {"NumpadDivide", '/'},
    {"NumpadMultiply", '*'}, {"NumpadSubtract", '-'}, {"NumpadAdd", '+'},
};

struct NamedKeyCode {
  std::string_view code;
  std::uint8_t keyCode;
};
// Keys without a character of their own.
constexpr NamedKeyCode kOtherKeys[] = {
    {"ArrowUp", keycode::kUp},
    {"ArrowDown", keycode::kDown},
    {"ArrowLeft", keycode::kLeft},
    {"ArrowRight", keycode::kRight},
    {"Home", keycode::kHome},
    {"End", keycode::kEnd},
    {"PageUp", keycode::kPgUp},
    {"PageDown", keycode::kPgDn},
    {"Insert", keycode::kIns},
    {"Delete", keycode::kDel},
    {"F11", keycode::kF11},
    {"F12", keycode::kF12},
    {"IntlBackslash", keycode::kExtraBackslash},
};

std::optional<std::uint8_t> UsCharacterAt(std::string_view code) {
  // The length is tested first, so code[3] exists; "KeyH" gives 'h'.
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') {
    return static_cast<std::uint8_t>(std::tolower(static_cast<unsigned char>(code[3])));
  }
  if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9') {
    return static_cast<std::uint8_t>(code[5]);
  }
  for (const NamedPosition& key : kTypingKeys) {
    if (key.code == code) return key.usCharacter;
  }
  return std::nullopt;
}

std::optional<char> KeypadCapAt(std::string_view code) {
  for (const KeypadPosition& key : kKeypad) {
    if (key.code == code) return key.cap;
  }
  return std::nullopt;
}

// F1 .. F10 and the keys of kOtherKeys; 0 for any other.
std::uint8_t OtherKeyCode(std::string_view code) {
  if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F') {
    // "F1" gives 1 and "F10" gives 1 * 10 + 0 = 10. "F11" gives 11, fails the range test and is
    // found in kOtherKeys, which holds its separate code.
    const int number = code.size() == 2 ? code[1] - '0' : (code[1] - '0') * 10 + (code[2] - '0');
    if (number >= 1 && number <= 10) return static_cast<std::uint8_t>(keycode::kF1 + number - 1);
  }
  for (const NamedKeyCode& key : kOtherKeys) {
    if (key.code == code) return key.keyCode;
  }
  return 0;
}

// The lower-case letter a key typed, whatever its position on the user's layout.
std::optional<std::uint8_t> TypedLetter(char32_t typed) {
  if (typed >= 'a' && typed <= 'z') return static_cast<std::uint8_t>(typed);
  if (typed >= 'A' && typed <= 'Z') return static_cast<std::uint8_t>(typed - 'A' + 'a');
  return std::nullopt;
}

bool IsArrow(std::uint8_t keyCode) {
  return keyCode == keycode::kUp || keyCode == keycode::kDown || keyCode == keycode::kLeft ||
         keyCode == keycode::kRight;
}

}  // namespace

std::optional<KeyPress> WebKeyPress(const WebKey& key, const LockToggles& locks) {
  if (const auto cap = KeypadCapAt(key.code)) return KeypadPress(*cap, locks.num);
  auto us = UsCharacterAt(key.code);
  if (us && *us >= kFirstPrintable) {
    // On a French layout the position "KeyQ" types 'a', so us becomes 'a' and the key code below
    // is that of A.
    if (const auto letter = TypedLetter(key.typed)) us = letter;
  }
  if (!us) {
    const std::uint8_t code = OtherKeyCode(key.code);
    if (code == 0) return std::nullopt;
    // The key left of Z on 102-key keyboards types what the user's layout puts there.
    const bool typesCharacter = code == keycode::kExtraBackslash && !key.alt;
    // With Alt held, or when code page 437 lacks the character, the press carries the code with
    // character 0.
    const auto typed = typesCharacter ? UnicodeToCp437(key.typed) : std::nullopt;
    return KeyPress{typed.value_or(std::uint8_t{0}), code};
  }
  const std::uint8_t code = KeyPressForCharacter(*us).keyCode;
  if (*us < kFirstPrintable) {
    // Shift+Tab is the back tab, which has no character.
    const bool backTab = *us == kTabCharacter && key.shift;
    return KeyPress{backTab ? std::uint8_t{0} : *us, code};
  }
  // Tested before Ctrl, so Ctrl+Alt+Z is an Alt press and not an undo.
  if (key.alt) return KeyPress{0, code};
  const bool letter = *us >= 'a' && *us <= 'z';
  // Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y are the page's undo and redo, as in the window.
  if (key.ctrl && *us == 'z') return key.shift ? kRedoPress : kUndoPress;
  if (key.ctrl && *us == 'y') return kRedoPress;
  if (key.ctrl) return KeyPress{letter ? CtrlCharacter(static_cast<char>(*us)) : *us, code};
  // The character the user's layout typed, when code page 437 has it.
  if (key.typed != 0) {
    if (const auto typed = UnicodeToCp437(key.typed)) return KeyPress{*typed, code};
  }
  // Reached when no typed character could be used: a Cyrillic letter typed at "KeyA" is not in
  // code page 437 and falls back to 'a'. Shift and Caps Lock cancel each other, so only one of
  // them alone gives 'A'.
  if (letter && key.shift != locks.caps) {
    return KeyPress{static_cast<std::uint8_t>(std::toupper(*us)), code};
  }
  return KeyPress{*us, code};
}

LockToggles WebTogglesForKey(const LockToggles& locks, std::uint8_t keyCode, const WebKey& key) {
  LockToggles seen = locks;
  // Other keys see the toggles unchanged; for arrows a held key can only add a toggle, since one
  // already on stays on.
  if (IsArrow(keyCode)) {
    seen.caps = seen.caps || key.shift;
    seen.scroll = seen.scroll || key.ctrl;
  }
  return seen;
}

}  // namespace bandscope
