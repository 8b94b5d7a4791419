#include "frontend/sdl/window_runner.h"

#include <SDL.h>

#include <charconv>
#include <cstring>
#include <iostream>
#include <string_view>

#include "frontend/platform/native_machine.h"
#include "frontend/sdl/window_bell.h"
#include "frontend/sdl/window_key_source.h"
#include "frontend/sdl/window_view.h"
#include "machine/machine.h"
#include "shell/program.h"

namespace bandscope {
namespace {

constexpr int kMaxScale = 8;

// Detaches the window's key source and bell from the machine however the run ends.
class MachineAttachment {
 public:
  MachineAttachment(KeySource& keys, BellSink& bell) {
    TheMachine().keyboard.SetSource(&keys);
    TheMachine().bell.SetSink(&bell);
  }
  ~MachineAttachment() {
    TheMachine().keyboard.SetSource(nullptr);
    TheMachine().bell.SetSink(nullptr);
  }
  MachineAttachment(const MachineAttachment&) = delete;
  MachineAttachment& operator=(const MachineAttachment&) = delete;
};

int RunInWindow(const WindowOptions& options) {
  WindowView view(options);
  if (!view.ok()) {
    std::cerr << "bandscope: " << view.error() << '\n';
    return 1;
  }
  WindowBell bell;
  WindowKeySource keys(view);
  MachineAttachment attachment(keys, bell);
  try {
    return RunBandscope();
  } catch (const SessionEnded& ended) {
    return ended.exitStatus;
  }
}

}  // namespace

std::optional<WindowOptions> ParseWindowArguments(int argc, char** argv, std::string& error) {
  WindowOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--fullscreen") {
      options.fullscreen = true;
    } else if (arg == "--scale") {
      if (i + 1 >= argc) {
        error = "--scale needs a number";
        return std::nullopt;
      }
      const std::string_view value = argv[++i];
      int scale = 0;
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), scale);
      if (ec != std::errc{} || end != value.data() + value.size() || scale < 1 ||
          scale > kMaxScale) {
        error = "--scale takes a whole number from 1 to " + std::to_string(kMaxScale) +
                ", not \"" + std::string(value) + "\"";
        return std::nullopt;
      }
      options.scale = scale;
    } else {
      error = "unknown argument \"" + std::string(arg) +
              "\" (the window takes --scale N and --fullscreen; see --headless for scripts)";
      return std::nullopt;
    }
  }
  return options;
}

int RunWindow(const WindowOptions& options) {
  std::string error;
  if (!StartNativeMachine(error)) {
    std::cerr << "bandscope: " << error << '\n';
    return 1;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::cerr << "bandscope: cannot start the window: " << SDL_GetError() << '\n';
    return 1;
  }
  const int status = RunInWindow(options);
  SDL_Quit();
  return status;
}

}  // namespace bandscope
