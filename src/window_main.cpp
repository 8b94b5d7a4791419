// bandscope-window: the window front-end, to which bandscope hands every command line
// that is neither --headless nor a subcommand (it is the one that links SDL).
#include <iostream>
#include <new>
#include <string>

#include "frontend/sdl/window_runner.h"

int main(int argc, char** argv) {
  try {
    std::string error;
    const auto options = bandscope::ParseWindowArguments(argc, argv, error);
    if (!options) {
      std::cerr << "bandscope: " << error << '\n';
      return 2;
    }
    return bandscope::RunWindow(*options);
  } catch (const std::bad_alloc&) {
    // A file may ask for more than the machine has: say so rather than abort.
    std::cerr << "bandscope: out of memory: the window stopped\n";
    return 1;
  }
}
