// Byte offsets of pixel rows in a graphics page, as the row-offset table gives them.
#pragma once

#include "machine/video.h"

namespace bandscope {

// Offset of pixel row `row` (1-based). The manual stretch's colour bar lies below
// the 320 rows of the row-offset table, so the offset is computed, not looked up.
constexpr int RowOffset(int row) { return (row - 1) * (kGraphicsWidth / 8); }

}  // namespace bandscope
