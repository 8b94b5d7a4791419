// Row kernels of the two filters: plain functions over 16-bit window rows, integer
// arithmetic only. Entries are 0-based here: window entry i is pixel i of the row.
#pragma once

#include <cstdint>
#include <span>

namespace bandscope {

// out[j] for j = 1..count := the mean of the 3 x 3 block of the three rows in columns
// j - 1 .. j + 1, rounded half up (quotient + 1 when the remainder by 9 is 5 or more).
// out[0] and entries past count are not written. The rows need count + 2 entries.
void SmoothRow(int count, std::span<const std::int16_t> row1, std::span<const std::int16_t> row2,
               std::span<const std::int16_t> row3, std::span<std::int16_t> out);

// out[i] for i = 0..count-1 := (|a[i] - b[i+1]| + |b[i] - a[i+1]|) mod 256, the Roberts
// cross of the 2 x 2 block starting at column i. Symmetric in a and b. The rows need
// count + 1 entries.
void RobertsRow(int count, std::span<const std::int16_t> a, std::span<const std::int16_t> b,
                std::span<std::int16_t> out);

}  // namespace bandscope
