// Key-script pieces for the image-operation tests: reaching the screens from the main
// menu and moving a corner or cursor by a number of pixels.
#pragma once

#include <cstdlib>
#include <string>
#include <string_view>

#include "support/headless_session.h"
#include "support/menu_keys.h"

namespace bandscope::testing {

// From the title screen to the main menu (any key), then loads NAME and shows it; the
// menu is left with item 1 highlighted each time.
inline std::string LoadAndDisplay(std::string_view name) {
  return "x" + LoadImageKeys(name) + ChooseItem(selection::kDisplayImage) + "x";
}

// The operations' items, chosen from the main menu's item 1.
inline const std::string kCursorItem = ChooseItem(selection::kCursor);
inline const std::string kTransectItem = ChooseItem(selection::kTransect);
inline const std::string kSubimageItem = ChooseItem(selection::kSubimage);
inline const std::string kZoomItem = ChooseItem(selection::kZoom);
inline const std::string kSmoothItem = ChooseItem(selection::kSmooth);
inline const std::string kGradientsItem = ChooseItem(selection::kGradients);

// The slot of pixel x on screen row y (rows counted from 1, as the operations do).
inline int ScreenPixel(int page, int x, int y) {
  return HeadlessSession::Pixel(page, x, y - 1);
}

inline std::string TextAt(int row, int column, int length) {
  return HeadlessSession::TextRow(row).substr(column, length);
}

}  // namespace bandscope::testing

namespace bandscope::testing {

// A 512 x 256 image is placed at left 64, top 32; its start corners are
// (234, 117) and (370, 185).
inline constexpr int kBigLeft = 64;
inline constexpr int kBigTop = 32;
inline int BigGrey(int line, int pixel) {
  return (pixel + 2 * line) % 256;
}
inline void WriteBigImage(const HeadlessSession& session) {
  session.WriteImage("BIG", 256, 512, 0, BigGrey);
}

// For a 512 x 256 image: grey 200 under the cursor read-out's start position, 250
// (slot 15) in a band to the right of it, 3 elsewhere.
inline int CursorGrey(int line, int pixel) {
  if (line == 84 && pixel == 170) return 200;
  if (pixel >= 300 && pixel < 340) return 250;
  return 3;
}

// A 40 x 30 image is placed at left 304, top 145: displayed on columns 304..343 and
// rows 146..175; its start corners are (317, 155) and (327, 162).
inline constexpr int kSmallLeft = 304;
inline constexpr int kSmallTop = 145;

}  // namespace bandscope::testing
