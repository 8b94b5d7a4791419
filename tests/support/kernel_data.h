// Inputs for checking the fast kernels against plain reference loops: random rows
// from a fixed generator (so a failure repeats), and the edge rows that matter.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace bandscope::testing {

// Row lengths around the widths the kernels work in (8-pixel words, 32-byte vectors,
// 256-column blocks), the full image line and a few beyond.
inline const std::vector<int> kAwkwardCounts = {0,  1,  7,   8,   9,   31,  32,  33,  63,
                                                64, 95, 255, 256, 257, 510, 511, 512, 1000};

template <typename T>
std::vector<T> RandomRow(std::size_t n, unsigned stream, int low, int high) {
  std::mt19937 generator(stream);
  std::uniform_int_distribution<int> value(low, high);
  std::vector<T> row(n);
  for (T& v : row) v = static_cast<T>(value(generator));
  return row;
}

inline std::vector<std::uint8_t> RandomBytes(std::size_t n, unsigned stream) {
  return RandomRow<std::uint8_t>(n, stream, 0, 255);
}

// Every grey level `repeats` times, in increasing order.
inline std::vector<std::uint8_t> AllGreyLevels(int repeats = 1) {
  std::vector<std::uint8_t> row;
  for (int r = 0; r < repeats; ++r) {
    for (int g = 0; g < 256; ++g) row.push_back(static_cast<std::uint8_t>(g));
  }
  return row;
}

}  // namespace bandscope::testing
