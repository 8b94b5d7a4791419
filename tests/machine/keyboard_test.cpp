// The keyboard hands each key press over with the lock toggles in force when it is
// taken, so that a front-end can set the toggles a key was typed with just before
// giving it.
#include "machine/keyboard.h"

#include <gtest/gtest.h>

namespace bandscope {
namespace {

// Gives one key, setting the toggles it was typed with first, as the window does.
class TypedWithCapsLock : public KeySource {
 public:
  explicit TypedWithCapsLock(Keyboard& keyboard) : keyboard_(keyboard) {}
  KeyPress NextKey() override {
    keyboard_.Toggles().caps = true;
    return KeyPress{0, keycode::kUp};
  }

 private:
  Keyboard& keyboard_;
};

TEST(Keyboard, AQueuedKeyCarriesTheTogglesOfTheMomentItIsTaken) {
  Keyboard keyboard;
  keyboard.Push(KeyPress{0, keycode::kLeft});
  keyboard.Toggles().scroll = true;
  const KeyEvent event = keyboard.WaitKey();
  EXPECT_EQ(event.press, (KeyPress{0, keycode::kLeft}));
  EXPECT_TRUE(event.toggles.scroll);
  EXPECT_FALSE(event.toggles.caps);
  EXPECT_FALSE(event.toggles.num);
}

TEST(Keyboard, AKeyFromTheSourceCarriesTheTogglesTheSourceSet) {
  Keyboard keyboard;
  TypedWithCapsLock source(keyboard);
  keyboard.SetSource(&source);
  const KeyEvent event = keyboard.WaitKey();
  EXPECT_EQ(event.press, (KeyPress{0, keycode::kUp}));
  EXPECT_TRUE(event.toggles.caps);
  EXPECT_FALSE(event.toggles.scroll);
}

}  // namespace
}  // namespace bandscope
