// The 8 x 14 glyphs of code page 437, taken from a Linux console font (PSF1 or PSF2,
// optionally gzip-compressed) through its Unicode table.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace bandscope {

inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 14;

struct Font {
  // rows[c][y]: bit 7 is the leftmost pixel of row y of the glyph of character c.
  std::array<std::array<std::uint8_t, kGlyphHeight>, 256> rows{};
};

// The console font the program uses, where Debian's console-setup-linux puts it.
inline constexpr const char* kDefaultFontPath = "/usr/share/consolefonts/Uni2-VGA14.psf.gz";

// Loads the code-page-437 glyphs from a console font. A code point the font lacks
// gets a glyph drawn here. On failure returns nothing and sets error.
std::optional<Font> LoadConsoleFont(const std::filesystem::path& path, std::string& error);

}  // namespace bandscope

namespace bandscope {

// Loads the default console font into TheMachine()'s video device. Front-ends call it
// before running the program; on failure they end with the reason.
bool InstallConsoleFont(std::string& error);

}  // namespace bandscope
