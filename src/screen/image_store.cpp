// Rows live in the machine's image banks. A request that would reach outside its bank
// (a row beyond 255, a width or column too large, a span too short) is cut to what
// lies inside, so no call can touch memory beyond the banks.
#include "screen/image_store.h"

#include <algorithm>

#include "machine/machine.h"

namespace bandscope {
namespace {

constexpr int kStoreRows = 2 * kImageStoreBankRows;

// Bytes col .. col + count - 1 of row `row`, cut to the row's bank.
std::span<std::uint8_t> RowBytes(int row, int width, int col, int count) {
  if (row < 0 || row >= kStoreRows || width < 0 || col < 0 || count <= 0) return {};
  MemoryBank& bank = TheMachine().imageBanks[static_cast<std::size_t>(row / kImageStoreBankRows)];
  const std::int64_t start = std::int64_t{row % kImageStoreBankRows} * width + col;
  const std::int64_t size = static_cast<std::int64_t>(bank.size());
  if (start >= size) return {};
  const auto n = static_cast<std::size_t>(std::min<std::int64_t>(count, size - start));
  return std::span<std::uint8_t>(bank).subspan(static_cast<std::size_t>(start), n);
}

}  // namespace

void StoreImageRow(std::span<const std::uint8_t> src, int row, int width) {
  StoreImageRowPart(src, row, width, 0, width);
}

void StoreImageRowPart(std::span<const std::uint8_t> src, int row, int width, int col, int count) {
  const std::span<std::uint8_t> target = RowBytes(row, width, col, count);
  std::copy_n(src.begin(), std::min(target.size(), src.size()), target.begin());
}

// Bytes of dest[0 .. count) that lie outside the banks read as 0.
void FetchImageRow(std::span<std::uint8_t> dest, int row, int width, int col, int count) {
  const std::span<const std::uint8_t> source = RowBytes(row, width, col, count);
  const std::size_t wanted = std::min(dest.size(), static_cast<std::size_t>(std::max(count, 0)));
  const std::size_t n = std::min(source.size(), wanted);
  std::copy_n(source.begin(), n, dest.begin());
  std::fill(dest.begin() + static_cast<std::ptrdiff_t>(n),
            dest.begin() + static_cast<std::ptrdiff_t>(wanted), std::uint8_t{0});
}

}  // namespace bandscope
