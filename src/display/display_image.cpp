/*
 * Fetches the displayed rows one at a time into state.lineBuffer and draws each between the begin
 * and end calls, then waits for a key.
 */
#include "display/display_image.h"

#include "display/image_drawing.h"
#include "screen/image_store.h"
#include "screen/key_input.h"

namespace bandscope {

void DisplayImage(AppState& state) {
  const DisplayArea& area = state.displayArea;
  const int n = area.lastPixel - area.firstPixel + 1;
  const int width = state.imageSize.lineLength;

  const LutSlots slots = BeginImageDrawing(state);
  for (int line = area.firstLine; line <= area.lastLine; ++line) {
    // Lines and pixels count from 1 in the area, from 0 here.
    FetchImageRow(state.lineBuffer, line - 1, width, area.firstPixel - 1, n);
    DrawDisplayedLine(state, slots, line);
  }
  EndImageDrawing(state);
  ReadMenuKey(MenuReadMode::kAnyKey);
}

}  // namespace bandscope
