/*
 * Turns a picture into at most 512 x 256 grey levels. The overload for values in memory wraps them
 * in a row reader and hands over to the strip-reading one, which does the work: it averages one
 * strip per output line, finds the stretch range over the averages, and only then writes bytes,
 * because the range depends on the whole reduced picture.
 */
#include "raster/one_band.h"

#include <algorithm>

#include "raster/block_fit.h"

namespace bandscope {

std::optional<OneBandImage> FitAndStretch(std::span<const double> values, int width, int height,
                                          std::string& error) {
  // A negative side counts as 0 here, so such a picture with no values passes and is turned away
  // by the other overload.
  if (values.size() != static_cast<std::size_t>(std::max(width, 0)) *
                           static_cast<std::size_t>(std::max(height, 0))) {
    error = "the picture is empty";
    return std::nullopt;
  }
  const auto rowWidth = static_cast<std::size_t>(width);
  return FitAndStretch(
      [&](int firstRow, std::span<double> out) {
        const auto first = values.begin() + static_cast<std::ptrdiff_t>(
                                                static_cast<std::size_t>(firstRow) * rowWidth);
        std::copy(first, first + static_cast<std::ptrdiff_t>(out.size()), out.begin());
      },
      width, height, error);
}

std::optional<OneBandImage> FitAndStretch(const ReadPictureRows& readRows, int width, int height,
                                          std::string& error) {
  if (width < 1 || height < 1) {
    error = "the picture is empty";
    return std::nullopt;
  }
  OneBandImage image;
  image.blockSize = FitBlockSize(width, height);
  image.width = ReducedLength(width, image.blockSize);
  image.lines = ReducedLength(height, image.blockSize);
  std::vector<double> reduced(static_cast<std::size_t>(image.width) *
                              static_cast<std::size_t>(image.lines));
  const auto rowWidth = static_cast<std::size_t>(width);
  std::vector<double> strip;
  for (int line = 0; line < image.lines; ++line) {
    const int firstRow = line * image.blockSize;
    const int rows = std::min(image.blockSize, height - firstRow);
    strip.resize(static_cast<std::size_t>(rows) * rowWidth);
    readRows(firstRow, strip);
    AverageBlockStrip(strip, width, rows, image.blockSize,
                      std::span(reduced).subspan(
                          static_cast<std::size_t>(line) * static_cast<std::size_t>(image.width),
                          static_cast<std::size_t>(image.width)));
  }
  const auto range = CumulativeCountRange(reduced);
  if (!range) {
    error = "the picture holds no data to stretch";
    return std::nullopt;
  }
  image.range = *range;
  // StretchToBytes writes no more than the shorter of its two spans, so the pixels need their full
  // size first.
  image.pixels.resize(reduced.size());
  StretchToBytes(reduced, image.range, image.pixels);
  return image;
}

}  // namespace bandscope
