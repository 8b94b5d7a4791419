/*
 * Extracts the X11 connection's descriptor from SDL's native window information; a build without
 * BANDSCOPE_WITH_X11 gives -1 for every window.
 */
#include "frontend/sdl/display_connection.h"

#ifdef BANDSCOPE_WITH_X11
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#endif

namespace bandscope {

int DisplayConnectionOf(SDL_Window* window) {
#ifdef BANDSCOPE_WITH_X11
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo fails unless the caller's SDL version is filled in first.
  SDL_VERSION(&info.version);
  if (window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE &&
      info.subsystem == SDL_SYSWM_X11) {
    return ConnectionNumber(info.info.x11.display);
  }
#else
  (void)window;
#endif
  return -1;
}

}  // namespace bandscope
