// PNG files through libpng: RGB screens and 8-bit grey images.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace bandscope {

// channels 3 (RGB) or 1 (grey): the PNG file's bytes in bytes. Returns false and sets
// error when the size does not match the pixels or the encoder fails.
bool EncodePng(int width, int height, int channels, std::span<const std::uint8_t> pixels,
               std::string& bytes, std::string& error);

// The same picture as a file, which replaces its target safely (host/replace_file.h).
// Returns false and sets error on failure.
bool WritePng(const std::filesystem::path& path, int width, int height, int channels,
              std::span<const std::uint8_t> pixels, std::string& error);

}  // namespace bandscope
