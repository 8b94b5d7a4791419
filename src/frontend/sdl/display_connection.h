// The descriptor of the connection a window's events arrive on, where the key source
// can wait on it itself: SDL's own timed event wait asks the display for events three
// times before it sleeps, several system calls each, on every blink of a waiting screen.
#pragma once

#include <SDL.h>

namespace bandscope {

// The X11 connection's descriptor of window; -1 on any other video driver.
int DisplayConnectionOf(SDL_Window* window);

}  // namespace bandscope
