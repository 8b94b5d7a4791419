// The web page's keys: the browser's key events, the mouse and touch on the screen as
// the keys the pointer translator gives them on the screen then waiting, and key
// scripts the page hands over (for tests and demos), each played before the events that
// came after it. Every key is kept as the session's key script, and the screen's text
// and description are handed to the page for its screen reader region. While it waits the
// core shows the screen, draws the blink phases, and does the page's other requests:
// importing an uploaded picture, showing the printout, handing over the screen's numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frontend/render/screen_renderer.h"
#include "frontend/script/script_player.h"
#include "frontend/session/event_backlog.h"
#include "frontend/session/key_script_writer.h"
#include "machine/keyboard.h"
#include "pointer/pointer_translator.h"
#include "state/app_state.h"

namespace bandscope {

class WebKeySource : public KeySource {
 public:
  // state: the session's, read for the words the screen reader region is given.
  explicit WebKeySource(const AppState& state) : state_(state) {}

  KeyPress NextKey() override;
  // Forgets the keys of the session so far: the program starts again.
  void StartSession();

 private:
  void Present(BlinkPhase phase);
  void ImportPicture();
  void ShowPrintout();
  // Hands the page the numbers of the screen that waits, as the window's Ctrl+C copies them.
  void ShowValues();

  // Hands the page the session's keys as a key script when they changed.
  void ShowSession();
  // Hands the page the screen's text and its description when they changed.
  void ShowScreenText();

  const AppState& state_;
  std::string shownText_;  // the screen's text and description the page has
  std::string shownDescription_;
  ScriptPlayer script_;
  // Every key the program read (typed, scripted) and every pointer event, written as
  // `--record` writes a window session, for the page's "Download session".
  KeyScriptWriter session_;
  std::size_t sessionShown_ = std::string::npos;  // the size of the text the page has
  std::string titleShown_;                        // the status line the page's title shows
  PointerTranslator translator_;
  QueuedKeys pointerKeys_;  // the keys of the last pointer event still to give
  std::vector<std::uint8_t> rgb_;
  std::uint64_t blinkClock_ = 0;  // the blink clock, advanced by the page's ticks
  // The page's locks under the last key's held Shift and Ctrl, put back at the next
  // wait so that a held key is never shown, or sent back, as a lock.
  std::optional<LockToggles> locks_;
  bool keysSinceWait_ = true;  // keys were handed to the program since the last wait
};

}  // namespace bandscope
