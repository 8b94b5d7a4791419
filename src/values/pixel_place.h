// Where an image pixel lies on the map and what its grey level stands for, from the
// loaded image's sidecar: the status line and the snapshot's `where`.
#pragma once

#include <optional>
#include <string>

#include "screen/key_input.h"
#include "state/app_state.h"

namespace bandscope {

struct PixelPlace {
  int x = 1;  // as the read-outs show them: pixel and line from 1
  int y = 1;
  int grey = 0;
  // The pixel's centre in the image's coordinate system, where it has georeferencing.
  std::optional<double> east;
  std::optional<double> north;
  std::string crs;  // its name, empty when the sidecar names none
  // The source value grey stands for, where the import scaled the values.
  std::optional<double> value;
};

// Pixel (column, line), counted from 0, of the loaded image.
PixelPlace PlaceOfPixel(const AppState& state, int column, int line);

// The pixel under the read-out of the screen that waits, or nothing on a screen
// without one.
std::optional<PixelPlace> ScreenPlace(const KeyWait& wait, const AppState& state);

// "x 12, y 7, grey 130" and, where known, " - E 500012.5 N 4199987.5 EPSG..." and
// " - value 42.7": the status line's account of place.
std::string PlaceText(const PixelPlace& place);

// The status line beside the screen with the place under the read-out of the screen
// that waits after it, as the window's title and the snapshot show it.
std::string StatusWithPlace(const std::string& status, const KeyWait& wait, const AppState& state);

}  // namespace bandscope
