// Reducing a raster to the program's largest image, 512 pixels by 256 lines, by
// averaging square blocks of a whole-number size, a strip of whole blocks at a time.
#pragma once

#include <cstdint>
#include <span>

namespace bandscope {

inline constexpr int kMaxImportPixels = 512;
inline constexpr int kMaxImportLines = 256;

// The most memory one strip of source values (read as doubles) may take, so that
// reducing stays within bounded memory whatever size a raster declares.
inline constexpr std::int64_t kMaxStripMebibytes = 256;
inline constexpr std::int64_t kMaxStripBytes = kMaxStripMebibytes << 20;

// The smallest block size that brings width x height (each 0 or more) within 512 x 256
// (1 when it already fits).
int FitBlockSize(int width, int height);

// The reduced size of length (0 or more) pixels in blocks of blockSize (1 or more): a
// last, partial block still gives a pixel.
int ReducedLength(int length, int blockSize);

// The bytes of the largest strip read to reduce width x height in blocks of
// blockSize: min(blockSize, height) rows of width doubles.
std::int64_t StripBytes(int width, int height, int blockSize);

// Averages a strip of `rows` (1..blockSize) rows of width values, row after row, into
// ReducedLength(width, blockSize) values of out. Values that are not finite (NaN for
// no data, the infinities) are left out of each mean; a block with nothing else gives
// NaN.
void AverageBlockStrip(std::span<const double> strip, int width, int rows, int blockSize,
                       std::span<double> out);

}  // namespace bandscope
