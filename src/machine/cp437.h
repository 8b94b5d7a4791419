// Code page 437 and Unicode: the glyph shown for each of the 256 character codes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace bandscope {

// The Unicode code point of the glyph of character c (the graphic forms for 1..31 and
// 127, as the screen shows them; 0 maps to a blank).
char32_t Cp437ToUnicode(std::uint8_t c);

// The character code whose glyph is code point u, if there is one.
std::optional<std::uint8_t> UnicodeToCp437(char32_t u);

// UTF-8 encoding of one code point.
std::string EncodeUtf8(char32_t u);

}  // namespace bandscope
