// The record of an image's sidecar, NAME.GEO: where the image came from, how it was
// cut, reduced and scaled, and its georeferencing. The loaded image keeps it in
// AppState so that "Save image." can give the saved part its place.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace bandscope {

enum class ScalingMode { kStretch, kRange, kNone };

struct Sidecar {
  std::string source;  // empty: the image came from no raster the record knows
  int band = 1;
  int sourceWidth = 0;
  int sourceHeight = 0;
  // The window of the source that was read, in source pixels.
  int windowX = 0;
  int windowY = 0;
  int windowWidth = 0;
  int windowHeight = 0;
  int blockSize = 1;
  // The image the record describes.
  int width = 0;
  int lines = 0;
  ScalingMode scaling = ScalingMode::kNone;
  // Source values shown as grey 0 and 255 (kStretch, kRange).
  double low = 0.0;
  double high = 0.0;
  // The affine transform of the image's pixel grid (GDAL's order: x origin, x step
  // per pixel, x step per line, y origin, y step per pixel, y step per line), and its
  // coordinate system as WKT (empty when the source had none).
  std::optional<std::array<double, 6>> geoTransform;
  std::string projection;
  // The grey level that stands for no data, where the import kept those pixels apart.
  std::optional<int> noData;

  friend bool operator==(const Sidecar&, const Sidecar&) = default;
};

}  // namespace bandscope
