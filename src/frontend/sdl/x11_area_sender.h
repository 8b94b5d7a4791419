// Sends changed areas of the window's surface to the X server as plain image requests.
// SDL's update puts them through shared memory and then waits for the server to answer
// a round trip, so that a blink's one cell cost a sleep and a wake-up more than the
// cell itself; copied over the connection, a few cells cost one write and no wait.
#pragma once

#include <SDL.h>

#include <memory>
#include <span>

namespace bandscope {

class X11AreaSender {
 public:
  // Works for window on X11 at a depth whose pixels are 32 bits; otherwise Send refuses.
  explicit X11AreaSender(SDL_Window* window);
  ~X11AreaSender();
  X11AreaSender(const X11AreaSender&) = delete;
  X11AreaSender& operator=(const X11AreaSender&) = delete;

  // Sends areas of surface (the window's, its pixels written) to the window and flushes
  // them; false, sending nothing, where the window or the surface's format does not
  // allow it or the areas are more than a few cells, so that SDL sends them instead.
  bool Send(SDL_Surface* surface, std::span<const SDL_Rect> areas);

 private:
  struct Connection;
  std::unique_ptr<Connection> connection_;
};

}  // namespace bandscope
