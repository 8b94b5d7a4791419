// Key presses and pointer events written as a key script and read back by the
// key-script parser and player: every press the language names is written exactly,
// repeats fold, toggles are written where they change, lines break after Enter and
// between tokens, and pointer events are their tokens.
#include "frontend/session/key_script_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/script/key_script.h"
#include "machine/keyboard_layout.h"
#include "support/played_keys.h"

namespace bandscope {
namespace {

using testing::Play;
using testing::Played;
using testing::SameToggles;

TEST(KeyScriptWriter, EveryPressTheLanguageNamesIsWrittenExactly) {
  // What a script can type, each press with the Num Lock it needs.
  std::vector<KeyEvent> typeable;
  for (int c = 1; c <= 0xFF; ++c) {
    if (c == 10 || c == 13) continue;  // line breaks
    typeable.push_back({KeyPressForCharacter(static_cast<std::uint8_t>(c)), {}});
  }
  for (const char* name :
       {"Esc",  "Enter", "Space", "Backspace", "Tab", "Up", "Down", "Left", "Right", "Home", "End",
        "PgUp", "PgDn",  "Ins",   "Del",       "F1",  "F5", "F10",  "Lt",   "Undo",  "Redo"}) {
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

TEST(KeyScriptWriter, FoldsRepeatsWritesToggleChangesAndBreaksLinesAfterEnter) {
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
TEST(KeyScriptWriter, WritesPointerEventsAsTheirTokens) {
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
  EXPECT_EQ(writer.Text(), "<Down><Click 12 34><Click 12 34><Drag 1 2 3 4><Wheel -2><Down*2>");
  const ParsedKeyScript parsed = ParseKeyScript(writer.Text());
  ASSERT_FALSE(parsed.error) << parsed.error->Describe();
  ASSERT_EQ(parsed.steps.size(), 6U);
  EXPECT_EQ(parsed.steps[1], ScriptStep(click));
}

TEST(KeyScriptWriter, LongTypingIsBrokenIntoLinesThatStillPlayTheSameKeys) {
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
