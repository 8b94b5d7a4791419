// The data every benchmark pair works on: two 512 x 256 grey-level images (the two
// bands of the bundled landscape sample), as plain rows for bandscope's kernels and as
// cv::Mat headers over the same bytes for OpenCV.
#pragma once

#include <cstdint>
#include <opencv2/core.hpp>
#include <span>
#include <vector>

namespace bandscope::bench {

inline constexpr int kBenchLines = 256;
inline constexpr int kBenchPixels = 512;

struct BenchImage {
  std::vector<std::uint8_t> bytes;  // kBenchLines rows of kBenchPixels
  std::span<const std::uint8_t> Row(int line) const;
  cv::Mat Mat() const;  // CV_8UC1 over bytes, no copy
};

// The red and the near-infrared band of the sample scene; exits with a message when
// the samples are missing.
const BenchImage& RedBand();
const BenchImage& NearInfraredBand();

}  // namespace bandscope::bench
