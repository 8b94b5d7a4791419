/*
 * Moves runs of image rows between the image store and one contiguous buffer, row by row.
 */
#include "multi/image_lines.h"

#include "screen/image_store.h"

namespace bandscope {

std::vector<std::uint8_t> FetchImageLines(int firstRow, int rows, int width) {
  // Returns before a negative count could turn into a huge unsigned size.
  if (rows < 1 || width < 1) return {};
  const auto stride = static_cast<std::size_t>(width);
  std::vector<std::uint8_t> lines(static_cast<std::size_t>(rows) * stride);
  for (int r = 0; r < rows; ++r) {
    FetchImageRow(std::span(lines).subspan(static_cast<std::size_t>(r) * stride, stride),
                  firstRow + r, width, 0, width);
  }
  return lines;
}

void StoreImageLines(std::span<const std::uint8_t> lines, int firstRow, int width) {
  if (width < 1) return;
  const auto stride = static_cast<std::size_t>(width);
  // The division drops an incomplete last line: 1000 bytes at width 300 store three rows.
  for (std::size_t r = 0; r < lines.size() / stride; ++r) {
    StoreImageRow(lines.subspan(r * stride, stride), firstRow + static_cast<int>(r), width);
  }
}

}  // namespace bandscope
