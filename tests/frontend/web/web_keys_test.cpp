// The web page's key mapping: a browser key event (KeyboardEvent.code, the character
// KeyboardEvent.key names, the modifiers) becomes the press a key script gives for the
// same key; letters go by the letter typed, the keypad by Num Lock, and Shift and Ctrl
// on the arrows count as Caps Lock and Scroll Lock.
#include "frontend/web/web_keys.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <variant>

#include "frontend/script/key_script.h"
#include "machine/keyboard_layout.h"

namespace bandscope {

// Presses read as {character code, key code} in failure messages.
void PrintTo(const KeyPress& press, std::ostream* os) {
  *os << "{" << static_cast<int>(press.charCode) << ", " << static_cast<int>(press.keyCode) << "}";
}

namespace {

// The one press a key script gives for a single character or <Name>.
KeyPress ScriptPress(const std::string& script, bool numLock = false) {
  // The expected press comes from the script parser rather than from a table here, so the tests
  // hold the two mappings to each other and a change to just one of them shows up.
  const ParsedKeyScript parsed = ParseKeyScript(script);
  EXPECT_FALSE(parsed.error) << script;
  EXPECT_EQ(parsed.steps.size(), 1u) << script;
  // The EXPECT checks above record a failure but do not stop, so this return keeps steps[0] from
  // being read when there is none.
  if (parsed.error || parsed.steps.size() != 1) return {};
  const ScriptAction& action = parsed.steps[0].action;
  // A keypad step names the key, not a press, because its press depends on Num Lock; it is
  // resolved here with the state the caller asks for. Other steps must already hold a KeyPress, or
  // std::get throws and the test fails.
  if (const auto* keypad = std::get_if<KeypadKey>(&action)) return KeypadKeyPress(*keypad, numLock);
  return std::get<KeyPress>(action);
}

std::string ScriptFor(char c) {
  // A bare < opens a key name in a script, so the character itself has to be spelled as a name.
  return c == '<' ? "<Lt>" : std::string(1, c);
}

// The KeyboardEvent.code of the key with this plain character on a US keyboard.
std::string UsCodeOf(char plain) {
  static const std::map<char, std::string> kPunctuation = {
      {'-', "Minus"},     {'=', "Equal"},  {'[', "BracketLeft"}, {']', "BracketRight"},
      {';', "Semicolon"}, {'\'', "Quote"}, {'`', "Backquote"},   {'\\', "Backslash"},
      {',', "Comma"},     {'.', "Period"}, {'/', "Slash"},       {' ', "Space"},
  };
  // The code names the key by its capital: h gives 'h' - 'a' + 'A' = 'H', hence KeyH.
  if (plain >= 'a' && plain <= 'z')
    return std::string("Key") + static_cast<char>(plain - 'a' + 'A');
  if (plain >= '0' && plain <= '9') return std::string("Digit") + plain;
  const auto found = kPunctuation.find(plain);
  // A character without an entry gives an empty string, which the layout test asserts against, so
  // a key added to the layout but not here is reported instead of skipped.
  return found == kPunctuation.end() ? "" : found->second;
}

std::optional<KeyPress> Press(std::string_view code, char32_t typed, bool shift = false,
                              bool ctrl = false, bool alt = false, LockToggles locks = {}) {
  // A typed value of 0 means that the event names no character, as with arrows and function keys;
  // WebKeyPress then has to work from the code, the modifiers and the locks.
  return WebKeyPress(WebKey{code, typed, shift, ctrl, alt}, locks);
}

TEST(WebKeys, EveryKeyOfTheLayoutGivesTheKeyScriptsPress) {
  for (const KeyCap& cap : UsKeyCaps()) {
    const std::string code = UsCodeOf(cap.plain);
    ASSERT_FALSE(code.empty()) << "no KeyboardEvent.code for " << cap.plain;
    EXPECT_EQ(Press(code, static_cast<char32_t>(cap.plain)), ScriptPress(ScriptFor(cap.plain)))
        << code;
    // Shift is passed along with the character it produces, as a browser reports both; the
    // modifier must not shift that character a second time.
    EXPECT_EQ(Press(code, static_cast<char32_t>(cap.shifted), true),
              ScriptPress(ScriptFor(cap.shifted)))
        << "Shift " << code;
    // A key event that names no character still gives the US key's.
    EXPECT_EQ(Press(code, 0), ScriptPress(ScriptFor(cap.plain))) << code << " without key";
  }
}

TEST(WebKeys, NamedKeysGiveTheKeyScriptsPress) {
  // Both Enter keys map to the one script name, so the keypad's Enter must give the same press as
  // the main one.
  const std::map<std::string, std::string> kScriptNames = {
      {"Escape", "<Esc>"},
      {"Enter", "<Enter>"},
      {"NumpadEnter", "<Enter>"},
      {"Backspace", "<Backspace>"},
      {"Tab", "<Tab>"},
      {"ArrowUp", "<Up>"},
      {"ArrowDown", "<Down>"},
      {"ArrowLeft", "<Left>"},
      {"ArrowRight", "<Right>"},
      {"Home", "<Home>"},
      {"End", "<End>"},
      {"PageUp", "<PgUp>"},
      {"PageDown", "<PgDn>"},
      {"Insert", "<Ins>"},
      {"Delete", "<Del>"},
      {"F1", "<F1>"},
      {"F2", "<F2>"},
      {"F5", "<F5>"},
      {"F9", "<F9>"},
      {"F10", "<F10>"},
  };
  for (const auto& [code, script] : kScriptNames) {
    EXPECT_EQ(Press(code, 0), ScriptPress(script)) << code;
  }
  // These two are checked against the key codes directly instead of through a script name.
  EXPECT_EQ(Press("F11", 0), (KeyPress{0, keycode::kF11}));
  EXPECT_EQ(Press("F12", 0), (KeyPress{0, keycode::kF12}));
}

TEST(WebKeys, KeypadDigitsFollowNumLockAsTheKeyScriptsDo) {
  for (int digit = 0; digit <= 9; ++digit) {
    const std::string code = "Numpad" + std::to_string(digit);
    const std::string script = "<KP" + std::to_string(digit) + ">";
    for (const bool numLock : {false, true}) {
      // With Num Lock off the browser names the navigation key, not a character.
      const char32_t typed = numLock ? static_cast<char32_t>('0' + digit) : 0;
      // The toggles are in the order Caps Lock, Num Lock, Scroll Lock. For digit 8 with Num Lock
      // on, the event types '8' and must match <KP8> read with Num Lock on; with it off, typed is
      // 0 and must match the navigation press.
      EXPECT_EQ(Press(code, typed, false, false, false, LockToggles{false, numLock, false}),
                ScriptPress(script, numLock))
          << code << " Num Lock " << numLock;
    }
  }
}

TEST(WebKeys, KeypadOperatorsGiveTheirCharacterEitherWay) {
  struct Case {
    const char* code;
    KeyPress expected;
  };
  for (const Case& c : {Case{"NumpadDivide", {'/', 53}}, Case{"NumpadMultiply", {'*', 55}},
                        Case{"NumpadSubtract", {'-', 74}}, Case{"NumpadAdd", {'+', 78}}}) {
    for (const bool numLock : {false, true}) {
      // The operator's own character is typed in both rounds, so the whole press, character and
      // key code, must be the same with Num Lock on or off.
      EXPECT_EQ(Press(c.code, c.expected.charCode, false, false, false, {false, numLock, false}),
                c.expected)
          << c.code << " Num Lock " << numLock;
    }
  }
  // Unlike the operators, the decimal key depends on what was typed: '.' is kept as the character,
  // while no character gives 0. The key code is that of Del both times.
  EXPECT_EQ(Press("NumpadDecimal", '.', false, false, false, {false, true, false}),
            (KeyPress{'.', keycode::kDel}));
  EXPECT_EQ(Press("NumpadDecimal", 0), (KeyPress{0, keycode::kDel}));
}

TEST(WebKeys, ModifiersChangeTheCharacterAsInTheWindow) {
  struct Case {
    const char* name;
    std::optional<KeyPress> press;
    KeyPress expected;
  };
  // Expected presses are {character, key code}. Ctrl turns a letter into its place in the
  // alphabet, so c gives 3 and x gives 24, but z and y become the undo and redo presses. Alt
  // leaves the key code and sets the character to 0. With no character named, Caps Lock makes h
  // into H, and Shift on top of it cancels that.
  const Case cases[] = {
      {"Shift Tab is the back tab", Press("Tab", 0, true), {0, 15}},
      {"Ctrl c", Press("KeyC", 'c', false, true), {3, 46}},
      {"Ctrl z undoes", Press("KeyZ", 'z', false, true), kUndoPress},
      {"Ctrl Shift z redoes", Press("KeyZ", 'Z', true, true), kRedoPress},
      {"Ctrl y redoes", Press("KeyY", 'y', false, true), kRedoPress},
      {"Ctrl x stays a key", Press("KeyX", 'x', false, true), {24, 45}},
      {"Alt x", Press("KeyX", 'x', false, false, true), {0, 45}},
      {"Ctrl 1 keeps the digit", Press("Digit1", '1', false, true), {'1', 2}},
      {"Caps Lock h with no key named",
       Press("KeyH", 0, false, false, false, {true, false, false}),
       {'H', 35}},
      {"Caps Lock Shift h", Press("KeyH", 0, true, false, false, {true, false, false}), {'h', 35}},
      {"Ctrl Right keeps the arrow", Press("ArrowRight", 0, false, true), {0, 77}},
  };
  for (const Case& c : cases) {
    // ASSERT rather than EXPECT, because the next line dereferences the optional.
    ASSERT_TRUE(c.press.has_value()) << c.name;
    EXPECT_EQ(*c.press, c.expected) << c.name;
  }
}

// Other layouts: a letter's key code is the one of the letter typed, wherever its key
// is, so the key marked H opens help; other keys keep their position's code and type
// the layout's character when code page 437 has it.
TEST(WebKeys, OtherLayoutsTypeTheirCharactersAndLettersKeepTheirCodes) {
  struct Case {
    const char* name;
    std::optional<KeyPress> press;
    KeyPress expected;
  };
  // The Semicolon key shows both rules: typing m gives 50, the code of M, while an o umlaut keeps
  // the position's 39 and takes its code page 437 value, 148. The euro sign has no value there, so
  // KeyE falls back to the US key's 'e'.
  const Case cases[] = {
      {"h on a Dvorak keyboard", Press("KeyJ", 'h'), {'h', 35}},
      {"Shift h on a Dvorak keyboard", Press("KeyJ", 'H', true), {'H', 35}},
      {"a on a French keyboard", Press("KeyQ", 'a'), {'a', 30}},
      {"Ctrl a on a French keyboard", Press("KeyQ", 'a', false, true), {1, 30}},
      {"Ctrl z on a German keyboard undoes", Press("KeyY", 'z', false, true), kUndoPress},
      {"m on a French keyboard", Press("Semicolon", 'm'), {'m', 50}},
      {"o umlaut on a German keyboard", Press("Semicolon", U'\u00F6'), {148, 39}},
      {"Shift 2 on a German keyboard", Press("Digit2", '"', true), {'"', 3}},
      {"e acute on a French keyboard", Press("Digit2", U'\u00E9'), {130, 3}},
      {"< left of Z on a German keyboard", Press("IntlBackslash", '<'), {'<', 86}},
      {"Shift > left of Z on a German keyboard", Press("IntlBackslash", '>', true), {'>', 86}},
      {"Alt left of Z", Press("IntlBackslash", '<', false, false, true), {0, 86}},
      {"& on the 1 key of a French keyboard", Press("Digit1", '&'), {'&', 2}},
      {"AltGr e: the euro sign is not in code page 437", Press("KeyE", U'\u20AC'), {'e', 18}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(c.press.has_value()) << c.name;
    EXPECT_EQ(*c.press, c.expected) << c.name;
  }
}

TEST(WebKeys, ModifierLockAndUnknownKeysGiveNoPress) {
  for (const char* code :
       {"ShiftLeft", "ShiftRight", "ControlLeft", "ControlRight", "AltLeft", "AltRight", "MetaLeft",
        "CapsLock", "NumLock", "ScrollLock", "ContextMenu", "F13", "Unidentified", ""}) {
    // The result must be nullopt, not a press of zeros, so that holding a modifier down does not
    // count as a key.
    EXPECT_FALSE(Press(code, 0)) << code;
  }
}

TEST(WebKeys, ShiftCountsAsCapsLockAndCtrlAsScrollLockForArrowsOnly) {
  struct Case {
    const char* name;
    LockToggles locks;
    std::uint8_t keyCode;
    bool shift;
    bool ctrl;
    LockToggles expected;
  };
  // Shift with PgUp and Shift Ctrl with h leave the toggles alone, which limits the rule to the
  // arrows. Locks already on are kept: Num Lock with Shift Right gives Caps Lock and Num Lock
  // together.
  const Case cases[] = {
      {"Shift Right", {}, keycode::kRight, true, false, {true, false, false}},
      {"Ctrl Left", {}, keycode::kLeft, false, true, {false, false, true}},
      {"Shift Ctrl Up", {}, keycode::kUp, true, true, {true, false, true}},
      {"Down alone", {}, keycode::kDown, false, false, {false, false, false}},
      {"Shift Ctrl h", {}, keycode::kH, true, true, {false, false, false}},
      {"Shift PgUp", {}, keycode::kPgUp, true, false, {false, false, false}},
      {"the locks stay on", {true, true, true}, keycode::kEnter, false, false, {true, true, true}},
      {"Num Lock passes through",
       {false, true, false},
       keycode::kRight,
       true,
       false,
       {true, true, false}},
  };
  for (const Case& c : cases) {
    // The changed toggles come back as a new value; the row is const, so the locks passed in stay
    // as they were.
    const LockToggles seen =
        WebTogglesForKey(c.locks, c.keyCode, WebKey{"", 0, c.shift, c.ctrl, false});
    // Comparing the toggles one by one lets a failure show which of them is wrong.
    EXPECT_EQ(seen.caps, c.expected.caps) << c.name;
    EXPECT_EQ(seen.num, c.expected.num) << c.name;
    EXPECT_EQ(seen.scroll, c.expected.scroll) << c.name;
  }
}

}  // namespace
}  // namespace bandscope
