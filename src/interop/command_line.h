// The command line beside the window and --headless: the subcommands import, export
// and stats, and --help and --version.
#pragma once

#include <ostream>
#include <string_view>

namespace bandscope {

// True when argv[1] names a subcommand or is --help, -h or --version.
bool IsInteropCommand(int argc, char** argv);

// Runs it. Exit status 0 done, 1 failed (the reason on err), 2 bad command line.
int RunInteropCommand(int argc, char** argv, std::ostream& out, std::ostream& err);

// The whole program's usage, as --help prints it.
std::string_view ProgramUsage();

}  // namespace bandscope
