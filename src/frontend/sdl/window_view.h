// The window that shows the emulated screen: the 640 x 350 picture from the shared
// renderer, scaled by a whole number and centred with black bars so that it keeps
// its proportions in a window of any size.
#pragma once

#include <SDL.h>

#include <array>
#include <string>
#include <string_view>

#include "frontend/render/screen_renderer.h"
#include "frontend/sdl/screen_presenter.h"
#include "machine/keyboard.h"
#include "machine/video.h"

namespace bandscope {

struct WindowOptions;

// Where the picture goes in an output of the given size: the largest whole scale that
// fits, or a proportional shrink when even scale 1 does not fit.
SDL_Rect PictureRect(int outputWidth, int outputHeight);

// The window title: the program's name, the status line (the loaded image and the
// last event, machine/status_line.h) and the lock toggles that are on, each part after
// " - "; while the visual bell flashes it starts with kBellMark.
inline constexpr std::string_view kBellMark = "(beep) ";
std::string WindowTitle(const LockToggles& toggles, std::string_view status = {},
                        bool bellLit = false);

class WindowView : public ScreenPresenter {
 public:
  // Opens the window; on failure ok() is false and error() says why.
  explicit WindowView(const WindowOptions& options);
  ~WindowView() override;
  WindowView(const WindowView&) = delete;
  WindowView& operator=(const WindowView&) = delete;

  bool ok() const { return renderer_ != nullptr && texture_ != nullptr; }
  const std::string& error() const { return error_; }

  void Show(const Video& video, BlinkPhase phase) override;
  void SetTitle(const std::string& title) override;
  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::string title_;
  std::string error_;
  std::array<std::uint8_t, kScreenRgbBytes> rgb_{};
};

}  // namespace bandscope
