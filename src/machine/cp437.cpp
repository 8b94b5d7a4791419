/*
 * Maps code page 437 to Unicode and back, and encodes code points as UTF-8. One table of 256
 * entries is built on first use, from fixed glyphs for the control codes, ASCII as it is, and
 * iconv for the upper half. The reverse map is derived from that table, so both directions agree
 * on a glyph's code.
 */
#include "machine/cp437.h"

#include <iconv.h>

#include <array>
#include <unordered_map>

namespace bandscope {
namespace {

// The control codes have no character in the code page as iconv sees it, but the
// screen shows glyphs for them.
constexpr std::array<char32_t, 32> kControlGlyphs = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};
constexpr char32_t kHouse = U'\u2302';

std::array<char32_t, 256> BuildTable() {
  std::array<char32_t, 256> table{};
  for (int c = 0; c < 32; ++c) table[c] = kControlGlyphs[c];
  for (int c = 32; c < 127; ++c) table[c] = static_cast<char32_t>(c);
  table[127] = kHouse;
  // Naming the byte order keeps iconv from putting a byte order mark before the character.
  iconv_t cd = iconv_open("UTF-32LE", "CP437");
  for (int c = 128; c < 256; ++c) {
    // The question mark stays when iconv has no such converter or rejects the byte, so each entry
    // holds something printable.
    table[c] = U'?';
    if (cd == reinterpret_cast<iconv_t>(-1)) continue;
    char in = static_cast<char>(c);
    unsigned char out[4] = {};
    // iconv advances the pointers and lowers the counts, so they are set afresh for each
    // character.
    char* inPtr = &in;
    char* outPtr = reinterpret_cast<char*>(out);
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1)) {
      // The top byte is widened to unsigned first, as shifting it as an int could reach the sign
      // bit.
      table[c] = static_cast<char32_t>(out[0] | (out[1] << 8) | (out[2] << 16) |
                                       (static_cast<unsigned>(out[3]) << 24));
    }
  }
  if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  return table;
}

const std::array<char32_t, 256>& Table() {
  static const std::array<char32_t, 256> table = BuildTable();
  return table;
}

}  // namespace

// A byte cannot index past the 256 entries, so no range check is needed.
char32_t Cp437ToUnicode(std::uint8_t c) { return Table()[c]; }

std::optional<std::uint8_t> UnicodeToCp437(char32_t u) {
  static const std::unordered_map<char32_t, std::uint8_t> reverse = [] {
    std::unordered_map<char32_t, std::uint8_t> map;
    // Runs downwards so that the lowest code wins when glyphs repeat: a "?" filled in for an upper
    // code ends up at 63. Code 0 is left out, so a space gives 32.
    for (int c = 255; c >= 1; --c) map[Table()[c]] = static_cast<std::uint8_t>(c);
    return map;
  }();
  const auto it = reverse.find(u);
  if (it == reverse.end()) return std::nullopt;
  return it->second;
}

// Picks one to four bytes by size, six bits in each byte after the first: U+263A becomes E2 98 BA.
// Expects a valid code point; the range is not tested here.
std::string EncodeUtf8(char32_t u) {
  std::string out;
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (u >> 18));
    out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
  return out;
}

}  // namespace bandscope
