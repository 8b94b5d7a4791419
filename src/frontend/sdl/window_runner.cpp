/*
 * Reads the window's command line into options and runs one session in an SDL window, giving the
 * exit status. RunWindow opens the display, RunStartedWindow then prepares the machine, the
 * working folder and the key record, and RunInWindow makes the view and bell and hands control to
 * RunBandscope. Each of these three prints its own fault and returns kCannotStart, so a later one
 * starts only on what the earlier made ready. One StartUpMessages passes through them all, and the
 * libraries' held text is printed only when the view fails.
 */
#include "frontend/sdl/window_runner.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string_view>
#include <system_error>
#include <vector>

#include "frontend/platform/native_machine.h"
#include "frontend/sdl/start_up_messages.h"
#include "frontend/sdl/visual_bell.h"
#include "frontend/sdl/window_bell.h"
#include "frontend/sdl/window_key_source.h"
#include "frontend/sdl/window_view.h"
#include "frontend/sdl/x11_wake_up_errors.h"
#include "frontend/session/session_recorder.h"
#include "frontend/session/user_folder.h"
#include "machine/machine.h"
#include "shell/program.h"

namespace bandscope {
namespace {

constexpr int kMaxScale = 8;
constexpr int kCannotStart = 1;

// Detaches the window's key source and bell from the machine however the run ends.
class MachineAttachment {
 public:
  // The machine is handed plain pointers, so keys and bell must outlive this object; RunInWindow
  // declares it after both, which makes it the first destroyed.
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

// SDL falls back to these drivers where there is no display: they show nothing, so
// the program would wait for keys that cannot come.
bool ShowsNothing(const char* driver) {
  // SDL_GetCurrentVideoDriver gives null when no video driver is running, and strcmp must not see
  // that.
  return driver != nullptr &&
         (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// A variable set to nothing counts as not set.
bool AskedForVideoDriver() {
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  return asked != nullptr && *asked != '\0';
}

// Starts SDL's video on a display the user can see.
bool OpenDisplay(StartUpMessages& messages) {
  bool started = false;
  IgnoreWakeUpsOfClosedWindows();
  messages.Quietly([&started] { started = SDL_Init(SDL_INIT_VIDEO) == 0; });
  // A driver the user named is accepted even if it shows nothing: SDL_VIDEODRIVER=dummy passes,
  // while dummy reached by SDL's own fallback is refused.
  if (started && (AskedForVideoDriver() || !ShowsNothing(SDL_GetCurrentVideoDriver()))) return true;
  // RunWindow returns at once when this function fails, without its own SDL_Quit, so a started SDL
  // has to be shut down here.
  if (started) SDL_Quit();
  return false;
}

// Moves to the folder the window works in: the user folder, made and given its samples first, or
// --workdir's; the current folder stays without either.
bool EnterWorkingFolder(const WindowOptions& options, std::string& error) {
  std::filesystem::path folder = options.workDir;
  if (options.userFolder) {
    const auto user = UserFolderFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (!user) {
      error = "--user-folder needs HOME or XDG_DATA_HOME set to an absolute folder";
      return false;
    }
    if (!PrepareUserFolder(*user, AssetDirectory() / "samples", error)) return false;
    folder = *user;
  }
  if (folder.empty()) return true;
  std::error_code ec;
  std::filesystem::current_path(folder, ec);
  // error is written only on failure; RunStartedWindow prints it.
  if (ec) error = "cannot work in the folder " + folder.string() + ": " + ec.message();
  return !ec;
}

int RunInWindow(Session& session, const WindowOptions& options, StartUpMessages& messages,
                SessionRecorder* recorder) {
  // Optional, because both must be built inside the Quietly call yet live until the session is
  // over. The bell is destroyed before the view.
  std::optional<WindowView> view;
  std::optional<WindowBell> bell;
  messages.Quietly([&] {
    view.emplace(options);
    // The bell stays empty when the view failed; the check of view->ok() below returns before
    // anything dereferences it.
    if (view->ok()) bell.emplace();
  });
  if (!view->ok()) {
    std::cerr << "bandscope: " << view->error() << '\n';
    messages.PrintTo(std::cerr);
    return kCannotStart;
  }
  VisualBell visualBell;
  // Without an option on the command line the title flashes only when no audio device opened;
  // --visual-bell or --no-visual-bell decides it regardless of audio.
  if (options.visualBell.value_or(!bell->HasAudio())) bell->SetVisual(&visualBell);
  WindowKeySource keys(*view, session.state, &visualBell, recorder, &*bell);
  MachineAttachment attachment(keys, *bell);
  // Closing the window makes NextKey throw SessionEnded from deep inside the program; it unwinds
  // to here and becomes an ordinary exit status, 0 in that case.
  try {
    return RunBandscope(session);
  } catch (const SessionEnded& ended) {
    return ended.exitStatus;
  }
}

int RunStartedWindow(const WindowOptions& options, StartUpMessages& messages) {
  Session session;
  const MachineBinding bound(session.machine);
  std::string error;
  if (!StartNativeMachine(error) || !EnterWorkingFolder(options, error)) {
    std::cerr << "bandscope: " << error << '\n';
    return kCannotStart;
  }
  std::optional<SessionRecorder> recorder;
  if (!options.recordFile.empty()) {
    recorder.emplace(options.recordFile);
    // Saving once before the session turns a record that cannot be written into a failure to
    // start, instead of keys lost at the end.
    if (!recorder->Save(error)) {
      std::cerr << "bandscope: cannot record the keys: " << error << '\n';
      return kCannotStart;
    }
  }
  const int status = RunInWindow(session, options, messages, recorder ? &*recorder : nullptr);
  // A failure here is reported but leaves the session's own status unchanged.
  if (recorder && !recorder->Save(error)) {
    std::cerr << "bandscope: the last keys of the session were not recorded: " << error << '\n';
  }
  return status;
}

std::optional<int> ParseScale(std::string_view value) {
  int scale = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), scale);
  // from_chars stops at the first character that is no digit, so "3x" parses as 3 and is refused
  // because end falls short; "0" and "9" fail the range, and a number too large for int sets ec.
  if (ec != std::errc{} || end != value.data() + value.size() || scale < 1 || scale > kMaxScale) {
    return std::nullopt;
  }
  return scale;
}

}  // namespace

std::optional<WindowOptions> ParseWindowArguments(int argc, char** argv, std::string& error) {
  WindowOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool takesValue =
        arg == "--scale" || arg == "--workdir" || arg == "--record" || arg == "--renderer";
    // Checked before the branches, so each argv[++i] below has a value to read. Refusing empty
    // values also lets an empty workDir or recordFile mean that the option was not given.
    if (takesValue && (i + 1 >= argc || *argv[i + 1] == '\0')) {
      error = std::string(arg) + (arg == "--scale"      ? " needs a number"
                                  : arg == "--renderer" ? " needs a name"
                                                        : " needs a path");
      return std::nullopt;
    }
    if (arg == "--fullscreen") {
      options.fullscreen = true;
    } else if (arg == "--scale") {
      const std::string_view value = argv[++i];
      const auto scale = ParseScale(value);
      if (!scale) {
        error = "--scale takes a whole number from 1 to " + std::to_string(kMaxScale) + ", not \"" +
                std::string(value) + "\"";
        return std::nullopt;
      }
      options.scale = *scale;
    } else if (arg == "--workdir") {
      options.workDir = argv[++i];
    } else if (arg == "--user-folder") {
      options.userFolder = true;
    } else if (arg == "--record") {
      std::error_code ec;
      // Made absolute now because EnterWorkingFolder changes the current folder before the
      // recorder is made: started in /tmp with --workdir /srv, "--record keys" still means
      // /tmp/keys.
      options.recordFile = std::filesystem::absolute(argv[++i], ec);
      if (ec) {
        error = "--record: cannot tell the current folder: " + ec.message();
        return std::nullopt;
      }
    } else if (arg == "--visual-bell" || arg == "--no-visual-bell") {
      // The later of the two wins; with neither, the option stays unset and RunInWindow chooses by
      // the audio device.
      options.visualBell = arg == "--visual-bell";
    } else if (arg == "--renderer") {
      options.renderer = argv[++i];
      const std::vector<std::string> names = RendererNames();
      if (std::find(names.begin(), names.end(), options.renderer) == names.end()) {
        error = "--renderer takes one of";
        for (const std::string& name : names) error += " " + name;
        error += ", not \"" + options.renderer + "\"";
        return std::nullopt;
      }
    } else {
      error = "unknown argument \"" + std::string(arg) +
              "\" (the window takes --scale N, --fullscreen, --workdir DIR, --user-folder, "
              "--record FILE, --visual-bell, --no-visual-bell and --renderer NAME; see "
              "--headless for scripts)";
      return std::nullopt;
    }
  }
  // Tested after the loop, so the order of the two options does not matter.
  if (options.userFolder && !options.workDir.empty()) {
    error = "--workdir and --user-folder each name the folder to work in: give one";
    return std::nullopt;
  }
  return options;
}

std::string CannotOpenDisplayMessage(std::string_view display) {
  return "bandscope: cannot open display " + std::string(display) +
         ", or use --headless (see bandscope --help)";
}

int RunWindow(const WindowOptions& options) {
  int status = kCannotStart;
  {
    StartUpMessages messages;
    if (!OpenDisplay(messages)) {
      // A display named but not answering is another fault than none named at all.
      const char* x11 = std::getenv("DISPLAY");
      const char* wayland = std::getenv("WAYLAND_DISPLAY");
      // DISPLAY goes first, and an empty variable is passed over: DISPLAY="" with
      // WAYLAND_DISPLAY=wayland-0 names wayland-0.
      const char* named = x11 != nullptr && *x11 != '\0'           ? x11
                          : wayland != nullptr && *wayland != '\0' ? wayland
                                                                   : nullptr;
      if (named != nullptr) {
        std::cerr << CannotOpenDisplayMessage(named) << '\n';
      } else {
        std::cerr << kNoDisplayMessage << '\n';
      }
      return kCannotStart;
    }
    status = RunStartedWindow(options, messages);
  }
  // The session's view and bell are gone by now, and the end of the block has given SDL its
  // previous log function back.
  SDL_Quit();
  return status;
}

}  // namespace bandscope
