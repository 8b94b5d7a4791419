// The ImageStore: the current image, up to 256 rows of up to 512 grey levels, held in
// the machine's two 64 KB image memory banks (rows 0..127 and 128..255). Row r starts
// at byte (r mod 128) x width of its bank, width being the row length the caller
// passes (the image's lineLength), so 128 x width must not exceed 65536.
#pragma once

#include <cstdint>
#include <span>

namespace bandscope {

inline constexpr int kImageStoreBankRows = 128;

// Copies width bytes of src into row `row` (0-based).
void StoreImageRow(std::span<const std::uint8_t> src, int row, int width);
// Copies count bytes of src into row `row` from byte col.
void StoreImageRowPart(std::span<const std::uint8_t> src, int row, int width, int col, int count);
// Copies count bytes of row `row` from byte col into dest.
void FetchImageRow(std::span<std::uint8_t> dest, int row, int width, int col, int count);

}  // namespace bandscope
