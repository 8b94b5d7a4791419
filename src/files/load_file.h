// Loading an image (header and data), a LUT or a palette: the name dialog, the
// retry questions and the changes to AppState.
#pragma once

#include <cstdint>
#include <string_view>

#include "state/app_state.h"

namespace bandscope {

// mode 1 image, 2 LUT, 3 palette; a negative mode selects the lower-screen variant of
// the same kind and is replaced by its absolute value. prompt (46 characters) stands
// left of the name field, which starts at inputColumn; title (45 characters) is the
// banner of the lower-screen variant. Returns the last answer: 'Y' when the file was
// read, 'N', 'n' or Esc (key::kEsc) when the user gave up.
std::uint8_t LoadFile(AppState& state, int& mode, std::string_view prompt, std::string_view title,
                      int inputColumn);

}  // namespace bandscope
