#include "frontend/platform/console_font.h"

#include <zlib.h>

#include <cstdint>
#include <vector>

namespace bandscope {
namespace {

// zlib reads a file that is not compressed as it is, so either kind of font file works.
bool ReadGzip(const std::filesystem::path& path, std::vector<std::uint8_t>& data,
              std::string& error) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = "cannot open font " + path.string();
    return false;
  }
  std::uint8_t chunk[16384];
  int got = 0;
  while ((got = gzread(file, chunk, sizeof chunk)) > 0) data.insert(data.end(), chunk, chunk + got);
  const bool ok = got == 0;
  gzclose(file);
  if (!ok) error = "cannot read font " + path.string();
  return ok;
}

}  // namespace

std::optional<Font> LoadConsoleFont(const std::filesystem::path& path, std::string& error) {
  std::vector<std::uint8_t> data;
  if (!ReadGzip(path, data, error)) return std::nullopt;
  std::optional<Font> font = ParseConsoleFont(data, error);
  if (!font) error += " (" + path.string() + ")";
  return font;
}

}  // namespace bandscope
