// The window front-end: shows the screen in an SDL2 window and feeds it the keys.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace bandscope {

// What the window says, exactly, when there is no display to open it on.
inline constexpr std::string_view kNoDisplayMessage =
    "bandscope: no display: set DISPLAY, or use --headless (see bandscope --help)";

// What it says when DISPLAY (or WAYLAND_DISPLAY) names a display that does not answer:
// "bandscope: cannot open display :55, or use --headless (see bandscope --help)".
std::string CannotOpenDisplayMessage(std::string_view display);

struct WindowOptions {
  int scale = 2;
  bool fullscreen = false;
  // The folder the program works in (--workdir); the current one when empty.
  std::filesystem::path workDir;
  // Work in the user folder instead (--user-folder, user_folder.h).
  bool userFolder = false;
  // The file the session's keys are recorded in (--record), absolute; none when empty.
  std::filesystem::path recordFile;
  // --visual-bell or --no-visual-bell; without either, on when no audio device opens.
  std::optional<bool> visualBell;
  // How the picture reaches the display (--renderer, one of RendererNames() in
  // picture_output.h).
  std::string renderer = "auto";
};

// The window's command line: --scale N, --fullscreen, --workdir DIR, --user-folder,
// --record FILE, --visual-bell, --no-visual-bell, --renderer NAME. The record's path
// is made absolute from the current folder, so that it names the file the user meant
// once the window works elsewhere. Nothing, with error set, for a bad command line.
std::optional<WindowOptions> ParseWindowArguments(int argc, char** argv, std::string& error);

// Runs the program in a window; returns its exit status (0 also when the window is
// closed). Exit status 1 when it cannot start: no display (kNoDisplayMessage; SDL
// choosing its offscreen or dummy driver counts as none unless SDL_VIDEODRIVER asked
// for it), no console font, no working folder, a record that cannot be written, a
// window that does not open. What SDL and its libraries print while starting is shown
// only when the window fails to open.
int RunWindow(const WindowOptions& options);

}  // namespace bandscope
