// SDL wakes a window that waits for events by sending it a message over a second X
// connection. When the program ends right after such a wake-up, the X server can take the
// window's destruction ahead of the message, and Xlib's default handler then ends the
// program with status 1 after it has ended cleanly. This filter drops exactly that error.
#pragma once

namespace bandscope {

// Called before SDL's video starts: SDL chains its own handler to the one it finds and puts
// that one back when its video ends, before it closes the second connection whose last
// errors are read only then. Harmless where the window does not use X11.
void IgnoreWakeUpsOfClosedWindows();

}  // namespace bandscope
