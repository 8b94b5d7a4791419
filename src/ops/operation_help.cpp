/*
 * Shows one help topic in text mode and then restores the graphics screen, loading the palette
 * again after the mode switch and finishing on the image page.
 */
#include "ops/operation_help.h"

#include "help/help_viewer.h"
#include "machine/video.h"
#include "screen/graphics_services.h"
#include "screen/text_services.h"

namespace bandscope {

void ShowOperationHelp(int topic, const Palette& palette) {
  SetVideoModeKeep(kTextMode);
  PrepareHelpWindow();
  SetCursorVisible(0);
  ShowHelp(topic);
  SetVideoModeKeep(kGraphicsMode);
  SetPalette(palette);
  SetDisplayPage(kImagePage);
}

}  // namespace bandscope
