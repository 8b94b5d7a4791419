// Consecutive lines of the current image as one run of bytes, so that a row kernel
// takes them all in one call: copied out of the ImageStore and back a line at a time.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace bandscope {

// Image rows firstRow .. firstRow + rows - 1 (0-based) of width bytes, one after the
// other.
std::vector<std::uint8_t> FetchImageLines(int firstRow, int rows, int width);

// The whole width-byte lines of `lines` into image rows from firstRow on.
void StoreImageLines(std::span<const std::uint8_t> lines, int firstRow, int width);

}  // namespace bandscope
