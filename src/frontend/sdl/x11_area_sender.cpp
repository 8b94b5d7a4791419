/*
 * Sends small changed areas of a window surface straight to the X server through Xlib. The
 * constructor fills connection_ only when the window is on X11 with 32-bit pixels; while it is
 * null, Send refuses everything. Send checks size and colour format, keeps an XImage header over
 * the surface's own pixels, and queues one request per area before flushing. Built without X11,
 * the class keeps its interface and refuses each call.
 */
#include "frontend/sdl/x11_area_sender.h"

#ifdef BANDSCOPE_WITH_X11
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

#include <bit>

namespace bandscope {

#ifdef BANDSCOPE_WITH_X11
// The display and window are SDL's; only the graphics context is created here and has to be freed.
struct X11AreaSender::Connection {
  Display* display = nullptr;
  Window window = 0;
  GC gc = nullptr;
  Visual* visual = nullptr;
  int depth = 0;
  // The image over the surface last sent, made again only when the surface changes.
  XImage image{};
};

namespace {

// Whether pixels of this depth travel as 32-bit words.
bool ThirtyTwoBitPixels(Display* display, int depth) {
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
  bool found = false;
  for (int i = 0; i < count; ++i) {
    // Depth alone does not tell: 24-bit colour may be stored in 24 or 32 bits per pixel.
    if (formats[i].depth == depth) found = formats[i].bits_per_pixel == 32;
  }
  if (formats != nullptr) XFree(formats);
  return found;
}

}  // namespace

X11AreaSender::X11AreaSender(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL requires the version to be filled in before the query.
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11) {
    return;
  }
  Display* display = info.info.x11.display;
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, info.info.x11.window, &attributes) == 0 ||
      attributes.visual == nullptr || !ThirtyTwoBitPixels(display, attributes.depth)) {
    return;
  }
  GC gc = XCreateGC(display, info.info.x11.window, 0, nullptr);
  if (gc == nullptr) return;
  connection_ = std::make_unique<Connection>(
      Connection{display, info.info.x11.window, gc, attributes.visual, attributes.depth});
}

X11AreaSender::~X11AreaSender() {
  // Needs the display still open, so the sender must go before SDL's video ends.
  if (connection_) XFreeGC(connection_->display, connection_->gc);
}

bool X11AreaSender::Send(SDL_Surface* surface, std::span<const SDL_Rect> areas) {
  if (!connection_ || surface == nullptr || surface->format->BytesPerPixel != 4) return false;
  // Beyond a few cells copying the pixels over the connection costs more than the
  // round trip that shared memory needs.
  constexpr long kMostPixels = 8192;
  long pixels = 0;
  // Two areas of 64 x 64 make exactly 8192 and still go; one more pixel refuses them all. Overlaps
  // count twice.
  for (const SDL_Rect& area : areas) pixels += static_cast<long>(area.w) * area.h;
  if (pixels > kMostPixels) return false;
  const Visual& visual = *connection_->visual;
  const SDL_PixelFormat& format = *surface->format;
  // XPutImage converts no colours, so differing masks would show wrong ones.
  if (format.Rmask != visual.red_mask || format.Gmask != visual.green_mask ||
      format.Bmask != visual.blue_mask) {
    return false;
  }
  XImage& image = connection_->image;
  // A new Connection has null data, so the first call builds the image; later a changed buffer,
  // size or pitch does.
  if (image.data != surface->pixels || image.width != surface->w || image.height != surface->h ||
      image.bytes_per_line != surface->pitch) {
    // An image over the surface's own pixels, in this machine's byte order; Xlib
    // reorders the bytes where the server's differs.
    const int order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    image = XImage{};
    image.width = surface->w;
    image.height = surface->h;
    image.format = ZPixmap;
    // Borrowed from the surface: XDestroyImage must not be called on this image, since it would
    // free these pixels.
    image.data = static_cast<char*>(surface->pixels);
    image.byte_order = order;
    image.bitmap_unit = 32;
    image.bitmap_bit_order = order;
    image.bitmap_pad = 32;
    image.depth = connection_->depth;
    image.bytes_per_line = surface->pitch;
    image.bits_per_pixel = 32;
    image.red_mask = visual.red_mask;
    image.green_mask = visual.green_mask;
    image.blue_mask = visual.blue_mask;
    if (XInitImage(&image) == 0) {
      // Clearing it keeps the next call from taking the failed image for a ready one.
      image = XImage{};
      return false;
    }
  }
  for (const SDL_Rect& area : areas) {
    XPutImage(connection_->display, connection_->window, connection_->gc, &image, area.x, area.y,
              area.x, area.y, static_cast<unsigned>(area.w), static_cast<unsigned>(area.h));
  }
  XFlush(connection_->display);
  return true;
}
#else
// Still defined, because the unique_ptr's destructor needs a complete type.
struct X11AreaSender::Connection {};

X11AreaSender::X11AreaSender(SDL_Window*) {
}

X11AreaSender::~X11AreaSender() = default;

bool X11AreaSender::Send(SDL_Surface*, std::span<const SDL_Rect>) {
  return false;
}
#endif

}  // namespace bandscope
