// Images in the program's own files, NAME.HDR and NAME.DAT, read and written by the
// command-line programs, the Python module and the web page's import with the same
// header rules, name rules, turns and safe replacing as the program's load and save,
// but on host paths: no machine is needed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bandscope {

// An image without its fill: lines rows of width grey levels, row after row.
struct NativeImage {
  int width = 0;
  int lines = 0;
  std::vector<std::uint8_t> pixels;

  std::span<const std::uint8_t> Row(int line) const {
    return std::span(pixels).subspan(
        static_cast<std::size_t>(line) * static_cast<std::size_t>(width),
        static_cast<std::size_t>(width));
  }
};

// The host file of NAME with the extension: named as the load dialog names it
// (NameWithExtension), relative to the current directory unless NAME is absolute, and
// found ignoring case where that exact name is not there, as the program's disk finds
// its files (host/name_lookup.h).
std::filesystem::path NativeFilePath(const std::filesystem::path& name, std::string_view extension);

// Reads NAME.HDR and NAME.DAT as the program loads them, the fill left out, in a reading
// turn on the image. A header the program would refuse, or a data file shorter than its
// header says, is an error.
std::optional<NativeImage> ReadNativeImage(const std::filesystem::path& name, std::string& error);

// Writes NAME.DAT and NAME.HDR as the program saves them (records padded with zero fill
// to a multiple of 8 bytes), and NAME.GEO holding sidecarText when there is one (for
// an image without one, see SidecarFileText): the files replace the old ones together
// or not at all (host/replace_group.h).
bool WriteNativeImage(const std::filesystem::path& name, const NativeImage& image,
                      std::optional<std::string_view> sidecarText, std::string& error);

}  // namespace bandscope
