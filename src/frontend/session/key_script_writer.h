// A front-end's key presses written in the key-script language (docs/headless.md), so
// that `bandscope --headless --keys FILE` plays the session again: each press as
// the text that types it (characters as themselves, but `<` as <Lt> and the blank as
// <Space>; named keys as <Enter>, <Up>, <KP8> ...), a lock toggle written where it
// changes, a named key pressed again and again folded (<Down*3>), a line break after
// each Enter. A mouse event is written as its pointer token (<Click X Y>, <Drag ...>),
// never as the keys it became.
//
// A few presses have no text of their own in the language: Ctrl+H, Ctrl+I and Ctrl+M
// (their key codes are not those of Backspace, Tab and Enter), Alt with a key, Shift+Tab,
// F11, the keypad's operators, text typed through an input method, and characters a
// non-US layout types on another key. Each is written, after a comment naming it, as
// the press of the same character (a key without character or arrow when it has no
// character): the program's key readers tell presses apart only by their character and
// by the arrow keys, so the session plays the same. Ctrl+J alone is lost: no script
// text types character 10 (a line break only lays a script out), so only its comment
// is written.
#pragma once

#include <cstddef>
#include <string>

#include "machine/hardware_types.h"
#include "pointer/pointer_event.h"

namespace bandscope {

class KeyScriptWriter {
 public:
  // Appends a press read with these toggles; all three are off before the first.
  void Add(const KeyEvent& event);
  // Appends a pointer event as its token (<Click X Y> ...); it never folds.
  void AddPointer(const PointerEvent& event);

  // The script so far.
  const std::string& Text() const { return text_; }

 private:
  void AddToggle(bool now, bool& before, const char* name);
  void Append(const std::string& token, bool folds);

  std::string text_;
  LockToggles toggles_;
  // The last token, while the next one may fold into it: its text, where it starts
  // and how many times it has been pressed.
  std::string lastToken_;
  std::size_t lastStart_ = 0;
  int lastCount_ = 0;
};

}  // namespace bandscope
