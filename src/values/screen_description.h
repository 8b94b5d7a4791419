// What a graphics screen waiting for a key shows beyond its text, in words, for the
// front-ends that read the screen out (the web page's screen reader region, the
// snapshot's `description`): the histogram's statistics and the bin under its cursor,
// the stretches' lines, the read-outs' X, Y, f(X,Y) and COLOUR, a selection's corners,
// a transect's end points. Built from the state and the view the waiting screen
// published, so it says exactly what that screen draws.
#pragma once

#include <string>

#include "screen/key_input.h"
#include "state/app_state.h"

namespace bandscope {

// The description of the screen that waits; empty for a screen whose text says it all.
std::string DescribeScreen(const KeyWait& wait, const AppState& state);

}  // namespace bandscope
