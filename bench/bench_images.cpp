/*
 * Reads the two sample bands from the asset folder, each on first use, and hands out image rows as
 * spans. A loaded band stays in a function-local static and is shared by reference, so code that
 * writes needs a clone: copying a cv::Mat alone still shares its pixels.
 */
#include "bench_images.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace bandscope::bench {
namespace {

BenchImage LoadSample(const char* name) {
  const std::string path = std::string(BANDSCOPE_ASSET_DIR) + "/samples/" + name;
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // A file that cannot be opened reads as empty and ends here too; past this check the memcpy
  // fills exactly 256 * 512 = 131072 bytes.
  if (bytes.size() != static_cast<std::size_t>(kBenchLines * kBenchPixels)) {
    std::fprintf(stderr, "bandscope_bench: %s is not a 512 x 256 image\n", path.c_str());
    std::exit(1);
  }
  BenchImage image{cv::Mat(kBenchLines, kBenchPixels, CV_8UC1)};
  std::memcpy(image.pixels.data, bytes.data(), bytes.size());
  return image;
}

}  // namespace

std::span<const std::uint8_t> BenchImage::Row(int line) const {
  return {pixels.ptr<std::uint8_t>(line), static_cast<std::size_t>(kBenchPixels)};
}

std::span<std::uint8_t> RowOf(cv::Mat& copy, int line) {
  return {copy.ptr<std::uint8_t>(line), static_cast<std::size_t>(kBenchPixels)};
}

const BenchImage& RedBand() {
  static const BenchImage image = LoadSample("SCENE_R.DAT");
  return image;
}

const BenchImage& NearInfraredBand() {
  static const BenchImage image = LoadSample("SCENE_N.DAT");
  return image;
}

}  // namespace bandscope::bench
