// The window that shows the emulated screen: the 640 x 350 picture from the shared
// renderer, scaled by a whole number and centred with black bars so that it keeps
// its proportions in a window of any size. Each frame re-renders and shows only what
// changed since the last (partial_renderer.h, picture_output.h).
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "frontend/render/partial_renderer.h"
#include "frontend/render/screen_renderer.h"
#include "frontend/sdl/picture_output.h"
#include "frontend/sdl/screen_presenter.h"
#include "machine/keyboard.h"
#include "machine/video.h"

namespace bandscope {

struct WindowOptions;

// The window title: the program's name, the status line (the loaded image and the
// last event, machine/status_line.h) and the lock toggles that are on, each part after
// " - "; while the visual bell flashes it starts with kBellMark.
inline constexpr std::string_view kBellMark = "(beep) ";
std::string WindowTitle(const LockToggles& toggles, std::string_view status = {},
                        bool bellLit = false);

// Where the window opens on a display whose usable area is `display`: at the largest
// whole scale up to the one asked whose picture fits, centred, and never larger than
// the display even at scale 1. Fullscreen covers the whole display (`fullArea`)
// itself, so that it does without a window manager to enlarge it.
SDL_Rect WindowPlace(int scale, bool fullscreen, const SDL_Rect& display, const SDL_Rect& fullArea);

class WindowView : public ScreenPresenter {
 public:
  // Opens the window; on failure ok() is false and error() says why.
  explicit WindowView(const WindowOptions& options);
  ~WindowView() override;
  WindowView(const WindowView&) = delete;
  WindowView& operator=(const WindowView&) = delete;

  bool ok() const { return output_ != nullptr; }
  const std::string& error() const { return error_; }

  // Shows what changed since the last frame; everything after the window was resized,
  // uncovered or otherwise touched by the window system.
  void Show(const Video& video, BlinkPhase phase) override;
  void SetTitle(const std::string& title) override;
  int EventConnection() const override { return connection_; }
  SDL_Window* window() const { return window_; }
  // The SDL renderer drawn with; nullptr when the picture goes on the window surface.
  SDL_Renderer* renderer() const { return output_ ? output_->Renderer() : nullptr; }

 private:
  // Called by SDL as each event is queued: any window event asks for a whole frame.
  static int WatchWindowEvents(void* view, SDL_Event* event);

  SDL_Window* window_ = nullptr;
  int connection_ = -1;
  std::unique_ptr<PictureOutput> output_;
  std::optional<PartialRenderer> picture_;
  bool repaintAll_ = true;
  std::string title_;
  std::string error_;
};

}  // namespace bandscope
