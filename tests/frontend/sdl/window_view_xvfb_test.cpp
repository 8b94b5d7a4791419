// The window's partial redraw on a real (virtual) X display: after every change of the
// screen, what the window holds is the full render of the screen, scaled, whichever
// way it draws, and on the surface also what the X server shows. Skipped where Xvfb
// is not installed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "child_process.h"
#include "frontend/render/screen_renderer.h"
#include "frontend/sdl/window_runner.h"
#include "frontend/sdl/window_view.h"
#include "machine/video.h"

// Last: Xlib's macros (None, Bool, Status) would clash with the names above.
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xutil.h>
#endif

namespace bandscope {
namespace {

using Rgb = std::array<std::uint8_t, 3>;

// A font whose glyphs all differ, so that a wrong cell shows.
Font DistinctFont() {
  Font font{};
  for (int c = 0; c < 256; ++c) {
    for (int y = 0; y < kGlyphHeight; ++y)
      font.rows[c][y] = static_cast<std::uint8_t>(c ^ (y * 37));
  }
  return font;
}

// The window's picture as it holds it: the renderer's back buffer, or the window
// surface that is sent to the display.
std::vector<Rgb> WindowPicture(WindowView& view, int& w, int& h) {
  std::vector<Rgb> picture;
  if (SDL_Renderer* renderer = view.renderer()) {
    SDL_GetRendererOutputSize(renderer, &w, &h);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h * 4));
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4)
      picture.push_back({rgba[i], rgba[i + 1], rgba[i + 2]});
    return picture;
  }
  SDL_Surface* surface = SDL_GetWindowSurface(view.window());
  w = surface->w;
  h = surface->h;
  SDL_LockSurface(surface);
  for (int y = 0; y < h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < w; ++x) {
      Uint32 pixel = 0;
      std::memcpy(&pixel, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
      Rgb rgb{};
      SDL_GetRGB(pixel, surface->format, &rgb[0], &rgb[1], &rgb[2]);
      picture.push_back(rgb);
    }
  }
  SDL_UnlockSurface(surface);
  return picture;
}

// What the X server shows of a window drawn on its surface, which the changed areas
// reach by a way of their own (x11_area_sender.h); nothing where SDL is not on X11 or
// the window has an SDL renderer.
std::vector<Rgb> DisplayedPicture(WindowView& view, int& w, int& h) {
  std::vector<Rgb> picture;
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (view.renderer() != nullptr || SDL_GetWindowWMInfo(view.window(), &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11) {
    return picture;
  }
  SDL_GetWindowSize(view.window(), &w, &h);
  XImage* image = XGetImage(info.info.x11.display, info.info.x11.window, 0, 0,
                            static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap);
  if (image == nullptr) return picture;
  const auto channel = [](unsigned long pixel, unsigned long mask) {
    return static_cast<std::uint8_t>((pixel & mask) >> std::countr_zero(mask));
  };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      picture.push_back({channel(pixel, image->red_mask), channel(pixel, image->green_mask),
                         channel(pixel, image->blue_mask)});
    }
  }
  XDestroyImage(image);
#else
  (void)view;
  (void)w;
  (void)h;
#endif
  return picture;
}

