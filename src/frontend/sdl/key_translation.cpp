#include "frontend/sdl/key_translation.h"

#include <iconv.h>

#include <array>

#include "machine/cp437.h"

namespace bandscope {
namespace {

// PC key codes of the letters a..z, as on a US keyboard.
constexpr std::array<std::uint8_t, 26> kLetterKeyCodes = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// PC key codes of the digit row 1..9, 0.
constexpr std::uint8_t kDigitRowFirstCode = 2;
// F11 and F12 as the enhanced keyboard reports them.
constexpr std::uint8_t kF11 = 133;
constexpr std::uint8_t kF12 = 134;

constexpr char kCharEsc = 27;
constexpr char kCharEnter = 13;
constexpr char kCharBackspace = 8;
constexpr char kCharTab = 9;
constexpr int kCtrlLetterMask = 0x1F;

// The keypad keys 7 8 9 / 4 5 6 / 1 2 3 / 0 . share their codes with the navigation
// keys; Num Lock decides whether they also give a digit.
struct KeypadKey {
  SDL_Scancode scancode;
  std::uint8_t keyCode;
  char digit;
};
constexpr std::array<KeypadKey, 11> kKeypad = {{
    {SDL_SCANCODE_KP_7, keycode::kHome, '7'},
    {SDL_SCANCODE_KP_8, keycode::kUp, '8'},
    {SDL_SCANCODE_KP_9, keycode::kPgUp, '9'},
    {SDL_SCANCODE_KP_4, keycode::kLeft, '4'},
    {SDL_SCANCODE_KP_5, keycode::kKeypad5, '5'},
    {SDL_SCANCODE_KP_6, keycode::kRight, '6'},
    {SDL_SCANCODE_KP_1, keycode::kEnd, '1'},
    {SDL_SCANCODE_KP_2, keycode::kDown, '2'},
    {SDL_SCANCODE_KP_3, keycode::kPgDn, '3'},
    {SDL_SCANCODE_KP_0, keycode::kIns, '0'},
    {SDL_SCANCODE_KP_PERIOD, keycode::kDel, '.'},
}};

const KeypadKey* FindKeypadKey(SDL_Scancode s) {
  for (const KeypadKey& k : kKeypad) {
    if (k.scancode == s) return &k;
  }
  return nullptr;
}

bool IsLetterSym(SDL_Keycode sym) { return sym >= 'a' && sym <= 'z'; }

bool IsArrow(std::uint8_t keyCode) {
  return keyCode == keycode::kUp || keyCode == keycode::kDown || keyCode == keycode::kLeft ||
         keyCode == keycode::kRight;
}

KeyPress Press(char c, std::uint8_t keyCode) {
  return KeyPress{static_cast<std::uint8_t>(c), keyCode};
}

}  // namespace

std::uint8_t PcKeyCode(SDL_Scancode s) {
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return kLetterKeyCodes[s - SDL_SCANCODE_A];
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_0) {
    return static_cast<std::uint8_t>(kDigitRowFirstCode + (s - SDL_SCANCODE_1));
  }
  if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F10) {
    return static_cast<std::uint8_t>(keycode::kF1 + (s - SDL_SCANCODE_F1));
  }
  if (const KeypadKey* k = FindKeypadKey(s)) return k->keyCode;
  switch (s) {
    case SDL_SCANCODE_ESCAPE: return keycode::kEsc;
    case SDL_SCANCODE_MINUS: return 12;
    case SDL_SCANCODE_EQUALS: return 13;
    case SDL_SCANCODE_BACKSPACE: return keycode::kBackspace;
    case SDL_SCANCODE_TAB: return keycode::kTab;
    case SDL_SCANCODE_LEFTBRACKET: return 26;
    case SDL_SCANCODE_RIGHTBRACKET: return 27;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return keycode::kEnter;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return 29;
    case SDL_SCANCODE_SEMICOLON: return 39;
    case SDL_SCANCODE_APOSTROPHE: return 40;
    case SDL_SCANCODE_GRAVE: return 41;
    case SDL_SCANCODE_LSHIFT: return 42;
    case SDL_SCANCODE_BACKSLASH:
    case SDL_SCANCODE_NONUSHASH: return 43;
    case SDL_SCANCODE_COMMA: return 51;
    case SDL_SCANCODE_PERIOD: return 52;
    case SDL_SCANCODE_SLASH:
    case SDL_SCANCODE_KP_DIVIDE: return 53;
    case SDL_SCANCODE_RSHIFT: return 54;
    case SDL_SCANCODE_KP_MULTIPLY: return 55;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT: return 56;
    case SDL_SCANCODE_SPACE: return keycode::kSpace;
    case SDL_SCANCODE_CAPSLOCK: return 58;
    case SDL_SCANCODE_NUMLOCKCLEAR: return 69;
    case SDL_SCANCODE_SCROLLLOCK: return 70;
    case SDL_SCANCODE_KP_MINUS: return 74;
    case SDL_SCANCODE_KP_PLUS: return 78;
    case SDL_SCANCODE_NONUSBACKSLASH: return 86;
    case SDL_SCANCODE_F11: return kF11;
    case SDL_SCANCODE_F12: return kF12;
    case SDL_SCANCODE_HOME: return keycode::kHome;
    case SDL_SCANCODE_UP: return keycode::kUp;
    case SDL_SCANCODE_PAGEUP: return keycode::kPgUp;
    case SDL_SCANCODE_LEFT: return keycode::kLeft;
    case SDL_SCANCODE_RIGHT: return keycode::kRight;
    case SDL_SCANCODE_END: return keycode::kEnd;
    case SDL_SCANCODE_DOWN: return keycode::kDown;
    case SDL_SCANCODE_PAGEDOWN: return keycode::kPgDn;
    case SDL_SCANCODE_INSERT: return keycode::kIns;
    case SDL_SCANCODE_DELETE: return keycode::kDel;
    default: return 0;
  }
}

