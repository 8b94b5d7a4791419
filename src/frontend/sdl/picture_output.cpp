#include "frontend/sdl/picture_output.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "frontend/render/picture_scaling.h"
#include "frontend/sdl/x11_area_sender.h"

namespace bandscope {
namespace {

// The layout of a 32-bit format with 8-bit channels; nothing for any other format.
std::optional<PixelLayout> LayoutOf(Uint32 format) {
  SDL_PixelFormat* f = SDL_AllocFormat(format);
  if (f == nullptr) return std::nullopt;
  const bool eightBitChannels = f->BytesPerPixel == 4 && f->Rmask == 0xFFu << f->Rshift &&
                                f->Gmask == 0xFFu << f->Gshift && f->Bmask == 0xFFu << f->Bshift;
  const PixelLayout layout{f->Rshift, f->Gshift, f->Bshift, f->Amask};
  SDL_FreeFormat(f);
  if (!eightBitChannels) return std::nullopt;
  return layout;
}

// A display of another depth gets this format, converted by SDL.
constexpr Uint32 kConvertedFormat = SDL_PIXELFORMAT_ARGB8888;

// The window's surface: only the changed areas are scaled into it and sent.
class SurfaceOutput : public PictureOutput {
 public:
  // direct: the picture is in the surface's own format, so it is scaled straight into
  // the surface's pixels; otherwise SDL converts as it blits.
  SurfaceOutput(SDL_Window* window, Uint32 format, PixelLayout layout, bool direct)
      : window_(window), format_(format), layout_(layout), direct_(direct), sender_(window) {}
  ~SurfaceOutput() override {
    if (picture_ != nullptr) SDL_FreeSurface(picture_);
  }
  SurfaceOutput(const SurfaceOutput&) = delete;
  SurfaceOutput& operator=(const SurfaceOutput&) = delete;

  PixelLayout Layout() const override { return layout_; }
  std::string Name() const override { return std::string(kSurfaceRenderer); }

  void Present(std::span<const std::uint32_t> picture, std::span<const ScreenRect> areas,
               bool whole) override {
    // Fetched every frame: resizing the window replaces its surface.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr || !WrapPicture(picture)) return;
    const SDL_Rect target = PictureRect(surface->w, surface->h);
    const int scale = target.w / kGraphicsWidth;
    const bool wholeScale =
        scale >= 1 && target.w == kGraphicsWidth * scale && target.h == kGraphicsHeight * scale;
    if (whole || !wholeScale) {
      if (whole) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
      if (wholeScale) {
        Scale(picture, kWholeScreen, surface, target, scale);
      } else {
        SDL_Rect to = target;
        SDL_BlitScaled(picture_, nullptr, surface, &to);
      }
      SDL_UpdateWindowSurface(window_);
      return;
    }
    changed_.clear();
    for (const ScreenRect& area : areas) {
      changed_.push_back(Scale(picture, area, surface, target, scale));
    }
    if (!changed_.empty() && !sender_.Send(surface, changed_)) {
      SDL_UpdateWindowSurfaceRects(window_, changed_.data(), static_cast<int>(changed_.size()));
    }
  }

 private:
  // The picture as an SDL surface over its own pixels, made once: they do not move.
  bool WrapPicture(std::span<const std::uint32_t> picture) {
    if (picture_ != nullptr) return true;
    // SDL only reads these pixels: the picture is the blit's source.
    picture_ = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(picture.data()),
                                                  kGraphicsWidth, kGraphicsHeight, 32,
                                                  kGraphicsWidth * 4, format_);
    return picture_ != nullptr;
  }

  // Shows area of the picture at a whole scale in target; returns where it went.
  SDL_Rect Scale(std::span<const std::uint32_t> picture, ScreenRect area, SDL_Surface* surface,
                 const SDL_Rect& target, int scale) {
    SDL_Rect to{target.x + area.x * scale, target.y + area.y * scale, area.w * scale,
                area.h * scale};
    if (!direct_ || SDL_LockSurface(surface) != 0) {
      const SDL_Rect from{area.x, area.y, area.w, area.h};
      SDL_BlitScaled(picture_, &from, surface, &to);
      return to;
    }
    const std::size_t pitch = static_cast<std::size_t>(surface->pitch) / sizeof(std::uint32_t);
    auto* origin = static_cast<std::uint32_t*>(surface->pixels) +
                   static_cast<std::size_t>(target.y) * pitch + static_cast<std::size_t>(target.x);
    ScalePictureArea(picture, area, scale, origin, pitch);
    SDL_UnlockSurface(surface);
    return to;
  }

  SDL_Window* window_;
  Uint32 format_;
  PixelLayout layout_;
  bool direct_;
  X11AreaSender sender_;  // the changed areas, where the window allows
  SDL_Surface* picture_ = nullptr;
  std::vector<SDL_Rect> changed_;
};

// An SDL renderer: the changed areas go into a streaming texture, the frame is drawn
// whole, as SDL requires of every present.
class TextureOutput : public PictureOutput {
 public:
  TextureOutput(SDL_Renderer* renderer, SDL_Texture* texture, PixelLayout layout)
      : renderer_(renderer), texture_(texture), layout_(layout) {}
  ~TextureOutput() override {
    SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
  }
  TextureOutput(const TextureOutput&) = delete;
  TextureOutput& operator=(const TextureOutput&) = delete;

