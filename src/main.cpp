// bandscope: in a window by default, headless with --headless; import, export and
// stats as subcommands, and --help and --version, run by bandscope-interop.
#include <cstring>
#include <filesystem>
#include <iostream>
#include <new>
#include <string>

#include "frontend/headless/headless_runner.h"
#include "frontend/platform/running_program.h"
#include "interop/subcommands.h"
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

// Replaces this process by bandscope-interop with the same arguments: it stands beside
// this program in a build, and in ../libexec/bandscope when installed.
int RunInteropProgram(char** argv) {
  std::error_code ec;
  const std::filesystem::path dir = bandscope::RunningProgramFolder();
  std::filesystem::path program = dir / bandscope::kInteropProgram;
  if (!std::filesystem::exists(program, ec)) {
    program = dir.parent_path() / "libexec" / "bandscope" / bandscope::kInteropProgram;
  }
  const std::string error = bandscope::ReplaceProcess(program, argv);
  std::cerr << "bandscope: cannot run " << program.string() << ": " << error << '\n';
  return 1;
}

// The window or the headless run, as the arguments say.
int RunProgram(int argc, char** argv) {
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

}  // namespace

int main(int argc, char** argv) {
  if (bandscope::IsInteropCommand(argc, argv)) return RunInteropProgram(argv);
  try {
    return RunProgram(argc, argv);
  } catch (const std::bad_alloc&) {
    // A key script or a file may ask for more than the machine has: say so rather than abort.
    std::cerr << "bandscope: out of memory: "
              << (HasArgument(argc, argv, "--headless") ? "the headless run" : "the window")
              << " stopped\n";
    return 1;
  }
}
