/*
 * Places and opens the SDL window, then carries each frame into it. The constructor goes step by
 * step through window, output, picture and event watch, and returns early with ok() false when the
 * window or the output fails; Show needs the picture and output it leaves behind. Show hands the
 * changed areas to the output, and a flag set by the event watch makes the next frame a whole one.
 */
#include "frontend/sdl/window_view.h"

#include <algorithm>

#include "frontend/sdl/display_connection.h"
#include "frontend/sdl/window_runner.h"

namespace bandscope {

std::string WindowTitle(const LockToggles& toggles, std::string_view status, bool bellLit) {
  std::string title = bellLit ? std::string(kBellMark) : std::string();
  title += "bandscope";
  if (!status.empty()) title += " - " + std::string(status);
  // The first toggle that is on follows " - ", later ones ", ": Caps and Num Lock without a status
  // give "bandscope - Caps Lock, Num Lock".
  const char* separator = " - ";
  const auto add = [&](bool on, const char* name) {
    if (!on) return;
    title += separator;
    title += name;
    separator = ", ";
  };
  add(toggles.caps, "Caps Lock");
  add(toggles.num, "Num Lock");
  add(toggles.scroll, "Scroll Lock");
  return title;
}

SDL_Rect WindowPlace(int scale, bool fullscreen, const SDL_Rect& display,
                     const SDL_Rect& fullArea) {
  if (fullscreen) return fullArea;
  // Scale 3 on a usable 1366 x 728 would need 1920 x 1050, so it drops to 2, whose 1280 x 700
  // fits.
  while (scale > 1 && (kGraphicsWidth * scale > display.w || kGraphicsHeight * scale > display.h)) {
    --scale;
  }
  const int width = std::min(kGraphicsWidth * scale, display.w);
  const int height = std::min(kGraphicsHeight * scale, display.h);
  return {display.x + (display.w - width) / 2, display.y + (display.h - height) / 2, width, height};
}

WindowView::WindowView(const WindowOptions& options) : title_(WindowTitle({})) {
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // The first display's area less panels and docks; a display SDL cannot measure is
  // taken as large enough for the scale asked.
  SDL_Rect full{0, 0, kGraphicsWidth * options.scale, kGraphicsHeight * options.scale};
  SDL_GetDisplayBounds(0, &full);
  SDL_Rect usable = full;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = full;
  const SDL_Rect place = WindowPlace(options.scale, options.fullscreen, usable, full);
  window_ = SDL_CreateWindow(title_.c_str(), place.x, place.y, place.w, place.h, flags);
  if (window_ == nullptr) {
    error_ = std::string("cannot open the window: ") + SDL_GetError();
    return;
  }
  SDL_SetWindowMinimumSize(window_, kGraphicsWidth / 2, kGraphicsHeight / 2);
  connection_ = DisplayConnectionOf(window_);
  std::string why;
  output_ = OpenPictureOutput(window_, options.renderer, why);
  if (output_ == nullptr) {
    error_ = "cannot draw in the window (--renderer " + options.renderer + "): " + why;
    return;
  }
  // Built only now because the output decides the pixel layout to render in.
  picture_.emplace(output_->Layout());
  SDL_AddEventWatch(&WindowView::WatchWindowEvents, this);
}

WindowView::~WindowView() {
  // The watch goes first, as its callback reads window_; the output goes before the window it
  // draws in.
  SDL_DelEventWatch(&WindowView::WatchWindowEvents, this);
  output_.reset();
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

int WindowView::WatchWindowEvents(void* view, SDL_Event* event) {
  auto* self = static_cast<WindowView*>(view);
  if (event->type == SDL_WINDOWEVENT && event->window.windowID == SDL_GetWindowID(self->window_)) {
    self->repaintAll_ = true;
  }
  // SDL ignores what an event watch returns.
  return 0;
}

void WindowView::Show(const Video& video, BlinkPhase phase) {
  const auto areas = picture_->Update(video, phase);
  output_->Present(picture_->Pixels(), areas, repaintAll_);
  repaintAll_ = false;
}

void WindowView::SetTitle(const std::string& title) {
  if (title == title_) return;
  title_ = title;
  SDL_SetWindowTitle(window_, title_.c_str());
}

}  // namespace bandscope
