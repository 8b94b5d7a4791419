#include "frontend/sdl/window_view.h"

#include <algorithm>

#include "frontend/sdl/window_runner.h"

namespace bandscope {

SDL_Rect PictureRect(int outputWidth, int outputHeight) {
  const int scale = std::min(outputWidth / kGraphicsWidth, outputHeight / kGraphicsHeight);
  int w = kGraphicsWidth * scale;
  int h = kGraphicsHeight * scale;
  if (scale < 1) {
    // Too small for the picture: shrink it, still in proportion.
    if (outputWidth * kGraphicsHeight <= outputHeight * kGraphicsWidth) {
      w = outputWidth;
      h = outputWidth * kGraphicsHeight / kGraphicsWidth;
    } else {
      h = outputHeight;
      w = outputHeight * kGraphicsWidth / kGraphicsHeight;
    }
  }
  return SDL_Rect{(outputWidth - w) / 2, (outputHeight - h) / 2, w, h};
}

std::string WindowTitle(const LockToggles& toggles, std::string_view status, bool bellLit) {
  std::string title = bellLit ? std::string(kBellMark) : std::string();
  title += "bandscope";
  if (!status.empty()) title += " - " + std::string(status);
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
  window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kGraphicsWidth * options.scale, kGraphicsHeight * options.scale,
                             flags);
  if (window_ == nullptr) {
    error_ = std::string("cannot open the window: ") + SDL_GetError();
    return;
  }
  SDL_SetWindowMinimumSize(window_, kGraphicsWidth / 2, kGraphicsHeight / 2);
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) {
    error_ = std::string("cannot draw in the window: ") + SDL_GetError();
    return;
  }
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                               kGraphicsWidth, kGraphicsHeight);
  if (texture_ == nullptr) error_ = std::string("cannot create the picture: ") + SDL_GetError();
}

WindowView::~WindowView() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

void WindowView::Show(const Video& video, BlinkPhase phase) {
  RenderScreen(video, phase, rgb_);
  SDL_UpdateTexture(texture_, nullptr, rgb_.data(), kGraphicsWidth * 3);
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  const SDL_Rect target = PictureRect(w, h);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
}

void WindowView::SetTitle(const std::string& title) {
  if (title == title_) return;
  title_ = title;
  SDL_SetWindowTitle(window_, title_.c_str());
}

}  // namespace bandscope
