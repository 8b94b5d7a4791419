/*
 * Makes an X server report a BadWindow error by creating, destroying and then messaging one
 * window.
 */
#include "frontend/sdl/x11_requests.h"

#include <X11/Xlib.h>

namespace bandscope::testing {

void SendEventToAClosedWindow(const std::string& display) {
  ::Display* connection = XOpenDisplay(display.c_str());
  if (connection == nullptr) return;
  const Window window =
      XCreateSimpleWindow(connection, DefaultRootWindow(connection), 0, 0, 1, 1, 0, 0, 0);
  XDestroyWindow(connection, window);
  XSync(connection, False);
  XEvent event{};
  event.xclient.type = ClientMessage;
  // The id is just a number to Xlib, so the stale one still goes out.
  event.xclient.window = window;
  event.xclient.format = 32;
  XSendEvent(connection, window, False, NoEventMask, &event);
  // XSendEvent only buffers its request; this round trip brings the error to the handler.
  XSync(connection, False);
  XCloseDisplay(connection);
}

}  // namespace bandscope::testing
