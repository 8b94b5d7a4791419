// Helpers of the shell's end-to-end tests: key-script pieces that reach the menu items
// and readers of the screen and the machine after a run.
#pragma once

#include <string>

#include "machine/machine.h"
#include "support/headless_session.h"
#include "support/menu_keys.h"

namespace bandscope::testing {

// A small image SCENE in the session directory: 16 lines of 16 pixels.
inline void WriteSmallImage(const HeadlessSession& session, const std::string& name = "SCENE") {
  session.WriteImage(name, 16, 16, 0, [](int line, int p) { return line * 16 + p; });
}

// Text of the displayed page from (row, column), length characters.
inline std::string TextAt(int row, int column, int length) {
  return HeadlessSession::TextRow(row).substr(static_cast<std::size_t>(column),
                                              static_cast<std::size_t>(length));
}

inline std::string PageText(int page, int row, int column, int length) {
  std::string text;
  for (int c = column; c < column + length; ++c) {
    text += static_cast<char>(TheMachine().video.Cell(page, row, c).character);
  }
  return text;
}

inline unsigned long Beeps() {
  return TheMachine().bell.Rings();
}

}  // namespace bandscope::testing
