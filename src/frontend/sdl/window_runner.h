// The window front-end: shows the screen in an SDL2 window and feeds it the keys.
#pragma once

#include <optional>
#include <string>

namespace bandscope {

struct WindowOptions {
  int scale = 2;
  bool fullscreen = false;
};

std::optional<WindowOptions> ParseWindowArguments(int argc, char** argv, std::string& error);

// Runs the program in a window; returns its exit status (0 also when the window is
// closed).
int RunWindow(const WindowOptions& options);

}  // namespace bandscope
