// The data every benchmark pair works on: two 512 x 256 grey-level images (the two
// bands of the bundled landscape sample) in cv::Mat storage (64-byte aligned), seen as
// plain rows by bandscope's kernels and as the Mat itself by OpenCV.
#pragma once

#include <cstdint>
#include <opencv2/core.hpp>
#include <span>

namespace bandscope::bench {

inline constexpr int kBenchLines = 256;
inline constexpr int kBenchPixels = 512;

struct BenchImage {
  cv::Mat pixels;  // kBenchLines rows of kBenchPixels, CV_8UC1, continuous
  std::span<const std::uint8_t> Row(int line) const;
};

// Row `line` of a writable copy of an image.
std::span<std::uint8_t> RowOf(cv::Mat& copy, int line);

// The red and the near-infrared band of the sample scene; exits with a message when
// the samples are missing.
const BenchImage& RedBand();
const BenchImage& NearInfraredBand();

}  // namespace bandscope::bench
