// Random key presses for the soak, drawn from a generator started at a numbered value
// so that a failing run can be replayed. The keys are weighted by what the screen is
// asking for: menu moves on a menu, y/n on a question, a file name (one that exists
// or one that does not) in a name field, arrows and the lock toggles on a picture; undo
// and redo on every screen, more often on a menu.
#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "machine/hardware_types.h"
#include "machine/keyboard.h"
#include "machine/video.h"

namespace bandscope::soak {

enum class ScreenKind { kMenu, kQuestion, kLoadName, kSaveName, kOtherField, kPicture };

// What the displayed screen waits for, from its mode, the text cursor and the text of
// the cursor's row.
ScreenKind CurrentScreenKind(const Video& video);

class KeyPlanner {
 public:
  KeyPlanner(std::uint64_t start, std::vector<std::string> loadNames,
             std::vector<std::string> saveNames);

  // Appends the next few keys for a screen of this kind; may flip a lock toggle, which
  // the program sees from the next key it reads.
  void Plan(ScreenKind kind, std::deque<KeyPress>& keys, LockToggles& toggles);

  // A whole number in [low, high], from the same generator.
  std::uint64_t Between(std::uint64_t low, std::uint64_t high);

 private:
  int Pick(std::initializer_list<int> weights);
  void Type(const std::string& text, std::deque<KeyPress>& keys);
  KeyPress AnyKey();

  std::mt19937_64 random_;
  std::vector<std::string> loadNames_;
  std::vector<std::string> saveNames_;
};

// The key as key-script text, for printing the keys that led to a failure.
std::string ScriptTextOf(KeyPress key);

}  // namespace bandscope::soak
