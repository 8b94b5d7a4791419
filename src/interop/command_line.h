// The subcommands import, export, stats and printout, and --help and --version (see
// subcommands.h for why they are a program of their own).
#pragma once

#include <ostream>

#include "interop/subcommands.h"

namespace bandscope {

// Runs it. Exit status 0 done, 1 failed (the reason on err), 2 bad command line.
int RunInteropCommand(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace bandscope