std::optional<KeyPress> TranslateKeyDown(const SDL_Keysym& keysym, bool numLock) {
  const SDL_Scancode s = keysym.scancode;
  switch (s) {
    case SDL_SCANCODE_LCTRL: case SDL_SCANCODE_RCTRL: case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: case SDL_SCANCODE_LALT: case SDL_SCANCODE_RALT:
    case SDL_SCANCODE_LGUI: case SDL_SCANCODE_RGUI: case SDL_SCANCODE_CAPSLOCK:
    case SDL_SCANCODE_NUMLOCKCLEAR: case SDL_SCANCODE_SCROLLLOCK: case SDL_SCANCODE_MODE:
      return std::nullopt;
    default: break;
  }
  const bool ctrl = (keysym.mod & KMOD_CTRL) != 0;
  // Right Alt is AltGr on most layouts, where it types characters.
  const bool alt = (keysym.mod & KMOD_LALT) != 0;
  const bool shift = (keysym.mod & KMOD_SHIFT) != 0;

  // The key marked with a letter gives that letter's US key code on any layout.
  if (IsLetterSym(keysym.sym)) {
    const std::uint8_t code = kLetterKeyCodes[keysym.sym - 'a'];
    if (alt) return Press(0, code);
    if (ctrl) return Press(static_cast<char>(keysym.sym & kCtrlLetterMask), code);
    const bool upper = shift != ((keysym.mod & KMOD_CAPS) != 0);
    return Press(static_cast<char>(upper ? keysym.sym - 'a' + 'A' : keysym.sym), code);
  }
  if (const KeypadKey* k = FindKeypadKey(s)) {
    return Press(numLock ? k->digit : '\0', k->keyCode);
  }
  const std::uint8_t code = PcKeyCode(s);
  switch (s) {
    case SDL_SCANCODE_ESCAPE: return Press(kCharEsc, code);
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Press(kCharEnter, code);
    case SDL_SCANCODE_BACKSPACE: return Press(kCharBackspace, code);
    case SDL_SCANCODE_TAB: return Press(shift ? '\0' : kCharTab, code);
    case SDL_SCANCODE_KP_DIVIDE: return Press('/', code);
    case SDL_SCANCODE_KP_MULTIPLY: return Press('*', code);
    case SDL_SCANCODE_KP_MINUS: return Press('-', code);
    case SDL_SCANCODE_KP_PLUS: return Press('+', code);
    default: break;
  }
  if (code == 0) return std::nullopt;
  const bool printable = keysym.sym >= ' ' && keysym.sym < 0x7F;
  return Press(printable && !alt ? static_cast<char>(keysym.sym) : '\0', code);
}

bool TakesTextInput(const SDL_Keysym& keysym) {
  if ((keysym.mod & (KMOD_CTRL | KMOD_LALT)) != 0) return false;
  if (FindKeypadKey(keysym.scancode) != nullptr) return false;
  switch (keysym.scancode) {
    case SDL_SCANCODE_ESCAPE: case SDL_SCANCODE_RETURN: case SDL_SCANCODE_KP_ENTER:
    case SDL_SCANCODE_BACKSPACE: case SDL_SCANCODE_TAB: case SDL_SCANCODE_KP_DIVIDE:
    case SDL_SCANCODE_KP_MULTIPLY: case SDL_SCANCODE_KP_MINUS: case SDL_SCANCODE_KP_PLUS:
    case SDL_SCANCODE_DELETE:
      return false;
    default: break;
  }
  // Keys that type a character have a key symbol that is that character.
  return keysym.sym != SDLK_UNKNOWN && (keysym.sym & SDLK_SCANCODE_MASK) == 0;
}

std::optional<std::uint8_t> TextCharacter(std::string_view utf8) {
  iconv_t cd = iconv_open("UTF-32LE", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  // Room for two characters tells one character from more.
  std::array<unsigned char, 8> out{};
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  char* outPtr = reinterpret_cast<char*>(out.data());
  std::size_t outLeft = out.size();
  const std::size_t converted = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (converted == static_cast<std::size_t>(-1) || inLeft != 0 || outLeft != 4) {
    return std::nullopt;
  }
  const char32_t u = out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<char32_t>(out[3]) << 24);
  return UnicodeToCp437(u);
}

LockToggles TogglesForKey(const LockToggles& locks, std::uint8_t keyCode, SDL_Keymod held) {
  LockToggles seen = locks;
  if (IsArrow(keyCode)) {
    seen.caps = seen.caps || (held & KMOD_SHIFT) != 0;
    seen.scroll = seen.scroll || (held & KMOD_CTRL) != 0;
  }
  return seen;
}

LockToggles TogglesFromModState(SDL_Keymod mod) {
  return LockToggles{(mod & KMOD_CAPS) != 0, (mod & KMOD_NUM) != 0, (mod & KMOD_SCROLL) != 0};
}

}  // namespace bandscope
