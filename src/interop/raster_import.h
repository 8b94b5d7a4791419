// `bandscope import`: one band of any raster GDAL reads, cut to a window or reduced
// by block averaging to fit 512 x 256, made 8-bit, written as NAME.HDR, NAME.DAT and
// the sidecar NAME.GEO.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "raster/byte_scaling.h"

namespace bandscope {

struct PixelWindow {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct ImportOptions {
  std::string source;
  std::string name;
  int band = 1;
  std::optional<PixelWindow> window;
  bool fit = false;
  std::optional<ValueRange> range;  // --range MIN MAX
  bool noScale = false;
  bool force = false;               // replace an image of the same name
  bool progressOnTerminal = false;  // show how far the read is once it takes a while
};

// Imports as the options say, telling out what it chose (window or reduction,
// scaling) and wrote. Returns false with error set, writing nothing, on any failure.
bool ImportRaster(const ImportOptions& options, std::ostream& out, std::string& error);

}  // namespace bandscope
