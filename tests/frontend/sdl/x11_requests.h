// Raw X requests for the window tests, kept apart from them so that Xlib's macros stay
// out of the test files.
#pragma once

#include <string>

namespace bandscope::testing {

// Over a connection of its own, sends an event to a window that has just been destroyed
// and waits for the server's answer: a BadWindow error, which Xlib's default handler
// answers by ending the process.
void SendEventToAClosedWindow(const std::string& display);

}  // namespace bandscope::testing
