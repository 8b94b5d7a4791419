/*
 * Maps SDL keyboard and mouse input to PC key presses, lock toggles and pointer events. Keys are
 * looked up by position in two constant tables, and the layout functions KeyPressForCharacter and
 * KeypadPress then supply the codes. TranslateKeyDown builds a press at once, TakesTextInput tells
 * which keys should get their character from the text event instead, and TextCharacter converts
 * that text. ScreenPointAt yields points of the kind MouseGestures takes. Only MouseGestures keeps
 * state between calls: the left button's press point, from Press until Release.
 */
#include "frontend/sdl/key_translation.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>

#include "frontend/sdl/picture_output.h"
#include "machine/cp437.h"
#include "machine/keyboard_layout.h"
#include "machine/video.h"

namespace bandscope {
namespace {

// The typing keys other than the letters and digits by position, each with the
// character of its US key cap, which gives its key code through the layout.
struct TypingKey {
  SDL_Scancode scancode;
  std::uint8_t usCharacter;
};
// Keypad Enter belongs here and not in kKeypad, so it gives the Enter character whatever Num Lock
// says.
constexpr TypingKey kTypingKeys[] = {
    {SDL_SCANCODE_ESCAPE, kEscCharacter},
    {SDL_SCANCODE_MINUS, '-'},
    {SDL_SCANCODE_EQUALS, '='},
    {SDL_SCANCODE_BACKSPACE, kBackspaceCharacter},
    {SDL_SCANCODE_TAB, kTabCharacter},
    {SDL_SCANCODE_LEFTBRACKET, '['},
    {SDL_SCANCODE_RIGHTBRACKET, ']'},
    {SDL_SCANCODE_RETURN, kEnterCharacter},
    {SDL_SCANCODE_KP_ENTER, kEnterCharacter},
    {SDL_SCANCODE_SEMICOLON, ';'},
    {SDL_SCANCODE_APOSTROPHE, '\''},
    {SDL_SCANCODE_GRAVE, '`'},
    {SDL_SCANCODE_BACKSLASH, '\\'},
    {SDL_SCANCODE_NONUSHASH, '\\'},  // where 102-key keyboards have the backslash key
    {SDL_SCANCODE_COMMA, ','},
    {SDL_SCANCODE_PERIOD, '.'},
    {SDL_SCANCODE_SLASH, '/'},
    {SDL_SCANCODE_SPACE, ' '},
};

constexpr std::uint8_t kFirstPrintable = ' ';

// The character of the US key cap at position s, if it is a typing key.
std::optional<std::uint8_t> UsCharacterAt(SDL_Scancode s) {
  // SDL's letter scancodes are consecutive from A to Z, so the offset from A is the offset in the
  // alphabet.
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) {
    return static_cast<std::uint8_t>('a' + (s - SDL_SCANCODE_A));
  }
  // SDL numbers the digit row 1 .. 9, 0 as it runs on the keyboard.
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) {
    return static_cast<std::uint8_t>('1' + (s - SDL_SCANCODE_1));
  }
  // The zero follows 9 in SDL's numbering, so the arithmetic above would give '1' + 9, which is
  // ':'.
  if (s == SDL_SCANCODE_0) return std::uint8_t{'0'};
  for (const TypingKey& key : kTypingKeys) {
    if (key.scancode == s) return key.usCharacter;
  }
  return std::nullopt;
}

// Esc, Enter, Backspace and Tab: the keys whose cap is a control character.
bool TypesControlCharacter(SDL_Scancode s) {
  const auto c = UsCharacterAt(s);
  return c && *c < kFirstPrintable;
}

