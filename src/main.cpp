// bandscope: the command a user types. It runs the headless program itself (with
// --headless), and `stats` of its own images, and hands every other command line over
// to the program that does it: the window to bandscope-window, the other subcommands,
// --help and --version to bandscope-interop. Neither SDL nor GDAL is linked here, so a
// headless run or a batch of `stats` loads neither.
#include <cstring>
#include <filesystem>
#include <iostream>
#include <new>
#include <optional>
#include <string>

#include "commands/program_usage.h"
#include "commands/stats_command.h"
#include "frontend/headless/headless_runner.h"
#include "frontend/platform/running_program.h"
#include "interop/subcommands.h"

namespace {

#ifdef BANDSCOPE_WITH_SDL
constexpr const char* kWindowProgram = "bandscope-window";
#endif

bool HasArgument(int argc, char** argv, const char* name) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], name) == 0) return true;
  }
  return false;
}

// Replaces this process by the named program with the same arguments.
int HandOverTo(const char* name, char** argv) {
  const std::filesystem::path program =
      bandscope::CompanionProgramIn(bandscope::RunningProgramFolder(), name);
  const std::string error = bandscope::ReplaceProcess(program, argv);
  std::cerr << "bandscope: cannot run " << program.string() << ": " << error << '\n';
  return 1;
}

int RunHeadlessProgram(int argc, char** argv) {
  std::string error;
  const auto options = bandscope::ParseHeadlessArguments(argc, argv, error);
  if (!options) {
    std::cerr << "bandscope: " << error << '\n';
    return 2;
  }
  bandscope::Session session;
  return bandscope::RunHeadlessFromOptions(session, *options);
}

}  // namespace

int main(int argc, char** argv) {
  const bool stats = argc >= 2 && std::strcmp(argv[1], "stats") == 0;
  try {
    // Its own images are host files: no machine is needed to read them.
    if (stats) {
      if (const auto status = bandscope::RunStats(argc, argv, std::cout, std::cerr,
                                                  bandscope::StatsImages::kOwnOnly)) {
        return *status;
      }
    }
    if (bandscope::IsInteropCommand(argc, argv))
      return HandOverTo(bandscope::kInteropProgram, argv);
    // Neither the window nor a script takes a word of its own: a mistyped subcommand.
    if (argc >= 2 && argv[1][0] != '-') {
      std::cerr << "bandscope: " << bandscope::UnknownCommandMessage(argv[1]) << '\n';
      return 2;
    }
    if (!HasArgument(argc, argv, "--headless")) {
#ifdef BANDSCOPE_WITH_SDL
      return HandOverTo(kWindowProgram, argv);
#else
      std::cerr << "bandscope: built without the window front-end; use --headless\n";
      return 2;
#endif
    }
    return RunHeadlessProgram(argc, argv);
  } catch (const std::bad_alloc&) {
    // A key script or an image may ask for more than the machine has: say so rather
    // than abort.
    std::cerr << "bandscope: out of memory: " << (stats ? "stats" : "the headless run")
              << " stopped\n";
    return 1;
  }
}
