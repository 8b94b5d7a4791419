/*
 * Turns the waiting screen's table into tab-separated text for SDL's clipboard and reports the
 * outcome, an SDL failure included, as a title suffix.
 */
#include "frontend/sdl/copy_values.h"

#include <SDL.h>

#include "values/screen_values.h"
#include "values/values_text.h"

namespace bandscope {

std::string CopyValuesNotice(const KeyWait& wait, const AppState& state) {
  const auto table = ScreenValues(wait, state);
  if (table && SDL_SetClipboardText(ValuesTsv(*table).c_str()) != 0) {
    return std::string(" - values not copied: ") + SDL_GetError();
  }
  return " - " + CopyNotice(table);
}

}  // namespace bandscope
