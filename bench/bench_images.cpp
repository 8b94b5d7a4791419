#include "bench_images.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace bandscope::bench {
namespace {

BenchImage LoadSample(const char* name) {
  const std::string path = std::string(BANDSCOPE_ASSET_DIR) + "/samples/" + name;
  std::ifstream in(path, std::ios::binary);
  BenchImage image;
  image.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (image.bytes.size() != static_cast<std::size_t>(kBenchLines * kBenchPixels)) {
    std::fprintf(stderr, "bandscope_bench: %s is not a 512 x 256 image\n", path.c_str());
    std::exit(1);
  }
  return image;
}

}  // namespace

std::span<const std::uint8_t> BenchImage::Row(int line) const {
  return std::span(bytes).subspan(static_cast<std::size_t>(line * kBenchPixels), kBenchPixels);
}

cv::Mat BenchImage::Mat() const {
  return cv::Mat(kBenchLines, kBenchPixels, CV_8UC1, const_cast<std::uint8_t*>(bytes.data()));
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