// Whether picture (w x h) is the full render of video at scale 2, filling it.
::testing::AssertionResult IsTheFullRender(const std::vector<Rgb>& picture, int w, int h,
                                           const Video& video, BlinkPhase phase) {
  std::vector<std::uint8_t> rgb(kScreenRgbBytes);
  RenderScreen(video, phase, rgb);
  if (w != 2 * kGraphicsWidth || h != 2 * kGraphicsHeight) {
    return ::testing::AssertionFailure() << "the window is " << w << " x " << h;
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::size_t from = 3 * static_cast<std::size_t>((y / 2) * kGraphicsWidth + x / 2);
      const Rgb expected{rgb[from], rgb[from + 1], rgb[from + 2]};
      if (picture[static_cast<std::size_t>(y * w + x)] != expected) {
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") differs";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Whether the window holds the full render of video at scale 2, and the display shows
// it where the window draws on its surface.
::testing::AssertionResult HoldsTheFullRender(WindowView& view, const Video& video,
                                              BlinkPhase phase) {
  int w = 0;
  int h = 0;
  const std::vector<Rgb> held = WindowPicture(view, w, h);
  if (auto result = IsTheFullRender(held, w, h, video, phase); !result) {
    return result << " in the window's picture";
  }
  const std::vector<Rgb> displayed = DisplayedPicture(view, w, h);
  if (displayed.empty()) return ::testing::AssertionSuccess();
  return IsTheFullRender(displayed, w, h, video, phase) << " on the display";
}

struct Step {
  const char* name;
  std::function<void(Video&)> change;
  BlinkPhase phase;
};

// Changes of every kind, each shown before the next.
std::vector<Step> Steps() {
  return {
      {"a line of text",
       [](Video& v) {
         for (int c = 0; c < 30; ++c)
           v.WriteCharacter(0, 5, c, static_cast<std::uint8_t>('A' + c), 0x1E);
       },
       {}},
      {"one cell", [](Video& v) { v.WriteCharacter(0, 24, 79, 'z', 0x4F); }, {}},
      {"the cursor moved", [](Video& v) { v.SetCursor(0, 12, 40); }, {}},
      {"the cursor's blink", [](Video&) {}, {true, false}},
      {"blinking text", [](Video& v) { v.WriteCharacter(0, 7, 7, 'b', 0x9A); }, {false, true}},
      {"a cell written directly",
       [](Video& v) {
         v.MutableCell(0, 2, 2) = {'q', 0x2C};
         v.Touch();
       },
       {}},
      {"the palette",
       [](Video& v) {
         PaletteRegisters p = kStandardPalette;
         p[0] = 9;
         v.SetPalette(p);
       },
       {}},
      {"graphics", [](Video& v) { v.SetMode(kGraphicsMode, true); }, {}},
      {"pixels written directly",
       [](Video& v) {
         GraphicsPage& page = v.Graphics(0);
         for (int y = 0; y < kGraphicsHeight; y += 3)
           page[static_cast<std::size_t>(y * kGraphicsWidth + y)] = 12;
         v.Touch();
       },
       {}},
      {"a glyph over the pixels", [](Video& v) { v.WriteCharacter(0, 10, 10, 'x', 0x8F); }, {}},
      {"back to text", [](Video& v) { v.SetMode(kTextMode, false); }, {}},
  };
}

class WindowViewOnXvfb : public ::testing::TestWithParam<const char*> {
 protected:
  static void SetUpTestSuite() {
    if (testing::HaveProgram("Xvfb")) server_ = std::make_unique<testing::XvfbServer>();
  }
  static void TearDownTestSuite() { server_.reset(); }
  void SetUp() override {
    if (!server_) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(server_->ok()) << "Xvfb did not start";
    setenv("DISPLAY", server_->display().c_str(), 1);
  }
  static std::unique_ptr<testing::XvfbServer> server_;
};

std::unique_ptr<testing::XvfbServer> WindowViewOnXvfb::server_;

TEST_P(WindowViewOnXvfb, HoldsTheFullRenderAfterEveryChange) {
#if defined(__SANITIZE_ADDRESS__)
  // The X11 and D-Bus libraries keep memory until the process ends; it is not ours.
  __lsan::ScopedDisabler systemLibraries;
#endif
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  {
    const auto video = std::make_unique<Video>();
    video->SetFont(DistinctFont());
    WindowOptions options;
    options.renderer = GetParam();
    WindowView view(options);
    ASSERT_TRUE(view.ok()) << view.error();
    view.Show(*video, {});
    ASSERT_TRUE(HoldsTheFullRender(view, *video, {}));
    for (const Step& step : Steps()) {
      SCOPED_TRACE(step.name);
      step.change(*video);
      view.Show(*video, step.phase);
      ASSERT_TRUE(HoldsTheFullRender(view, *video, step.phase));
    }
  }
  SDL_Quit();
}

INSTANTIATE_TEST_SUITE_P(EachWayOfDrawing, WindowViewOnXvfb,
                         ::testing::Values("surface", "software", "auto"));

}  // namespace
}  // namespace bandscope
