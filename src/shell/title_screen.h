// The title screen: the program's name in block letters and the offer of general help.
#pragma once

namespace bandscope {

// Shows the title screen on text page 0 and waits for one key; H or h first opens the
// general help topic.
void ShowTitleScreen();

}  // namespace bandscope
