// The US layout both front-ends type on: one key for each character, the control codes
// on the keys Ctrl gives them with, and the keypad's Num Lock rule.
#include "machine/keyboard_layout.h"

#include <gtest/gtest.h>

#include <map>

namespace bandscope {
namespace {

// Returns the first cap with this key code as a pointer into the table, or null when no cap has
// it, so a caller must test the result before reading it.
const KeyCap* CapOfKey(std::uint8_t keyCode) {
  for (const KeyCap& cap : UsKeyCaps()) {
    if (cap.keyCode == keyCode) return &cap;
  }
  return nullptr;
}

TEST(KeyboardLayout, EachCharacterIsOnOneKeyAndEachKeyHasOneCap) {
  std::map<char, std::uint8_t> keyOfCharacter;
  std::map<std::uint8_t, int> caps;
  for (const KeyCap& cap : UsKeyCaps()) {
    ++caps[cap.keyCode];
    for (const char c : {cap.plain, cap.shifted}) {
      // emplace leaves an entry that is already there alone and hands it back with added false.
      // That passes when the same key holds the character, as on a cap whose plain and shifted
      // characters are equal; the same character on a second key fails.
      const auto [where, added] = keyOfCharacter.emplace(c, cap.keyCode);
      EXPECT_TRUE(added || where->second == cap.keyCode) << "character " << c;
    }
  }
  // Two caps sharing one key code would pass the check above, so the caps are also counted by key
  // code.
  for (const auto& [keyCode, count] : caps) EXPECT_EQ(count, 1) << "key code " << int{keyCode};
}

TEST(KeyboardLayout, EveryPrintableCharacterIsTypedOnTheKeyShowingIt) {
  for (int c = ' '; c < 127; ++c) {
    const KeyPress press = KeyPressForCharacter(static_cast<std::uint8_t>(c));
    EXPECT_EQ(press.charCode, c);
    const KeyCap* cap = CapOfKey(press.keyCode);
    ASSERT_NE(cap, nullptr) << "character " << static_cast<char>(c);
    EXPECT_TRUE(cap->plain == c || cap->shifted == c) << "character " << static_cast<char>(c);
  }
}

TEST(KeyboardLayout, ControlCodesAreCtrlWithTheirLetterExceptTheKeysOfTheirOwn) {
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    const std::uint8_t control = CtrlCharacter(letter);
    EXPECT_EQ(control, CtrlCharacter(static_cast<char>(letter - 'a' + 'A')));
    EXPECT_EQ(control, letter - 'a' + 1);
    // These codes have keys of their own, and KeyPressForCharacter picks that key over the
    // letter's. The other codes go back to their letter: c gives 3, and 3 is typed on the key of
    // c.
    const bool ownKey =
        control == kBackspaceCharacter || control == kTabCharacter || control == kEnterCharacter;
    if (!ownKey) {
      EXPECT_EQ(KeyPressForCharacter(control).keyCode,
                KeyPressForCharacter(static_cast<std::uint8_t>(letter)).keyCode)
          << "Ctrl+" << letter;
    }
  }
  EXPECT_EQ(KeyPressForCharacter(kBackspaceCharacter).keyCode, keycode::kBackspace);
  EXPECT_EQ(KeyPressForCharacter(kTabCharacter).keyCode, keycode::kTab);
  EXPECT_EQ(KeyPressForCharacter(kEnterCharacter).keyCode, keycode::kEnter);
  EXPECT_EQ(KeyPressForCharacter(kEscCharacter).keyCode, keycode::kEsc);  // not Ctrl+[
  // A character the layout has no key for gives key code 0.
  EXPECT_EQ(KeyPressForCharacter(200).keyCode, 0);
}

TEST(KeyboardLayout, KeypadNumberKeysGiveDigitsOnlyWithNumLockAndOperatorsAlways) {
  for (const char cap : {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '.'}) {
    const KeyPress withNumLock = KeypadPress(cap, true);
    const KeyPress without = KeypadPress(cap, false);
    EXPECT_EQ(withNumLock.charCode, cap);
    EXPECT_EQ(without.charCode, 0) << cap;
    EXPECT_EQ(withNumLock.keyCode, without.keyCode) << cap;
    // Without Num Lock there is no character, so the key code is all that tells which key was
    // pressed.
    EXPECT_NE(without.keyCode, 0) << cap;
  }
  EXPECT_EQ(KeypadPress('.', false).keyCode, keycode::kDel);
  EXPECT_EQ(KeypadPress('5', false).keyCode, keycode::kKeypad5);
  for (const char cap : {'/', '*', '-', '+'}) {
    EXPECT_EQ(KeypadPress(cap, false).charCode, cap);
    EXPECT_EQ(KeypadPress(cap, true), KeypadPress(cap, false)) << cap;
    EXPECT_NE(KeypadPress(cap, false).keyCode, 0) << cap;
  }
  EXPECT_EQ(KeypadPress('x', true), KeyPress{});
}

}  // namespace
}  // namespace bandscope
