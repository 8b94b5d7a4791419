// A picture's values made into the program's image by the rules `bandscope import
// --fit` follows with its default stretch: reduced by averaging blocks until it fits
// 512 x 256, then stretched between the 2 % and 98 % cumulative counts. The web page
// turns an uploaded PNG or JPEG into an image through this.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "raster/byte_scaling.h"

namespace bandscope {

struct OneBandImage {
  int width = 0;
  int lines = 0;
  std::vector<std::uint8_t> pixels;  // lines rows of width grey levels
  int blockSize = 1;                 // the side of the blocks averaged into one pixel
  ValueRange range;                  // the values shown as grey levels 0 and 255
};

// values: height rows of width values (NaN for no data). Nothing, with error set, for an
// empty picture or one without a finite value.
std::optional<OneBandImage> FitAndStretch(std::span<const double> values, int width, int height,
                                          std::string& error);

// The same with the rows read a strip at a time, so that a large picture never needs
// all its values at once: readRows(firstRow, out) fills out with out.size() / width
// rows from firstRow on (one block's rows, or fewer at the bottom).
using ReadPictureRows = std::function<void(int firstRow, std::span<double> out)>;
std::optional<OneBandImage> FitAndStretch(const ReadPictureRows& readRows, int width, int height,
                                          std::string& error);

}  // namespace bandscope
