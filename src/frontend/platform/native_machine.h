// The machine as a native front-end (the window, the headless run) starts it.
#pragma once

#include <string>

namespace bandscope {

// Puts TheMachine() in its power-on state and gives it what this host provides: the
// console font (kDefaultFontPath), the free space of the current directory's file
// system and the folder of the running program. Called before each run of the program;
// false, with the reason in error, when the font cannot be loaded.
bool StartNativeMachine(std::string& error);

}  // namespace bandscope
