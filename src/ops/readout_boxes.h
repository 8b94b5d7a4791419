// The four framed read-out boxes below a picture (X, Y, f(X,Y), COLOUR), used by the
// cursor read-out on page 1 and the zoomed read-out on page 0.
#pragma once

#include "screen/text_services.h"

namespace bandscope {

void DrawReadoutFrames(int page);
// The four values, each right-aligned in 3 characters, through the screen's read-out
// text so that only the digits that changed are drawn again.
void WriteReadout(ReadoutText& text, int page, int x, int y, int value, int slot);

}  // namespace bandscope
