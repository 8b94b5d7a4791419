/*
 * Opens an SDL window, keeps its title current and draws the emulated screen in it. The
 * constructor builds in order of dependence (window, output, picture) and returns at the first
 * failure with the reason in error_. Show uses output_ and picture_ unchecked, so it may be called
 * only when ok() is true.
 */
#include "frontend/sdl/window_view.h"

#include "frontend/sdl/window_runner.h"

namespace bandscope {

std::string WindowTitle(const LockToggles& toggles, std::string_view status, bool bellLit) {
  std::string title = bellLit ? std::string(kBellMark) : std::string();
  title += "bandscope";
  if (!status.empty()) title += " - " + std::string(status);
  // The first lock that is on follows " - " and later ones a comma: Caps and Num with no status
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

WindowView::WindowView(const WindowOptions& options) : title_(WindowTitle({})) {
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ =
      SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       kGraphicsWidth * options.scale, kGraphicsHeight * options.scale, flags);
  if (window_ == nullptr) {
    error_ = std::string("cannot open the window: ") + SDL_GetError();
    return;
  }
  SDL_SetWindowMinimumSize(window_, kGraphicsWidth / 2, kGraphicsHeight / 2);
  std::string why;
  output_ = OpenPictureOutput(window_, options.renderer, why);
  if (output_ == nullptr) {
    error_ = "cannot draw in the window (--renderer " + options.renderer + "): " + why;
    return;
  }
  picture_.emplace(output_->Layout());
  SDL_AddEventWatch(&WindowView::WatchWindowEvents, this);
}

WindowView::~WindowView() {
  SDL_DelEventWatch(&WindowView::WatchWindowEvents, this);
  // The output was opened on this window, so it is released before the window is destroyed.
  output_.reset();
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

int WindowView::WatchWindowEvents(void* view, SDL_Event* event) {
  auto* self = static_cast<WindowView*>(view);
  if (event->type == SDL_WINDOWEVENT && event->window.windowID == SDL_GetWindowID(self->window_)) {
    self->repaintAll_ = true;
  }
  return 0;
}

void WindowView::Show(const Video& video, BlinkPhase phase) {
  const auto areas = picture_->Update(video, phase);
  // repaintAll_ starts true, so the first frame is drawn whole; after that only a window event
  // sets it again.
  output_->Present(picture_->Pixels(), areas, repaintAll_);
  repaintAll_ = false;
}

void WindowView::SetTitle(const std::string& title) {
  if (title == title_) return;
  title_ = title;
  SDL_SetWindowTitle(window_, title_.c_str());
}

}  // namespace bandscope
