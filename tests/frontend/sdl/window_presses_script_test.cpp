// Every press the window gives, written by the key-script writer and played back: it
// plays as that press with the same lock toggles, or, where the language has no text
// for it, as a press the program's key readers cannot tell from it (the same
// character, the same arrow), named in a comment.
#include <SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "frontend/sdl/key_translation.h"
#include "frontend/session/key_script_writer.h"
#include "support/played_keys.h"

namespace bandscope {
namespace {

using testing::ArrowOf;
using testing::Play;
using testing::Played;
using testing::SameToggles;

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

}  // namespace
}  // namespace bandscope
