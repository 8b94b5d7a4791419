// The 8 x 14 glyphs of code page 437, parsed from the bytes of a Linux console font
// (PSF1 or PSF2, uncompressed) through its Unicode table. Where the bytes come from is
// the front-end's business: a native one reads the font file (frontend/platform).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace bandscope {

inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 14;

struct Font {
  // rows[c][y]: bit 7 is the leftmost pixel of row y of the glyph of character c.
  std::array<std::array<std::uint8_t, kGlyphHeight>, 256> rows{};
};

// The code-page-437 glyphs of a console font given as its bytes. A code point the font
// lacks gets a glyph drawn here. On failure returns nothing and sets error.
std::optional<Font> ParseConsoleFont(std::span<const std::uint8_t> bytes, std::string& error);

}  // namespace bandscope
