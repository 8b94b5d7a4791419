// The code-page table built into the program, against the host's own conversion and
// as a two-way mapping.
#include "machine/cp437.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <optional>
#include <set>

namespace bandscope {
namespace {

// The host's reading of character c of code page 437, or nothing where it has none.
std::optional<char32_t> IconvCodePoint(iconv_t cd, std::uint8_t c) {
  char in = static_cast<char>(c);
  unsigned char out[4] = {};
  char* inPtr = &in;
  char* outPtr = reinterpret_cast<char*>(out);
  std::size_t inLeft = 1;
  std::size_t outLeft = sizeof out;
  if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
    return std::nullopt;
  }
  return static_cast<char32_t>(out[0] | (out[1] << 8) | (out[2] << 16) |
                               (static_cast<std::uint32_t>(out[3]) << 24));
}

TEST(Cp437Table, AgreesWithTheHostConversionOnPrintableCharacters) {
  iconv_t cd = iconv_open("UTF-32LE", "CP437");
  if (cd == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "this host's iconv has no CP437";
  for (int c = 32; c < 256; ++c) {
    if (c == 127) continue;  // a control code for the host, the house glyph on the screen
    EXPECT_EQ(Cp437ToUnicode(static_cast<std::uint8_t>(c)),
              IconvCodePoint(cd, static_cast<std::uint8_t>(c)))
        << c;
  }
  iconv_close(cd);
}

TEST(Cp437Table, ControlCodesShowTheirGlyphsAndBlocksTheirShades) {
  EXPECT_EQ(Cp437ToUnicode(0x15), U'\u00A7');
  EXPECT_EQ(Cp437ToUnicode(0x14), U'\u00B6');
  EXPECT_EQ(Cp437ToUnicode(0x18), U'\u2191');
  EXPECT_EQ(Cp437ToUnicode(0x1F), U'\u25BC');
  EXPECT_EQ(Cp437ToUnicode(0xB0), U'\u2591');
  EXPECT_EQ(Cp437ToUnicode(0xDB), U'\u2588');
}

TEST(Cp437Table, EveryCodeButZeroHasACodePointOfItsOwn) {
  std::set<char32_t> seen;
  for (int c = 1; c < 256; ++c) {
    const char32_t u = Cp437ToUnicode(static_cast<std::uint8_t>(c));
    EXPECT_TRUE(seen.insert(u).second) << c;
    EXPECT_EQ(UnicodeToCp437(u), c) << c;
  }
  EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(0)), ' ') << "0 shows as the space does";
}

}  // namespace
}  // namespace bandscope
