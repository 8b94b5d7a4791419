// The window's keys written as a key script and read back by the key-script parser and
// player: every press the window can give plays as the same press with the same lock
// toggles, or, where the language has no text for it, as a press the program's key
// readers cannot tell from it (the same character, the same arrow); repeats fold and
// toggles are written where they change.
#include "frontend/sdl/key_script_writer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "frontend/script/key_script.h"
#include "frontend/script/script_player.h"
#include "frontend/sdl/key_translation.h"
#include "machine/keyboard_layout.h"
#include "machine/machine.h"

namespace bandscope {
namespace {

struct Played {
  KeyPress press;
  LockToggles toggles;
};

// The presses a script gives when played with the toggles off, as a run starts, each
// with the toggles it is read with.
std::vector<Played> Play(const std::string& script) {
  const ParsedKeyScript parsed = ParseKeyScript(script);
  EXPECT_FALSE(parsed.error) << parsed.error->Describe() << " in\n" << script;
  TheMachine().keyboard.Toggles() = {};
  ScriptPlayer player(script);
  std::vector<Played> played;
  while (const auto press = player.NextPress([](const ShotRequest&) {})) {
    played.push_back({*press, TheMachine().keyboard.Toggles()});
  }
  return played;
}

bool SameToggles(const LockToggles& a, const LockToggles& b) {
  return a.caps == b.caps && a.num == b.num && a.scroll == b.scroll;
}

// The arrow a key code stands for, 0 for none: with the character, all a key reader
// looks at.
int ArrowOf(std::uint8_t keyCode) {
  for (const std::uint8_t arrow : {keycode::kUp, keycode::kDown, keycode::kLeft, keycode::kRight}) {
    if (keyCode == arrow) return arrow;
  }
  return 0;
}

// Every press the window gives: the key-down of every key with every mix of Shift,
// Ctrl, left Alt, Caps Lock and Num Lock, its key symbol from SDL's US keymap; then,
// for each key that types text, every character any layout or input method could
// type on it; and text without a key.
std::vector<KeyEvent> WindowPresses() {
  std::vector<KeyEvent> events;
  std::set<std::uint8_t> typingKeyCodes;
  const Uint16 modifiers[] = {KMOD_LSHIFT, KMOD_LCTRL, KMOD_LALT, KMOD_CAPS, KMOD_NUM};
  for (int s = 0; s < SDL_NUM_SCANCODES; ++s) {
    const auto scancode = static_cast<SDL_Scancode>(s);
    for (unsigned mix = 0; mix < (1u << std::size(modifiers)); ++mix) {
      SDL_Keysym keysym{};
      keysym.scancode = scancode;
      keysym.sym = SDL_GetKeyFromScancode(scancode);
      for (std::size_t m = 0; m < std::size(modifiers); ++m) {
        if ((mix & (1u << m)) != 0) keysym.mod = static_cast<Uint16>(keysym.mod | modifiers[m]);
      }
      const LockToggles locks = TogglesFromModState(static_cast<SDL_Keymod>(keysym.mod));
      const auto press = TranslateKeyDown(keysym, locks.num);
      if (!press) continue;
      events.push_back(
          {*press, TogglesForKey(locks, press->keyCode, static_cast<SDL_Keymod>(keysym.mod))});
      if (TakesTextInput(keysym)) typingKeyCodes.insert(press->keyCode);
    }
  }
  for (const std::uint8_t keyCode : typingKeyCodes) {
    for (int c = ' '; c <= 0xFF; ++c)
      events.push_back({{static_cast<std::uint8_t>(c), keyCode}, {}});
  }
  for (int c = ' '; c <= 0xFF; ++c) events.push_back({{static_cast<std::uint8_t>(c), 0}, {}});
  return events;
}

class KeyScriptWriterTest : public ::testing::Test {
 protected:
  // SDL's US keymap comes with its video, here on the driver that shows nothing.
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  void TearDown() override { SDL_Quit(); }
};

TEST_F(KeyScriptWriterTest, EveryWindowPressPlaysAsThatPressOrOneNoReaderTellsFromIt) {
  const std::vector<KeyEvent> events = WindowPresses();
  ASSERT_GT(events.size(), 10000u);
  int exact = 0;
  for (const KeyEvent& event : events) {
    KeyScriptWriter writer;
    writer.Add(event);
    const std::string& text = writer.Text();
    const std::vector<Played> played = Play(text);
    const std::string what = "character " + std::to_string(event.press.charCode) + ", key code " +
                             std::to_string(event.press.keyCode) + ": " + text;
    if (event.press.charCode == 10) {
      // Ctrl+J: no script text types a line feed; the comment says so.
      EXPECT_TRUE(played.empty()) << what;
      EXPECT_NE(text.find("no key script types it"), std::string::npos) << what;
      continue;
    }
    ASSERT_EQ(played.size(), 1u) << what;
    EXPECT_TRUE(SameToggles(played[0].toggles, event.toggles)) << what;
    if (played[0].press == event.press) {
      ++exact;
      EXPECT_EQ(text.find("<#"), std::string::npos) << "an exact press needs no comment: " << what;
      continue;
    }
    EXPECT_EQ(played[0].press.charCode, event.press.charCode) << what;
    EXPECT_EQ(ArrowOf(played[0].press.keyCode), ArrowOf(event.press.keyCode)) << what;
    EXPECT_NE(text.find("<# character " + std::to_string(event.press.charCode) + " with key code " +
                        std::to_string(event.press.keyCode)),
              std::string::npos)
        << "a stand-in is named in a comment: " << what;
  }
  EXPECT_GT(exact, 1000);
}

TEST_F(KeyScriptWriterTest, EveryPressTheLanguageNamesIsWrittenExactly) {
  // What a script can type, each press with the Num Lock it needs.
  std::vector<KeyEvent> typeable;
  for (int c = 1; c <= 0xFF; ++c) {
    if (c == 10 || c == 13) continue;  // line breaks
    typeable.push_back({KeyPressForCharacter(static_cast<std::uint8_t>(c)), {}});
  }
  for (const char* name :
       {"Esc", "Enter", "Space", "Backspace", "Tab", "Up", "Down", "Left", "Right", "Home", "End",
        "PgUp", "PgDn", "Ins", "Del", "F1", "F5", "F10", "Lt"}) {
    const std::vector<Played> named = Play(std::string("<") + name + ">");
    ASSERT_EQ(named.size(), 1u) << name;
    typeable.push_back({named[0].press, {}});
  }
  for (const bool numLock : {false, true}) {
    for (int digit = 0; digit <= 9; ++digit) {
      typeable.push_back({KeypadKeyPress(KeypadKey{digit}, numLock), {false, numLock, false}});
    }
  }
  for (const KeyEvent& event : typeable) {
    KeyScriptWriter writer;
    writer.Add(event);
    const std::vector<Played> played = Play(writer.Text());
    ASSERT_EQ(played.size(), 1u) << writer.Text();
    EXPECT_EQ(played[0].press, event.press) << writer.Text();
    EXPECT_TRUE(SameToggles(played[0].toggles, event.toggles)) << writer.Text();
  }
}

TEST_F(KeyScriptWriterTest, FoldsRepeatsWritesToggleChangesAndBreaksLinesAfterEnter) {
  const KeyPress down{0, keycode::kDown};
  const KeyPress enter = KeyPressForCharacter(kEnterCharacter);
  const KeyPress lt = KeyPressForCharacter('<');
  const KeyPress blank = KeyPressForCharacter(' ');
  const LockToggles none;
  const LockToggles caps{true, false, false};
  const std::vector<KeyEvent> events = {
      {down, none},
      {down, none},
      {down, caps},
      {down, caps},
      {lt, none},
      {lt, none},
      {KeyPressForCharacter('a'), none},
      {KeyPressForCharacter('a'), none},
      {blank, none},
      {blank, none},
      {enter, none},
      {enter, none},
      {down, none},
  };
  KeyScriptWriter writer;
  for (const KeyEvent& event : events) writer.Add(event);
  // A blank is named, so that no editor trimming lines can lose one.
  EXPECT_EQ(writer.Text(),
            "<Down*2><CapsLock><Down*2><CapsLock><Lt*2>aa<Space*2><Enter*2>\n<Down>");
  const std::vector<Played> played = Play(writer.Text());
  ASSERT_EQ(played.size(), events.size());
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(played[i].press, events[i].press) << i;
    EXPECT_TRUE(SameToggles(played[i].toggles, events[i].toggles)) << i;
  }
}

// A pointer event is its token, between keys that still fold around it, and never folds.
TEST_F(KeyScriptWriterTest, WritesPointerEventsAsTheirTokens) {
  const KeyPress down{0, keycode::kDown};
  const PointerEvent click{.kind = PointerEvent::Kind::kClick, .x = 12, .y = 34};
  KeyScriptWriter writer;
  writer.Add({down, {}});
  writer.AddPointer(click);
  writer.AddPointer(click);
  writer.AddPointer({.kind = PointerEvent::Kind::kDrag, .x = 1, .y = 2, .toX = 3, .toY = 4});
  writer.AddPointer({.kind = PointerEvent::Kind::kWheel, .steps = -2});
  writer.Add({down, {}});
  writer.Add({down, {}});
  EXPECT_EQ(writer.Text(),
            "<Down><Click 12 34><Click 12 34><Drag 1 2 3 4><Wheel -2><Down*2>");
  const ParsedKeyScript parsed = ParseKeyScript(writer.Text());
  ASSERT_FALSE(parsed.error) << parsed.error->Describe();
  ASSERT_EQ(parsed.steps.size(), 6U);
  EXPECT_EQ(parsed.steps[1], ScriptStep(click));
}

TEST_F(KeyScriptWriterTest, LongTypingIsBrokenIntoLinesThatStillPlayTheSameKeys) {
  KeyScriptWriter writer;
  const std::string typed(500, 'x');
  for (const char c : typed) writer.Add({KeyPressForCharacter(static_cast<std::uint8_t>(c)), {}});
  const std::string& text = writer.Text();
  std::size_t lineStart = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos;
       end = text.find('\n', lineStart)) {
    EXPECT_LE(end - lineStart, 80u);
    lineStart = end + 1;
  }
  EXPECT_LE(text.size() - lineStart, 80u);
  EXPECT_EQ(Play(text).size(), typed.size());
}

}  // namespace
}  // namespace bandscope
