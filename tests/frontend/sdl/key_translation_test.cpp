// The window's key mapping: PC key codes by key position (letters by their marking),
// character codes, Num Lock on the keypad, and the held-modifier toggles of the arrows.
#include "frontend/sdl/key_translation.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "frontend/script/key_script.h"

namespace bandscope {
namespace {

SDL_Keysym Keysym(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  SDL_Keysym k{};
  k.scancode = scancode;
  k.sym = sym;
  k.mod = mod;
  return k;
}

struct KeyCase {
  const char* name;
  SDL_Keysym keysym;
  bool numLock;
  KeyPress expected;
};

TEST(KeyTranslation, GivesThePcCharacterAndKeyCodes) {
  const std::vector<KeyCase> cases = {
      {"Esc", Keysym(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), false, {27, 1}},
      {"Enter", Keysym(SDL_SCANCODE_RETURN, SDLK_RETURN), false, {13, 28}},
      {"keypad Enter", Keysym(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER), false, {13, 28}},
      {"Backspace", Keysym(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE), false, {8, 14}},
      {"Tab", Keysym(SDL_SCANCODE_TAB, SDLK_TAB), false, {9, 15}},
      {"Shift Tab", Keysym(SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT), false, {0, 15}},
      {"Space", Keysym(SDL_SCANCODE_SPACE, SDLK_SPACE), false, {' ', 57}},
      {"Up", Keysym(SDL_SCANCODE_UP, SDLK_UP), false, {0, 72}},
      {"Down", Keysym(SDL_SCANCODE_DOWN, SDLK_DOWN), false, {0, 80}},
      {"Left", Keysym(SDL_SCANCODE_LEFT, SDLK_LEFT), false, {0, 75}},
      {"Right", Keysym(SDL_SCANCODE_RIGHT, SDLK_RIGHT), false, {0, 77}},
      {"Ctrl Right keeps the arrow",
       Keysym(SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_LCTRL),
       false,
       {0, 77}},
      {"Home", Keysym(SDL_SCANCODE_HOME, SDLK_HOME), false, {0, 71}},
      {"End", Keysym(SDL_SCANCODE_END, SDLK_END), false, {0, 79}},
      {"PgUp", Keysym(SDL_SCANCODE_PAGEUP, SDLK_PAGEUP), false, {0, 73}},
      {"PgDn", Keysym(SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN), false, {0, 81}},
      {"Ins", Keysym(SDL_SCANCODE_INSERT, SDLK_INSERT), false, {0, 82}},
      {"Del", Keysym(SDL_SCANCODE_DELETE, SDLK_DELETE), false, {0, 83}},
      {"F1", Keysym(SDL_SCANCODE_F1, SDLK_F1), false, {0, 59}},
      {"F10", Keysym(SDL_SCANCODE_F10, SDLK_F10), false, {0, 68}},
      {"h", Keysym(SDL_SCANCODE_H, SDLK_h), false, {'h', 35}},
      {"Shift h", Keysym(SDL_SCANCODE_H, SDLK_h, KMOD_LSHIFT), false, {'H', 35}},
      {"Caps Lock h", Keysym(SDL_SCANCODE_H, SDLK_h, KMOD_CAPS), false, {'H', 35}},
      {"Ctrl c", Keysym(SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL), false, {3, 46}},
      {"Alt x", Keysym(SDL_SCANCODE_X, SDLK_x, KMOD_LALT), false, {0, 45}},
      {"Ctrl z undoes", Keysym(SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL), false, kUndoPress},
      {"Ctrl y redoes", Keysym(SDL_SCANCODE_Y, SDLK_y, KMOD_RCTRL), false, kRedoPress},
      {"Ctrl Shift z redoes", Keysym(SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL | KMOD_LSHIFT), false,
       kRedoPress},
      // On a German layout the key marked Z sits where a US keyboard has Y.
      {"Ctrl on the key marked z on QWERTZ", Keysym(SDL_SCANCODE_Y, SDLK_z, KMOD_LCTRL), false,
       kUndoPress},
      // On a French layout the key marked A sits where a US keyboard has Q.
      {"key marked a on AZERTY", Keysym(SDL_SCANCODE_Q, SDLK_a), false, {'a', 30}},
      {"digit 1", Keysym(SDL_SCANCODE_1, SDLK_1), false, {'1', 2}},
      {"digit 0", Keysym(SDL_SCANCODE_0, SDLK_0), false, {'0', 11}},
      {"keypad 8 Num Lock", Keysym(SDL_SCANCODE_KP_8, SDLK_KP_8), true, {'8', 72}},
      {"keypad 8", Keysym(SDL_SCANCODE_KP_8, SDLK_UP), false, {0, 72}},
      {"keypad 2 Num Lock", Keysym(SDL_SCANCODE_KP_2, SDLK_KP_2), true, {'2', 80}},
      {"keypad 7", Keysym(SDL_SCANCODE_KP_7, SDLK_HOME), false, {0, 71}},
      {"keypad 5", Keysym(SDL_SCANCODE_KP_5, SDLK_KP_5), false, {0, 76}},
      {"keypad 0 Num Lock", Keysym(SDL_SCANCODE_KP_0, SDLK_KP_0), true, {'0', 82}},
      {"keypad . Num Lock", Keysym(SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD), true, {'.', 83}},
      {"keypad .", Keysym(SDL_SCANCODE_KP_PERIOD, SDLK_DELETE), false, {0, 83}},
      {"keypad minus", Keysym(SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS), false, {'-', 74}},
  };
  for (const KeyCase& c : cases) {
    const auto key = TranslateKeyDown(c.keysym, c.numLock);
    ASSERT_TRUE(key.has_value()) << c.name;
    EXPECT_EQ(key->charCode, c.expected.charCode) << c.name;
    EXPECT_EQ(key->keyCode, c.expected.keyCode) << c.name;
  }
}

TEST(KeyTranslation, ModifierAndLockKeysGiveNoPress) {
  for (const SDL_Scancode s :
       {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RCTRL, SDL_SCANCODE_LALT, SDL_SCANCODE_CAPSLOCK,
        SDL_SCANCODE_NUMLOCKCLEAR, SDL_SCANCODE_SCROLLLOCK}) {
    EXPECT_FALSE(TranslateKeyDown(Keysym(s, SDL_GetKeyFromScancode(s)), false)) << s;
  }
}

TEST(KeyTranslation, OnlyTypingKeysTakeTheirCharacterFromTextInput) {
  EXPECT_TRUE(TakesTextInput(Keysym(SDL_SCANCODE_H, SDLK_h)));
  EXPECT_TRUE(TakesTextInput(Keysym(SDL_SCANCODE_1, SDLK_1, KMOD_LSHIFT)));
  EXPECT_TRUE(TakesTextInput(Keysym(SDL_SCANCODE_SPACE, SDLK_SPACE)));
  EXPECT_TRUE(TakesTextInput(Keysym(SDL_SCANCODE_SEMICOLON, 0xF6)));       // o umlaut key
  EXPECT_TRUE(TakesTextInput(Keysym(SDL_SCANCODE_Q, SDLK_q, KMOD_RALT)));  // AltGr q: @
  EXPECT_FALSE(TakesTextInput(Keysym(SDL_SCANCODE_H, SDLK_h, KMOD_LCTRL)));
  EXPECT_FALSE(TakesTextInput(Keysym(SDL_SCANCODE_H, SDLK_h, KMOD_LALT)));
  EXPECT_FALSE(TakesTextInput(Keysym(SDL_SCANCODE_RETURN, SDLK_RETURN)));
  EXPECT_FALSE(TakesTextInput(Keysym(SDL_SCANCODE_DELETE, SDLK_DELETE)));
  EXPECT_FALSE(TakesTextInput(Keysym(SDL_SCANCODE_KP_8, SDLK_KP_8)));
  EXPECT_FALSE(TakesTextInput(Keysym(SDL_SCANCODE_UP, SDLK_UP)));
}

TEST(KeyTranslation, TextInputBecomesACodePage437Character) {
  EXPECT_EQ(TextCharacter("a"), std::uint8_t{'a'});
  EXPECT_EQ(TextCharacter("\xC3\xA9"), std::uint8_t{130});  // e acute
  EXPECT_EQ(TextCharacter("\xC3\x84"), std::uint8_t{142});  // A umlaut
  EXPECT_FALSE(TextCharacter("\xE2\x82\xAC"));              // the euro sign has no glyph
  EXPECT_FALSE(TextCharacter("ab"));
  EXPECT_FALSE(TextCharacter(""));
}

TEST(KeyTranslation, ShiftCountsAsCapsLockAndCtrlAsScrollLockForArrowsOnly) {
  const LockToggles none{};
  const LockToggles shifted = TogglesForKey(none, keycode::kUp, KMOD_LSHIFT);
  EXPECT_TRUE(shifted.caps);
  EXPECT_FALSE(shifted.scroll);
  const LockToggles both =
      TogglesForKey(none, keycode::kLeft, SDL_Keymod(KMOD_RSHIFT | KMOD_LCTRL));
  EXPECT_TRUE(both.caps);
  EXPECT_TRUE(both.scroll);
  const LockToggles letter = TogglesForKey(none, keycode::kH, SDL_Keymod(KMOD_LSHIFT | KMOD_LCTRL));
  EXPECT_FALSE(letter.caps);
  EXPECT_FALSE(letter.scroll);
  // The keyboard's own toggles stay on whatever is held.
  const LockToggles locked = TogglesForKey({true, true, true}, keycode::kEnter, KMOD_NONE);
  EXPECT_TRUE(locked.caps && locked.num && locked.scroll);
}

TEST(KeyTranslation, LockTogglesComeFromTheModifierState) {
  const LockToggles t = TogglesFromModState(SDL_Keymod(KMOD_CAPS | KMOD_SCROLL | KMOD_LSHIFT));
  EXPECT_TRUE(t.caps);
  EXPECT_FALSE(t.num);
  EXPECT_TRUE(t.scroll);
  EXPECT_TRUE(TogglesFromModState(KMOD_NUM).num);
}

// The one press a key script gives for a single character or <Name>.
KeyPress ScriptPress(const std::string& script, bool numLock = false) {
  const ParsedKeyScript parsed = ParseKeyScript(script);
  EXPECT_EQ(parsed.steps.size(), 1u) << script;
  if (parsed.steps.size() != 1) return {};
  const ScriptAction& action = parsed.steps[0].action;
  if (const auto* keypad = std::get_if<KeypadKey>(&action)) return KeypadKeyPress(*keypad, numLock);
  return std::get<KeyPress>(action);
}

std::string ScriptFor(char c) {
  return c == '<' ? "<Lt>" : std::string(1, c);
}

// The window's press of a key typed on a US keyboard: the key-down, and the typed
// text for a key that takes its character from it.
KeyPress WindowPress(SDL_Scancode s, char plain, char typed, Uint16 mod) {
  const SDL_Keysym keysym = Keysym(s, static_cast<SDL_Keycode>(plain), mod);
  auto key = TranslateKeyDown(keysym, false);
  if (!key) return {};
  if (TakesTextInput(keysym)) {
    if (const auto c = TextCharacter(std::string(1, typed))) key->charCode = *c;
  }
  return *key;
}

bool OnKeypad(SDL_Scancode s) {
  return std::string_view(SDL_GetScancodeName(s)).starts_with("Keypad");
}

// Both front-ends type on one layout: every typing key of it, plain and shifted, gives
// the window the press that a key script gives for the same character. (The keypad's
// / shares its key code with the / key but has no ? on it.)
TEST(KeyTranslation, EveryKeyOfTheLayoutGivesTheKeyScriptsPress) {
  for (const KeyCap& cap : UsKeyCaps()) {
    int positions = 0;
    for (int i = 0; i < SDL_NUM_SCANCODES; ++i) {
      const auto s = static_cast<SDL_Scancode>(i);
      if (PcKeyCode(s) != cap.keyCode || OnKeypad(s)) continue;
      ++positions;
      EXPECT_EQ(WindowPress(s, cap.plain, cap.plain, KMOD_NONE), ScriptPress(ScriptFor(cap.plain)))
          << "key " << cap.plain << " at " << SDL_GetScancodeName(s);
      EXPECT_EQ(WindowPress(s, cap.plain, cap.shifted, KMOD_LSHIFT),
                ScriptPress(ScriptFor(cap.shifted)))
          << "key " << cap.shifted << " at " << SDL_GetScancodeName(s);
    }
    EXPECT_GE(positions, 1) << "no window key for " << cap.plain;
  }
}

TEST(KeyTranslation, KeypadDigitsMatchTheKeyScriptsWithAndWithoutNumLock) {
  const SDL_Scancode digits[] = {SDL_SCANCODE_KP_0, SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_2,
                                 SDL_SCANCODE_KP_3, SDL_SCANCODE_KP_4, SDL_SCANCODE_KP_5,
                                 SDL_SCANCODE_KP_6, SDL_SCANCODE_KP_7, SDL_SCANCODE_KP_8,
                                 SDL_SCANCODE_KP_9};
  for (int digit = 0; digit <= 9; ++digit) {
    const SDL_Scancode s = digits[digit];
    const std::string script = "<KP" + std::to_string(digit) + ">";
    for (const bool numLock : {false, true}) {
      const auto key = TranslateKeyDown(Keysym(s, SDL_SCANCODE_TO_KEYCODE(s)), numLock);
      ASSERT_TRUE(key.has_value()) << script;
      EXPECT_EQ(*key, ScriptPress(script, numLock)) << script << " Num Lock " << numLock;
      EXPECT_EQ(key->keyCode, PcKeyCode(s)) << script;
    }
  }
}

// The window's points through its scaling and its black bars: a window of 1280 x 700 at
// scale 2, one of 1000 x 800 whose picture stands at scale 1 from (180, 225), and a
// display whose pixels are twice as fine as the mouse's units.
TEST(MousePoints, FollowTheWindowsScaleAndBlackBars) {
  struct Case {
    int x, y, windowWidth, windowHeight, outputWidth, outputHeight;
    bool nearest;
    std::optional<ScreenPoint> want;
  };
  for (const Case& c : {
           Case{0, 0, 1280, 700, 1280, 700, false, ScreenPoint{0, 0}},
           Case{1279, 699, 1280, 700, 1280, 700, false, ScreenPoint{639, 349}},
           Case{641, 301, 1280, 700, 1280, 700, false, ScreenPoint{320, 150}},
           Case{500, 100, 1000, 800, 1000, 800, false, std::nullopt},  // the bar above
           Case{500, 100, 1000, 800, 1000, 800, true, ScreenPoint{320, 0}},
           Case{500, 400, 1000, 800, 1000, 800, false, ScreenPoint{320, 175}},
           Case{179, 400, 1000, 800, 1000, 800, false, std::nullopt},  // the bar on the left
           Case{320, 175, 640, 350, 1280, 700, false, ScreenPoint{320, 175}},
           Case{-5, 900, 1280, 700, 1280, 700, true, ScreenPoint{0, 349}},
       }) {
    EXPECT_EQ(ScreenPointAt(c.x, c.y, c.windowWidth, c.windowHeight, c.outputWidth, c.outputHeight,
                            c.nearest),
              c.want)
        << c.x << ", " << c.y << " in " << c.windowWidth << " x " << c.windowHeight;
  }
}

TEST(MouseGestures, MakeClicksDragsRightClicksAndWheelSteps) {
  using Kind = PointerEvent::Kind;
  MouseGestures mouse;
  // Pressed and released in place: a click.
  EXPECT_FALSE(mouse.Press(SDL_BUTTON_LEFT, ScreenPoint{10, 20}));
  EXPECT_EQ(mouse.Release(SDL_BUTTON_LEFT, {10, 20}),
            (PointerEvent{.kind = Kind::kClick, .x = 10, .y = 20}));
  // Moved while held: held drags from the press, then the drag that ends it.
  EXPECT_FALSE(mouse.Press(SDL_BUTTON_LEFT, ScreenPoint{10, 20}));
  EXPECT_EQ(
      mouse.Move({30, 40}),
      (PointerEvent{.kind = Kind::kDrag, .x = 10, .y = 20, .toX = 30, .toY = 40, .held = true}));
  EXPECT_FALSE(mouse.Move({30, 40}));  // the same point again is no new event
  EXPECT_EQ(mouse.Release(SDL_BUTTON_LEFT, {31, 41}),
            (PointerEvent{.kind = Kind::kDrag, .x = 10, .y = 20, .toX = 31, .toY = 41}));
  // Without a press on the picture, moves and releases are nothing.
  EXPECT_FALSE(mouse.Press(SDL_BUTTON_LEFT, std::nullopt));
  EXPECT_FALSE(mouse.Move({5, 5}));
  EXPECT_FALSE(mouse.Release(SDL_BUTTON_LEFT, {5, 5}));
  EXPECT_EQ(mouse.Press(SDL_BUTTON_RIGHT, ScreenPoint{7, 8}),
            (PointerEvent{.kind = Kind::kRightClick, .x = 7, .y = 8}));
  EXPECT_FALSE(mouse.Press(SDL_BUTTON_MIDDLE, ScreenPoint{7, 8}));

  SDL_MouseWheelEvent wheel{};
  wheel.y = 2;  // away from the user: up
  EXPECT_EQ(MouseGestures::Wheel(wheel), (PointerEvent{.kind = Kind::kWheel, .steps = -2}));
  wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  EXPECT_EQ(MouseGestures::Wheel(wheel), (PointerEvent{.kind = Kind::kWheel, .steps = 2}));
  wheel.y = 0;
  EXPECT_FALSE(MouseGestures::Wheel(wheel));
}

}  // namespace
}  // namespace bandscope
