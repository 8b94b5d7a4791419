// The program's entry: start-up and the main loop, on whatever front-end has been
// attached to the machine.
#pragma once

#include <filesystem>

#include "shell/session.h"

namespace bandscope {

// Runs bandscope on the session, its machine bound to the calling thread for the run,
// until the user quits; the session's state starts afresh. Returns the exit status: 0
// after Esc in the main menu (having printed "Stop - Program terminated."), 1 when it
// could not start (the reason on standard error). A front-end that can give no more
// keys ends the run by throwing SessionEnded through it.
int RunBandscope(Session& session);

// Where the bundled help file and samples are when not in the current directory:
// ../share/bandscope beside the running program (TheMachine().programFolder, set by
// the front-end) when that folder exists, else the folder the build names.
std::filesystem::path AssetDirectory();

}  // namespace bandscope