  PixelLayout Layout() const override { return layout_; }
  SDL_Renderer* Renderer() const override { return renderer_; }
  std::string Name() const override {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "";
  }

  // The texture keeps what it was given, so only the changed areas go in, whatever
  // happened to the window.
  void Present(std::span<const std::uint32_t> picture, std::span<const ScreenRect> areas,
               bool) override {
    for (const ScreenRect& area : areas) {
      const SDL_Rect rect{area.x, area.y, area.w, area.h};
      SDL_UpdateTexture(texture_, &rect,
                        picture.data() + static_cast<std::size_t>(area.y * kGraphicsWidth + area.x),
                        kGraphicsWidth * 4);
    }
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const SDL_Rect target = PictureRect(w, h);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    SDL_RenderPresent(renderer_);
  }

 private:
  SDL_Renderer* renderer_;
  SDL_Texture* texture_;
  PixelLayout layout_;
};

std::unique_ptr<PictureOutput> OpenSurface(SDL_Window* window, std::string& error) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) {
    error = std::string("no window surface: ") + SDL_GetError();
    return nullptr;
  }
  const auto layout = LayoutOf(surface->format->format);
  const Uint32 format = layout ? surface->format->format : kConvertedFormat;
  return std::make_unique<SurfaceOutput>(window, format, layout.value_or(*LayoutOf(format)),
                                         layout.has_value());
}

// index -1 is the driver SDL prefers (SDL_RENDER_DRIVER when set).
std::unique_ptr<PictureOutput> OpenRenderer(SDL_Window* window, int index, Uint32 flags,
                                            std::string& error) {
  SDL_Renderer* renderer = SDL_CreateRenderer(window, index, flags);
  if (renderer == nullptr) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  Uint32 format = kConvertedFormat;
  for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
    if (LayoutOf(info.texture_formats[i])) {
      format = info.texture_formats[i];
      break;
    }
  }
  SDL_Texture* texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING,
                                           kGraphicsWidth, kGraphicsHeight);
  if (texture == nullptr) {
    error = SDL_GetError();
    SDL_DestroyRenderer(renderer);
    return nullptr;
  }
  return std::make_unique<TextureOutput>(renderer, texture, *LayoutOf(format));
}

std::optional<int> RenderDriverIndex(std::string_view name) {
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info{};
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && name == info.name) return i;
  }
  return std::nullopt;
}

// A GPU shows as a DRM render node; without one SDL's OpenGL is drawn in software.
bool MachineHasGpu() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
    if (entry.path().filename().string().starts_with("renderD")) return true;
  }
  return false;
}

bool RenderDriverAsked() {
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  return asked != nullptr && *asked != '\0';
}

constexpr Uint32 kAccelerated = SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;

std::unique_ptr<PictureOutput> OpenAuto(SDL_Window* window, std::string& error) {
  if (RenderDriverAsked()) return OpenRenderer(window, -1, 0, error);
  std::unique_ptr<PictureOutput> output;
  if (MachineHasGpu()) {
    output = OpenRenderer(window, -1, kAccelerated, error);
    if (!output) output = OpenSurface(window, error);
  } else {
    output = OpenSurface(window, error);
    if (!output) output = OpenRenderer(window, -1, kAccelerated, error);
  }
  if (!output) output = OpenRenderer(window, -1, SDL_RENDERER_SOFTWARE, error);
  return output;
}

}  // namespace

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

std::vector<std::string> RendererNames() {
  std::vector<std::string> names = {std::string(kAutoRenderer), std::string(kSurfaceRenderer)};
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info{};
    if (SDL_GetRenderDriverInfo(i, &info) == 0) names.emplace_back(info.name);
  }
  return names;
}

std::unique_ptr<PictureOutput> OpenPictureOutput(SDL_Window* window, std::string_view name,
                                                 std::string& error) {
  // A window surface (this one's and that of SDL's software renderer) is the display's
  // own image; SDL would otherwise back it with an OpenGL texture, drawn in software
  // where there is no GPU. SDL_FRAMEBUFFER_ACCELERATION in the environment still wins.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (name == kAutoRenderer) return OpenAuto(window, error);
  if (name == kSurfaceRenderer) return OpenSurface(window, error);
  const auto index = RenderDriverIndex(name);
  if (!index) {
    error = "no render driver " + std::string(name);
    return nullptr;
  }
  SDL_RendererInfo info{};
  SDL_GetRenderDriverInfo(*index, &info);
  // Only a driver that draws on a GPU can wait for the display; SDL's software
  // renderer would sleep a frame instead.
  const Uint32 flags = (info.flags & SDL_RENDERER_ACCELERATED) != 0 ? kAccelerated : 0;
  return OpenRenderer(window, *index, flags, error);
}

}  // namespace bandscope
