#include "frontend/platform/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <vector>

#include "host/replace_file.h"

namespace bandscope {
namespace {

// libpng reports failures by calling this and never returning; the message is kept
// for the caller before jumping back to WriteRows.
void OnPngError(png_structp png, png_const_charp message) {
  auto* error = static_cast<std::string*>(png_get_error_ptr(png));
  *error = message;
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {
}

void AppendToBytes(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))
      ->append(reinterpret_cast<const char*>(data), length);
}

void FlushNothing(png_structp) {
}

// Only plain values live across the jump target, so unwinding through it is safe.
bool EncodeRows(std::string& bytes, int width, int height, int channels, png_bytep* rows,
                std::string& error) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
  if (png == nullptr) {
    error = "cannot start the PNG encoder";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    if (info == nullptr) error = "cannot start the PNG encoder";
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &bytes, AppendToBytes, FlushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               channels == 3 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool EncodePng(int width, int height, int channels, std::span<const std::uint8_t> pixels,
               std::string& bytes, std::string& error) {
  if (width <= 0 || height <= 0 || (channels != 1 && channels != 3) ||
      pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                           static_cast<std::size_t>(channels)) {
    error = "picture size does not match its pixels";
    return false;
  }
  // libpng takes non-const row pointers but only reads through them.
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  const std::size_t stride = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
  for (std::size_t y = 0; y < rows.size(); ++y) {
    rows[y] = const_cast<png_bytep>(pixels.data() + y * stride);
  }
  return EncodeRows(bytes, width, height, channels, rows.data(), error);
}

bool WritePng(const std::filesystem::path& path, int width, int height, int channels,
              std::span<const std::uint8_t> pixels, std::string& error) {
  // Encoded in memory (a screen is a few kilobytes), then written in one replacement.
  std::string bytes;
  return EncodePng(width, height, channels, pixels, bytes, error) &&
         ReplaceFileWithBytes(path, bytes, error);
}

}  // namespace bandscope
