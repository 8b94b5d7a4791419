// The session every test program runs its tests in: made by the test programs' main
// (test_main.cpp) and bound to the thread that runs the tests, so TheMachine() is its
// machine and a test reads the state a run left in TestSession().state.
#pragma once

#include "shell/session.h"

namespace bandscope::testing {

Session& TestSession();

}  // namespace bandscope::testing
