// The command-line subcommands beside the window and --headless. They run in their own
// program, bandscope-interop, so that neither the headless program nor the window
// loads GDAL and its many libraries at every start; `stats` of bandscope's own images
// is answered by the command itself (commands/stats_command.h).
#pragma once

#include <cstring>

namespace bandscope {

inline constexpr const char* kInteropProgram = "bandscope-interop";

// True when argv[1] names a subcommand or is --help, -h or --version.
inline bool IsInteropCommand(int argc, char** argv) {
  if (argc < 2) return false;
  for (const char* name : {"import", "export", "stats", "printout", "--help", "-h", "--version"}) {
    if (std::strcmp(argv[1], name) == 0) return true;
  }
  return false;
}

}  // namespace bandscope
