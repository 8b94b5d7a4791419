/*
 * Finds the pixel under a waiting screen's read-out and reports its position, grey level, map
 * coordinates and source value. StatusWithPlace gets the pixel through ScreenPlace, which has
 * PlaceOfPixel fill the record, and PlaceText then prints the parts that are present.
 */
#include "values/pixel_place.h"

#include <array>
#include <cstdint>

#include "ops/pointer_shapes.h"
#include "screen/image_store.h"
#include "values/values_text.h"

namespace bandscope {
namespace {

// The name a WKT text gives its coordinate system: the first quoted string, which
// names the outermost node (PROJCS["WGS 84 / UTM zone 33N", ...).
std::string CrsName(const std::string& wkt) {
  const auto open = wkt.find('"');
  if (open == std::string::npos) return {};
  const auto close = wkt.find('"', open + 1);
  // An unclosed quote counts as no name, and PlaceText then leaves the name out.
  if (close == std::string::npos) return {};
  return wkt.substr(open + 1, close - open - 1);
}

}  // namespace

PixelPlace PlaceOfPixel(const AppState& state, int column, int line) {
  std::array<std::uint8_t, 1> grey{};
  FetchImageRow(grey, line, state.imageSize.lineLength, column, 1);
  PixelPlace place;
  place.x = column + 1;
  place.y = line + 1;
  place.grey = grey[0];
  // Without a sidecar, east, north and value stay unset.
  if (!state.imageSidecar) return place;
  const Sidecar& sidecar = *state.imageSidecar;
  if (sidecar.geoTransform) {
    const auto& gt = *sidecar.geoTransform;
    // The half moves from the pixel's corner to its centre: with x origin 500000, x step 25 and no
    // rotation, column 0 gives east 500012.5.
    const double px = column + 0.5;
    const double py = line + 0.5;
    place.east = gt[0] + px * gt[1] + py * gt[2];
    place.north = gt[3] + px * gt[4] + py * gt[5];
    place.crs = CrsName(sidecar.projection);
  }
  // Grey g stands for the value the import's stretch puts at g.
  if (sidecar.scaling != ScalingMode::kNone) {
    // With low 10 and high 61, grey 130 gives 10 + 130 x 51 / 255 = 36.
    place.value = sidecar.low + place.grey * (sidecar.high - sidecar.low) / 255.0;
  }
  return place;
}

std::optional<PixelPlace> ScreenPlace(const KeyWait& wait, const AppState& state) {
  const auto* grid = ShapeOf<CursorGrid>(wait.view);
  // PlaceOfPixel does not check for a loaded image itself, so it is done here.
  if (grid == nullptr || !state.imageLoaded) return std::nullopt;
  return PlaceOfPixel(state, grid->imageColumn + grid->column, grid->imageLine + grid->row);
}

std::string PlaceText(const PixelPlace& place) {
  std::string text = "x " + std::to_string(place.x) + ", y " + std::to_string(place.y) + ", grey " +
                     std::to_string(place.grey);
  if (place.east && place.north) {
    text += " - E " + NumberText(*place.east) + " N " + NumberText(*place.north);
    if (!place.crs.empty()) text += " " + place.crs;
  }
  if (place.value) text += " - value " + NumberText(*place.value);
  return text;
}

std::string StatusWithPlace(const std::string& status, const KeyWait& wait, const AppState& state) {
  const auto place = ScreenPlace(wait, state);
  if (!place) return status;
  // An empty status gets the place alone, with no leading dash.
  return status.empty() ? PlaceText(*place) : status + " - " + PlaceText(*place);
}

}  // namespace bandscope