// The keypad keys by position, each with its cap (the layout's keypad).
struct KeypadPosition {
  SDL_Scancode scancode;
  char cap;
};
constexpr KeypadPosition kKeypad[] = {
    {SDL_SCANCODE_KP_7, '7'},        {SDL_SCANCODE_KP_8, '8'},      {SDL_SCANCODE_KP_9, '9'},
    {SDL_SCANCODE_KP_4, '4'},        {SDL_SCANCODE_KP_5, '5'},      {SDL_SCANCODE_KP_6, '6'},
    {SDL_SCANCODE_KP_1, '1'},        {SDL_SCANCODE_KP_2, '2'},      {SDL_SCANCODE_KP_3, '3'},
    {SDL_SCANCODE_KP_0, '0'},        {SDL_SCANCODE_KP_PERIOD, '.'}, {SDL_SCANCODE_KP_DIVIDE, '/'},
    {SDL_SCANCODE_KP_MULTIPLY, '*'}, {SDL_SCANCODE_KP_MINUS, '-'},  {SDL_SCANCODE_KP_PLUS, '+'},
};

// Searches by position alone; callers pass the cap to KeypadPress, which is told the Num Lock
// state.
std::optional<char> KeypadCapAt(SDL_Scancode s) {
  for (const KeypadPosition& key : kKeypad) {
    if (key.scancode == s) return key.cap;
  }
  return std::nullopt;
}

// SDL's key symbols ignore Shift and Caps Lock, so a letter arrives in lower case even when a
// capital is typed.
bool IsLetterSym(SDL_Keycode sym) {
  return sym >= 'a' && sym <= 'z';
}

bool IsArrow(std::uint8_t keyCode) {
  return keyCode == keycode::kUp || keyCode == keycode::kDown || keyCode == keycode::kLeft ||
         keyCode == keycode::kRight;
}

}  // namespace

