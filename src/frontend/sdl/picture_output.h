// The ways the window's picture reaches the display (--renderer). Each is handed the
// 640 x 350 picture and the areas of it that changed, and shows only those where it
// can:
//   - "surface": the window's own surface (on X11 a shared-memory image), the picture
//     scaled into it area by area and only those areas sent to the display. No GPU
//     needed, no OpenGL loaded: the fastest where there is no GPU.
//   - an SDL render driver ("opengl", "software", ...): a streaming texture in the
//     renderer's own pixel format, the changed areas uploaded, the frame drawn whole
//     as SDL asks.
//   - "auto": SDL_RENDER_DRIVER when it is set; else SDL's accelerated renderer with
//     vsync where the machine has a GPU (a render node in /dev/dri), the window surface
//     where it has none (SDL would otherwise pick OpenGL drawn in software); each
//     falling back to the other and then to SDL's software renderer.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/render/screen_renderer.h"

namespace bandscope {

inline constexpr std::string_view kAutoRenderer = "auto";
inline constexpr std::string_view kSurfaceRenderer = "surface";

// Where the picture goes in an output of the given size: the largest whole scale that
// fits, or a proportional shrink when even scale 1 does not fit.
SDL_Rect PictureRect(int outputWidth, int outputHeight);

// What --renderer takes: auto, surface and the render drivers this SDL has.
std::vector<std::string> RendererNames();

class PictureOutput {
 public:
  virtual ~PictureOutput() = default;
  // The layout of the picture's pixels that this output takes without converting.
  virtual PixelLayout Layout() const = 0;
  // Shows the areas of picture (kScreenPixels words in Layout()) that changed, at a
  // whole scale in the output with black bars; everything when whole (the first frame,
  // the window resized or uncovered).
  virtual void Present(std::span<const std::uint32_t> picture, std::span<const ScreenRect> areas,
                       bool whole) = 0;
  // "surface" or the SDL render driver's name.
  virtual std::string Name() const = 0;
  // The SDL renderer drawn with, nullptr on the window surface.
  virtual SDL_Renderer* Renderer() const { return nullptr; }
};

// Opens the output named (one of RendererNames()) on window; nullptr with error set
// when it cannot.
std::unique_ptr<PictureOutput> OpenPictureOutput(SDL_Window* window, std::string_view name,
                                                 std::string& error);

}  // namespace bandscope
