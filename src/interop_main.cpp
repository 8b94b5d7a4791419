// bandscope-interop: the import, export, stats and printout subcommands, --help and
// --version, which bandscope hands over to this program (it is the one that links GDAL).
#include <iostream>
#include <new>
#include <string>

#include "interop/command_line.h"

int main(int argc, char** argv) {
  // The subcommands read and write host files: no machine runs here.
  try {
    return bandscope::RunInteropCommand(argc, argv, std::cout, std::cerr);
  } catch (const std::bad_alloc&) {
    // A file can declare sizes beyond any memory: say so rather than abort.
    const std::string command = argc >= 2 ? argv[1] : "the command";
    std::cerr << "bandscope: out of memory: " << command << " stopped\n";
    return 1;
  }
}
