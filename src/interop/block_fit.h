// Reducing a raster to the program's largest image, 512 pixels by 256 lines, by
// averaging square blocks of a whole-number size.
#pragma once

#include <span>

namespace bandscope {

inline constexpr int kMaxImportPixels = 512;
inline constexpr int kMaxImportLines = 256;

// The smallest block size that brings width x height within 512 x 256 (1 when it
// already fits).
int FitBlockSize(int width, int height);

// The reduced size of length pixels in blocks of blockSize: a last, partial block
// still gives a pixel.
int ReducedLength(int length, int blockSize);

// Averages a strip of `rows` (1..blockSize) rows of width values, row after row, into
// ReducedLength(width, blockSize) values of out. NaN values (no data) are left out of
// each mean; a block with nothing else gives NaN.
void AverageBlockStrip(std::span<const double> strip, int width, int rows, int blockSize,
                       std::span<double> out);

}  // namespace bandscope
