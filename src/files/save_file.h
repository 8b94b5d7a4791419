// Saving the displayed part of the image, the LUT or the palette.
#pragma once

#include "screen/text_services.h"
#include "state/app_state.h"

namespace bandscope {

// mode 9 image, 2 LUT, 3 palette; frame: the characters of the dialog frame.
void SaveFile(int mode, AppState& state, const FrameChars& frame);

}  // namespace bandscope
