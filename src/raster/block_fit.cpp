/*
 * Shrinks a raster to the import limits by averaging square blocks. One block size serves both
 * directions, reduced lengths round up so a partial block at the edge keeps its own cell, and the
 * averaging takes one strip of rows at a time.
 */
#include "raster/block_fit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace bandscope {
namespace {

// ceil(length / divisor) without the overflow of length + divisor - 1.
int CeilDivide(int length, int divisor) {
  return length / divisor + (length % divisor != 0 ? 1 : 0);
}

}  // namespace

// The larger of the two needed divisors wins, with a floor of 1 so that zero lengths still give a
// usable divisor.
int FitBlockSize(int width, int height) {
  return std::max({1, CeilDivide(width, kMaxImportPixels), CeilDivide(height, kMaxImportLines)});
}

int ReducedLength(int length, int blockSize) {
  return CeilDivide(length, blockSize);
}

std::int64_t StripBytes(int width, int height, int blockSize) {
  const std::int64_t rows = std::min(blockSize, height);
  return std::int64_t{width} * rows * std::int64_t{sizeof(double)};
}

void AverageBlockStrip(std::span<const double> strip, int width, int rows, int blockSize,
                       std::span<double> out) {
  const int outWidth = std::min(ReducedLength(width, blockSize), static_cast<int>(out.size()));
  for (int b = 0; b < outWidth; ++b) {
    const int first = b * blockSize;
    // The last block may be narrower: width 10 with blocks of 4 covers pixels 0-3, 4-7 and 8-9.
    const int last = first + std::min(blockSize, width - first);
    const auto forEachFinite = [&](auto use) {
      for (int r = 0; r < rows; ++r) {
        const auto row =
            strip.subspan(static_cast<std::size_t>(r) * static_cast<std::size_t>(width));
        for (int p = first; p < last; ++p) {
          const double v = row[static_cast<std::size_t>(p)];
          if (std::isfinite(v)) use(v);
        }
      }
    };
    double sum = 0.0;
    std::size_t count = 0;
    forEachFinite([&](double v) {
      sum += v;
      ++count;
    });
    double& mean = out[static_cast<std::size_t>(b)];
    if (count == 0) {
      mean = std::numeric_limits<double>::quiet_NaN();
      continue;
    }
    mean = sum / static_cast<double>(count);
    // Values near the largest double overflow the sum but not the mean: add their shares.
    if (std::isinf(mean)) {
      // Only finite values were added, so an infinite mean comes from overflow of the sum;
      // dividing each value before adding keeps the total in range.
      mean = 0.0;
      forEachFinite([&](double v) { mean += v / static_cast<double>(count); });
    }
  }
}

}  // namespace bandscope
