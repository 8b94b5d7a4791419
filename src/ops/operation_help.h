// The help page of an operation shown over the picture: a stay in text mode on text
// page 1, then back to graphics mode with the picture on graphics page 1 untouched.
#pragma once

#include "state/app_state.h"

namespace bandscope {

// Shows help topic in the full-screen help window, then returns to graphics mode with
// palette loaded and page 1 displayed.
void ShowOperationHelp(int topic, const Palette& palette);

}  // namespace bandscope
