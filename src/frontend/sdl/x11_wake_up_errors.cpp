#include "frontend/sdl/x11_wake_up_errors.h"

#ifdef BANDSCOPE_WITH_X11
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#endif

namespace bandscope {

#ifdef BANDSCOPE_WITH_X11
namespace {

// Xlib holds one error handler for the whole process and passes it no context, so the
// handler it had before is kept here to receive every other error.
XErrorHandler& EarlierHandler() {
  static XErrorHandler earlier = nullptr;
  return earlier;
}

int DropWakeUpOfClosedWindow(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return EarlierHandler() != nullptr ? EarlierHandler()(display, error) : 0;
}

}  // namespace

void IgnoreWakeUpsOfClosedWindows() {
  if (EarlierHandler() != nullptr) return;
  EarlierHandler() = XSetErrorHandler(DropWakeUpOfClosedWindow);
}
#else
void IgnoreWakeUpsOfClosedWindows() {
}
#endif

}  // namespace bandscope
