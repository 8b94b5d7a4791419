// Reads a PNG file back as 8-bit RGB, for tests that check written pictures.
#pragma once

#include <png.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace bandscope::testing {

struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // empty when the file could not be read
};

inline RgbPicture ReadPngRgb(const std::filesystem::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return {};
  }
  return {static_cast<int>(image.width), static_cast<int>(image.height), std::move(rgb)};
}

}  // namespace bandscope::testing
