// bandscope: in a window by default, headless with --headless; import, export and
// stats as subcommands, and --help and --version.
#include <cstring>
#include <iostream>
#include <string>

#include "frontend/headless/headless_runner.h"
#include "interop/command_line.h"
#ifdef BANDSCOPE_WITH_SDL
#include "frontend/sdl/window_runner.h"
#endif

namespace {

bool HasArgument(int argc, char** argv, const char* name) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], name) == 0) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (bandscope::IsInteropCommand(argc, argv)) {
    return bandscope::RunInteropCommand(argc, argv, std::cout, std::cerr);
  }
  std::string error;
  if (HasArgument(argc, argv, "--headless")) {
    const auto options = bandscope::ParseHeadlessArguments(argc, argv, error);
    if (!options) {
      std::cerr << "bandscope: " << error << '\n';
      return 2;
    }
    return bandscope::RunHeadlessFromOptions(*options);
  }
#ifdef BANDSCOPE_WITH_SDL
  const auto options = bandscope::ParseWindowArguments(argc, argv, error);
  if (!options) {
    std::cerr << "bandscope: " << error << '\n';
    return 2;
  }
  return bandscope::RunWindow(*options);
#else
  std::cerr << "bandscope: built without the window front-end; use --headless\n";
  return 2;
#endif
}
