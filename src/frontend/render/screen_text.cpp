/*
 * Walks the displayed page cell by cell, turning code-page-437 characters into UTF-8; attributes
 * play no part, so blinking or invisible characters are included.
 */
#include "frontend/render/screen_text.h"

#include "machine/cp437.h"

namespace bandscope {

std::string ScreenText(const Video& video) {
  std::string text;
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      text += EncodeUtf8(Cp437ToUnicode(video.Cell(video.DisplayedPage(), row, column).character));
    }
    text += '\n';
  }
  return text;
}

}  // namespace bandscope
