// The sidecar NAME.GEO (JSON) written by import beside NAME.HDR and NAME.DAT: where
// the image came from, how it was cut, reduced and scaled, and its georeferencing,
// which export gives back to the files it writes.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "files/native_image.h"

namespace bandscope {

enum class ScalingMode { kStretch, kRange, kNone };

struct Sidecar {
  std::string source;
  int band = 1;
  int sourceWidth = 0;
  int sourceHeight = 0;
  // The window of the source that was read, in source pixels.
  int windowX = 0;
  int windowY = 0;
  int windowWidth = 0;
  int windowHeight = 0;
  int blockSize = 1;
  // The imported image.
  int width = 0;
  int lines = 0;
  ScalingMode scaling = ScalingMode::kNone;
  // Source values shown as grey 0 and 255 (kStretch, kRange).
  double low = 0.0;
  double high = 0.0;
  // GDAL's affine transform of the imported image's pixel grid, and its coordinate
  // system as WKT (empty when the source had none).
  std::optional<std::array<double, 6>> geoTransform;
  std::string projection;
};

std::string SidecarJson(const Sidecar& sidecar);
// nullopt and error set for text that is not a sidecar.
std::optional<Sidecar> ParseSidecar(const std::string& text, std::string& error);

std::optional<Sidecar> ReadSidecar(const std::string& path, std::string& error);

}  // namespace bandscope