// Typing keys are tried first, then the keypad, then the function and control keys. The final 0 is
// what TranslateKeyDown tests to drop a key without a PC code.
std::uint8_t PcKeyCode(SDL_Scancode s) {
  if (const auto c = UsCharacterAt(s)) return KeyPressForCharacter(*c).keyCode;
  if (const auto cap = KeypadCapAt(s)) return KeypadPress(*cap, false).keyCode;
  // Only F1 to F10 are computed as an offset from kF1; F11 and F12 have key codes of their own in
  // the switch.
  if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F10) {
    return static_cast<std::uint8_t>(keycode::kF1 + (s - SDL_SCANCODE_F1));
  }
  switch (s) {
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return keycode::kCtrl;
    case SDL_SCANCODE_LSHIFT: return keycode::kLeftShift;
    case SDL_SCANCODE_RSHIFT: return keycode::kRightShift;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT: return keycode::kAlt;
    case SDL_SCANCODE_CAPSLOCK: return keycode::kCapsLock;
    case SDL_SCANCODE_NUMLOCKCLEAR: return keycode::kNumLock;
    case SDL_SCANCODE_SCROLLLOCK: return keycode::kScrollLock;
    case SDL_SCANCODE_NONUSBACKSLASH: return keycode::kExtraBackslash;
    case SDL_SCANCODE_F11: return keycode::kF11;
    case SDL_SCANCODE_F12: return keycode::kF12;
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

// The order of the tests decides which rule wins: modifiers and locks first, then letters by
// symbol, the keypad, control characters, and last any other key with a PC code.
std::optional<KeyPress> TranslateKeyDown(const SDL_Keysym& keysym, bool numLock) {
  const SDL_Scancode s = keysym.scancode;
  switch (s) {
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
    case SDL_SCANCODE_LGUI:
    case SDL_SCANCODE_RGUI:
    case SDL_SCANCODE_CAPSLOCK:
    case SDL_SCANCODE_NUMLOCKCLEAR:
    case SDL_SCANCODE_SCROLLLOCK:
    case SDL_SCANCODE_MODE: return std::nullopt;
    default: break;
  }
  const bool ctrl = (keysym.mod & KMOD_CTRL) != 0;
  // Right Alt is AltGr on most layouts, where it types characters.
  const bool alt = (keysym.mod & KMOD_LALT) != 0;
  const bool shift = (keysym.mod & KMOD_SHIFT) != 0;

  // The key marked with a letter gives that letter's US key code on any layout.
  if (IsLetterSym(keysym.sym)) {
    const auto letter = static_cast<char>(keysym.sym);
    const KeyPress plain = KeyPressForCharacter(static_cast<std::uint8_t>(letter));
    // Alt is tested before Ctrl, so Ctrl+Alt+Z is an Alt press with character 0 and not an undo.
    if (alt) return KeyPress{0, plain.keyCode};
    // Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y are the window's undo and redo, as in every editor.
    if (ctrl && letter == 'z') return shift ? kRedoPress : kUndoPress;
    if (ctrl && letter == 'y') return kRedoPress;
    if (ctrl) return KeyPress{CtrlCharacter(letter), plain.keyCode};
    // Shift and Caps Lock cancel out: either one alone gives a capital, both together a small
    // letter.
    const bool upper = shift != ((keysym.mod & KMOD_CAPS) != 0);
    if (!upper) return plain;
    return KeyPressForCharacter(static_cast<std::uint8_t>(std::toupper(letter)));
  }
  // The keypad must be handled before the general path below, which knows nothing of Num Lock.
  if (const auto cap = KeypadCapAt(s)) return KeypadPress(*cap, numLock);
  const std::uint8_t code = PcKeyCode(s);
  if (TypesControlCharacter(s)) {
    // Shift+Tab is the back tab, which has no character.
    const bool backTab = s == SDL_SCANCODE_TAB && shift;
    return KeyPress{backTab ? std::uint8_t{0} : *UsCharacterAt(s), code};
  }
  // Must come before the character is worked out: a key the PC lacks gives no press even if its
  // symbol is printable.
  if (code == 0) return std::nullopt;
  // Arrow and function key symbols carry SDL's scancode bit and lie far above 0x7F, and Delete is
  // 0x7F itself, so these get character 0. Shift is not applied here: Shift+1 still gives '1', and
  // the shifted character comes from the text event.
  const bool printable = keysym.sym >= kFirstPrintable && keysym.sym < 0x7F;
  return KeyPress{printable && !alt ? static_cast<std::uint8_t>(keysym.sym) : std::uint8_t{0},
                  code};
}

bool TakesTextInput(const SDL_Keysym& keysym) {
  if ((keysym.mod & (KMOD_CTRL | KMOD_LALT)) != 0) return false;
  const SDL_Scancode s = keysym.scancode;
  // These keys keep the character from TranslateKeyDown. Delete has to be named because its symbol
  // is the plain value 127, without the scancode bit, and would pass the test below.
  if (KeypadCapAt(s) || TypesControlCharacter(s) || s == SDL_SCANCODE_DELETE) return false;
  // Keys that type a character have a key symbol that is that character.
  return keysym.sym != SDLK_UNKNOWN && (keysym.sym & SDLK_SCANCODE_MASK) == 0;
}

// Decodes the text to UTF-32, accepts it only if it is exactly one character, and looks that up in
// code page 437. The byte order is named in the encoding so that no byte order mark takes up room
// in the output.
std::optional<std::uint8_t> TextCharacter(std::string_view utf8) {
  iconv_t cd = iconv_open("UTF-32LE", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  // Room for two characters tells one character from more.
  std::array<unsigned char, 8> out{};
  // iconv takes a non-const input pointer but does not write to the text.
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  char* outPtr = reinterpret_cast<char*>(out.data());
  std::size_t outLeft = out.size();
  const std::size_t converted = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  // One character fills 4 of the 8 bytes, so outLeft must be 4. Empty text leaves 8, two
  // characters leave 0, and a third does not fit and makes iconv return -1, as malformed or
  // truncated UTF-8 does.
  if (converted == static_cast<std::size_t>(-1) || inLeft != 0 || outLeft != 4) {
    return std::nullopt;
  }
  const char32_t u =
      out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<char32_t>(out[3]) << 24);
  return UnicodeToCp437(u);
}

// Held keys can only switch a toggle on, never off: Shift with Caps Lock already on leaves it on.
// Keys other than arrows see the locks unchanged.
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

// Goes from window units to output pixels, subtracts the picture's corner, then scales down to
// screen points. In a 700 x 400 window with 1400 x 800 output the picture is 1280 x 700 at (60,
// 50), so window point (100, 100) is pixel (200, 200), picture pixel (140, 150) and screen point
// (70, 75).
std::optional<ScreenPoint> ScreenPointAt(int x, int y, int windowWidth, int windowHeight,
                                         int outputWidth, int outputHeight, bool nearest) {
  // A window or picture without size would make the divisions below divide by zero.
  if (windowWidth <= 0 || windowHeight <= 0) return std::nullopt;
  const SDL_Rect picture = PictureRect(outputWidth, outputHeight);
  if (picture.w <= 0 || picture.h <= 0) return std::nullopt;
  // Output pixels may be finer than the mouse's units (a high-density display).
  const std::int64_t px = static_cast<std::int64_t>(x) * outputWidth / windowWidth - picture.x;
  const std::int64_t py = static_cast<std::int64_t>(y) * outputHeight / windowHeight - picture.y;
  std::int64_t sx = px * kGraphicsWidth / picture.w;
  std::int64_t sy = py * kGraphicsHeight / picture.h;
  // The left and top edges are tested on px and py because integer division rounds toward zero: at
  // double scale a px of -1 gives sx 0, which would pass as inside.
  const bool inside = px >= 0 && py >= 0 && sx < kGraphicsWidth && sy < kGraphicsHeight;
  if (!inside && !nearest) return std::nullopt;
  sx = std::clamp<std::int64_t>(sx, 0, kGraphicsWidth - 1);
  sy = std::clamp<std::int64_t>(sy, 0, kGraphicsHeight - 1);
  return ScreenPoint{static_cast<int>(sx), static_cast<int>(sy)};
}

// A left press only records its point, since whether it is a click or a drag is known later, from
// Move or Release. A right press is complete at once.
std::optional<PointerEvent> MouseGestures::Press(std::uint8_t button,
                                                 std::optional<ScreenPoint> at) {
  if (!at) return std::nullopt;
  if (button == SDL_BUTTON_RIGHT) {
    return PointerEvent{.kind = PointerEvent::Kind::kRightClick, .x = at->x, .y = at->y};
  }
  if (button != SDL_BUTTON_LEFT) return std::nullopt;
  pressed_ = at;
  dragged_ = at;
  return std::nullopt;
}

std::optional<PointerEvent> MouseGestures::Move(ScreenPoint at) {
  // Press and Release set and clear pressed_ and dragged_ together, so dragged_ has a value
  // whenever pressed_ does. Motion within one screen point is dropped, as it would repeat the last
  // drag.
  if (!pressed_ || at == *dragged_) return std::nullopt;
  dragged_ = at;
  return PointerEvent{.kind = PointerEvent::Kind::kDrag,
                      .x = pressed_->x,
                      .y = pressed_->y,
                      .toX = at.x,
                      .toY = at.y,
                      .held = true};
}

std::optional<PointerEvent> MouseGestures::Release(std::uint8_t button, ScreenPoint at) {
  if (button != SDL_BUTTON_LEFT || !pressed_) return std::nullopt;
  // Copied because pressed_ is cleared before the event is built; clearing it makes a second
  // release, or motion after this one, give nothing.
  const ScreenPoint from = *pressed_;
  const bool moved = *dragged_ != from || at != from;
  pressed_.reset();
  dragged_.reset();
  if (!moved) return PointerEvent{.kind = PointerEvent::Kind::kClick, .x = from.x, .y = from.y};
  return PointerEvent{
      .kind = PointerEvent::Kind::kDrag, .x = from.x, .y = from.y, .toX = at.x, .toY = at.y};
}

std::optional<PointerEvent> MouseGestures::Wheel(const SDL_MouseWheelEvent& wheel) {
  // With flipped (natural) scrolling SDL reports y with the opposite sign, so it is negated back.
  // A y of 1 then means away from the user and gives steps of -1.
  const int away = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
  // A purely horizontal scroll has y 0 and gives no event.
  if (away == 0) return std::nullopt;
  return PointerEvent{.kind = PointerEvent::Kind::kWheel, .steps = -away};
}

}  // namespace bandscope
