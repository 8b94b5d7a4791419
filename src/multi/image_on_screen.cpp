/*
 * Draws the current image in graphics mode unless state.imageDisplayed is already set, then sets
 * it so later calls return at once.
 */
#include "multi/image_on_screen.h"

#include "display/display_image.h"
#include "machine/video.h"
#include "screen/text_services.h"

namespace bandscope {

void EnsureImageDisplayed(AppState& state) {
  if (state.imageDisplayed) return;
  SetVideoMode(kGraphicsMode);
  DisplayImage(state);
  state.screenToggle = !state.screenToggle;
  state.imageDisplayed = true;
}

}  // namespace bandscope
