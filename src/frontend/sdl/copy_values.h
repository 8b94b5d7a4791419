// Ctrl+C in the window: the numbers of the screen that waits, as tab-separated text on
// the clipboard, to paste into a spreadsheet or a report.
#pragma once

#include <string>

#include "screen/key_input.h"
#include "state/app_state.h"

namespace bandscope {

// Puts the table of the waiting screen on the clipboard (a screen without numbers puts
// nothing there) and returns what the window title adds: " - copied 256 rows".
std::string CopyValuesNotice(const KeyWait& wait, const AppState& state);

}  // namespace bandscope
