/*
 * Thin wrappers that hand the shared AppState to a screen step and to the operation it belongs
 * with, in a fixed order.
 */
#include "shell/operations.h"

#include "display/display_image.h"
#include "machine/video.h"
#include "ops/select_area.h"
#include "ops/subimage_zoom.h"
#include "print/print_image.h"
#include "screen/key_input.h"
#include "screen/text_services.h"

namespace bandscope {

void RunDisplayImage(AppState& state) {
  state.imageDisplayed = true;
  // Setting graphics mode clears both pages, so it comes before the drawing.
  SetVideoMode(kGraphicsMode);
  DisplayImage(state);
}

void RunPrintImage(AppState& state) {
  PRI(state);
  ReadMenuKey(MenuReadMode::kAnyKey);
}

// The transect runs inside the selection; whether a line was accepted is moot.
void RunTransect(AppState& state) {
  SelectArea(state, kAreaModeTransect);
}

void RunSubimage(AppState& state) {
  // A false result skips the zoom and returns to the main loop.
  if (SelectArea(state, kAreaModeSubimage)) SubimageZoom(state, kSubimageFlag);
}

void RunZoom(AppState& state) {
  if (SelectArea(state, kAreaModeZoom)) SubimageZoom(state, kZoomFlag);
}

}  // namespace bandscope
