// render_printout: `bandscope printout` under the name it had before it was a
// subcommand, for the build tree: render_printout [--dpi N] [STREAM] PAGE.png.
#include <iostream>
#include <vector>

#include "interop/command_line.h"

int main(int argc, char** argv) {
  char program[] = "render_printout";
  char command[] = "printout";
  std::vector<char*> arguments = {program, command};
  arguments.insert(arguments.end(), argv + 1, argv + argc);
  return bandscope::RunInteropCommand(static_cast<int>(arguments.size()), arguments.data(),
                                      std::cout, std::cerr);
}
