// The key-script language of the headless front-end: plain characters are key
// presses, <Name> and <Name*N> named keys, <CapsLock> and its kin flip a lock toggle,
// <Click X Y>, <RightClick X Y>, <Drag X1 Y1 X2 Y2> and <Wheel N> are pointer events
// at screen coordinates, <Shot NAME> asks for a snapshot and <# ...> is a comment.
// Parsing turns the text into steps, a repeat staying one step with its count; the
// key source (script_player.h) reads them as it plays, one press at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "machine/hardware_types.h"
#include "machine/keyboard_layout.h"  // a plain character is KeyPressForCharacter's press
#include "pointer/pointer_event.h"

namespace bandscope {

enum class LockToggle { kCaps, kNum, kScroll };

// A numeric-keypad key: what it reports depends on Num Lock when it is delivered.
struct KeypadKey {
  int digit = 0;

  friend bool operator==(const KeypadKey&, const KeypadKey&) = default;
};

struct ShotRequest {
  std::string name;

  friend bool operator==(const ShotRequest&, const ShotRequest&) = default;
};

// A pointer event becomes keys only when its turn comes: the screen then waiting
// decides which (pointer/pointer_translator.h).
using ScriptAction = std::variant<KeyPress, KeypadKey, LockToggle, ShotRequest, PointerEvent>;

// An action done count times in a row (<Down*5> is one step of count 5), so that a
// parsed script takes memory in proportion to its text, whatever its repeat counts.
struct ScriptStep {
  template <typename Action>
  requires std::is_constructible_v<ScriptAction, Action> ScriptStep(
      Action stepAction, int stepCount = 1)  // implicit: a plain action is one step
      : action(std::move(stepAction)), count(stepCount) {}

  ScriptAction action;
  int count = 1;  // 1 .. kMaxRepeat

  friend bool operator==(const ScriptStep&, const ScriptStep&) = default;
};

// The largest N of <Name*N>: long enough for any real script.
inline constexpr int kMaxRepeat = 100000;

struct KeyScriptError {
  int line = 0;    // 1-based
  int column = 0;  // 1-based, counted in characters
  std::string message;

  // "line L, column C: message"
  std::string Describe() const;
};

class KeyScriptParser;

// Reads a script's steps one at a time, so that playing a script takes no memory
// beyond its text however many keys it holds. The text must outlive the reader.
class KeyScriptReader {
 public:
  explicit KeyScriptReader(std::string_view text);
  ~KeyScriptReader();
  KeyScriptReader(KeyScriptReader&&) noexcept;
  KeyScriptReader& operator=(KeyScriptReader&&) noexcept;

  // The next step; nothing at the end of the text or at its first error.
  std::optional<ScriptStep> Next();
  // Set once Next() has met a part of the text that does not parse.
  const std::optional<KeyScriptError>& Error() const;

 private:
  std::unique_ptr<KeyScriptParser> parser_;
};

struct ParsedKeyScript {
  std::vector<ScriptStep> steps;
  std::optional<KeyScriptError> error;  // set when the text does not parse
};

ParsedKeyScript ParseKeyScript(std::string_view text);

// The first error of the text, found without keeping its steps: a script is checked
// whole before it plays, then read again step by step (KeyScriptReader).
std::optional<KeyScriptError> CheckKeyScript(std::string_view text);

// The token that writes a pointer event: <Click 10 20>, <Drag 1 2 3 4>, <Wheel -2>.
std::string PointerToken(const PointerEvent& event);

// The press of the keypad's digit key (KeypadPress): with Num Lock on, the digit with
// the keypad key's code; with it off, the navigation key of that keypad key (character
// 0, the same key code).
KeyPress KeypadKeyPress(KeypadKey key, bool numLock);

}  // namespace bandscope
