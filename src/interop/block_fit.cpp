/*
 * Reduces a raster one strip of rows at a time. The block size from FitBlockSize sets both the
 * output width and how many rows the caller gathers for each strip.
 */
#include "interop/block_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace bandscope {

int FitBlockSize(int width, int height) {
  // Both divisions round up: 1025 pixels give (1025 + 511) / 512 = 3, because blocks of 2 would
  // still leave 513.
  const int across = (width + kMaxImportPixels - 1) / kMaxImportPixels;
  const int down = (height + kMaxImportLines - 1) / kMaxImportLines;
  return std::max({1, across, down});
}

int ReducedLength(int length, int blockSize) { return (length + blockSize - 1) / blockSize; }

void AverageBlockStrip(std::span<const double> strip, int width, int rows, int blockSize,
                       std::span<double> out) {
  const int outWidth = std::min(ReducedLength(width, blockSize), static_cast<int>(out.size()));
  for (int b = 0; b < outWidth; ++b) {
    const int first = b * blockSize;
    // The last block stops at the row's end: with width 10 and blocks of 4, the third averages
    // only pixels 8 and 9.
    const int last = std::min(first + blockSize, width);
    double sum = 0.0;
    int count = 0;
    for (int r = 0; r < rows; ++r) {
      const auto row = strip.subspan(static_cast<std::size_t>(r) * static_cast<std::size_t>(width));
      for (int p = first; p < last; ++p) {
        const double v = row[static_cast<std::size_t>(p)];
        if (std::isnan(v)) continue;
        sum += v;
        ++count;
      }
    }
    out[static_cast<std::size_t>(b)] =
        count == 0 ? std::numeric_limits<double>::quiet_NaN() : sum / count;
  }
}

}  // namespace bandscope
