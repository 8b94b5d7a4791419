// The four framed read-out boxes below a picture (X, Y, f(X,Y), COLOUR), used by the
// cursor read-out on page 1 and the zoomed read-out on page 0.
#pragma once

namespace bandscope {

void DrawReadoutFrames(int page);
// The four values, each right-aligned in 3 characters.
void WriteReadout(int page, int x, int y, int value, int slot);

}  // namespace bandscope
