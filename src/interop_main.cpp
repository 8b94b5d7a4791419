// bandscope-interop: the import, export and stats subcommands, which bandscope hands
// over to this program (it is the one that links GDAL).
#include <iostream>

#include "interop/command_line.h"

int main(int argc, char** argv) {
  return bandscope::RunInteropCommand(argc, argv, std::cout, std::cerr);
}
