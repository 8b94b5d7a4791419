// The console-font parser on fonts made here: glyphs found through the Unicode table
// of either format, by position where there is no table, and refusals of what is not
// an 8 x 14 console font.
#include "machine/font.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace bandscope {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Glyph = std::array<std::uint8_t, kGlyphHeight>;

// A glyph no two glyph numbers share, with no blank row.
Glyph PatternOf(std::size_t g) {
  Glyph rows{};
  for (int y = 0; y < kGlyphHeight; ++y) rows[y] = static_cast<std::uint8_t>(g * 17 + y * 3 + 1);
  return rows;
}

void AppendLe32(Bytes& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) {
    out.push_back(static_cast<std::uint8_t>(value >> shift));
  }
}

void AppendGlyphs(Bytes& out, std::size_t count) {
  for (std::size_t g = 0; g < count; ++g) {
    const Glyph rows = PatternOf(g);
    out.insert(out.end(), rows.begin(), rows.end());
  }
}

void AppendUtf8(Bytes& out, char32_t u) {
  if (u < 0x80) {
    out.push_back(static_cast<std::uint8_t>(u));
  } else if (u < 0x800) {
    out.push_back(static_cast<std::uint8_t>(0xC0 | (u >> 6)));
    out.push_back(static_cast<std::uint8_t>(0x80 | (u & 0x3F)));
  } else {
    out.push_back(static_cast<std::uint8_t>(0xE0 | (u >> 12)));
    out.push_back(static_cast<std::uint8_t>(0x80 | ((u >> 6) & 0x3F)));
    out.push_back(static_cast<std::uint8_t>(0x80 | (u & 0x3F)));
  }
}

// What one glyph of a font's Unicode table names: single code points, then sequences
// (each a run of code points that together show as the glyph).
struct TableEntry {
  std::vector<char32_t> singles;
  std::vector<std::vector<char32_t>> sequences;
};

// A PSF2 font of count glyphs of the given size, entry g of the table for glyph g.
Bytes Psf2(std::size_t count, const std::vector<TableEntry>& table, std::uint32_t height = 14,
           std::uint32_t width = 8) {
  Bytes out = {0x72, 0xB5, 0x4A, 0x86};
  AppendLe32(out, 0);   // version
  AppendLe32(out, 32);  // header size
  AppendLe32(out, table.empty() ? 0 : 1);
  AppendLe32(out, static_cast<std::uint32_t>(count));
  AppendLe32(out, height);  // bytes per glyph: one byte a row
  AppendLe32(out, height);
  AppendLe32(out, width);
  if (height == kGlyphHeight) {
    AppendGlyphs(out, count);
  } else {
    out.insert(out.end(), count * height, std::uint8_t{0});
  }
  for (std::size_t g = 0; g < table.size(); ++g) {
    for (char32_t u : table[g].singles) AppendUtf8(out, u);
    for (const auto& sequence : table[g].sequences) {
      out.push_back(0xFE);
      for (char32_t u : sequence) AppendUtf8(out, u);
    }
    out.push_back(0xFF);
  }
  return out;
}

// A PSF1 font of 256 or 512 glyphs with a UCS-2 table, entry g for glyph g.
Bytes Psf1(std::size_t count, const std::vector<TableEntry>& table) {
  const auto mode =
      static_cast<std::uint8_t>((count == 512 ? 0x01 : 0) | (table.empty() ? 0 : 0x02));
  Bytes out = {0x36, 0x04, mode, kGlyphHeight};
  AppendGlyphs(out, count);
  const auto append16 = [&out](unsigned u) {
    out.push_back(static_cast<std::uint8_t>(u & 0xFF));
    out.push_back(static_cast<std::uint8_t>(u >> 8));
  };
  for (std::size_t g = 0; g < table.size(); ++g) {
    for (char32_t u : table[g].singles) append16(static_cast<unsigned>(u));
    for (const auto& sequence : table[g].sequences) {
      append16(0xFFFE);
      for (char32_t u : sequence) append16(static_cast<unsigned>(u));
    }
    append16(0xFFFF);
  }
  return out;
}

// A table of count entries, the given glyphs naming the given code points.
std::vector<TableEntry> Table(std::size_t count,
                              std::initializer_list<std::pair<std::size_t, char32_t>> names) {
  std::vector<TableEntry> table(count);
  for (const auto& [glyph, u] : names) table[glyph].singles.push_back(u);
  return table;
}

Font Parsed(const Bytes& bytes) {
  std::string error;
  const std::optional<Font> font = ParseConsoleFont(bytes, error);
  EXPECT_TRUE(font.has_value()) << error;
  return font.value_or(Font{});
}

std::string Refusal(const Bytes& bytes) {
  std::string error;
  EXPECT_FALSE(ParseConsoleFont(bytes, error).has_value());
  return error;
}

bool IsBlank(const Glyph& rows) {
  for (std::uint8_t row : rows) {
    if (row != 0) return false;
  }
  return true;
}

TEST(ConsoleFont, Psf2GlyphsAreFoundThroughTheUnicodeTable) {
  const Font font =
      Parsed(Psf2(8, Table(8, {{3, U'\u2588'}, {5, U'A'}, {5, U'\u0391'}, {6, U'\u2591'}})));
  EXPECT_EQ(font.rows[0xDB], PatternOf(3));  // full block
  EXPECT_EQ(font.rows['A'], PatternOf(5));
  EXPECT_EQ(font.rows[0xB0], PatternOf(6));  // light shade
}

TEST(ConsoleFont, Psf1GlyphsAreFoundThroughTheTableAlsoPastTheFirst256) {
  const Font font = Parsed(Psf1(512, Table(512, {{300, U'\u2591'}, {511, U'z'}, {2, U'\u00A7'}})));
  EXPECT_EQ(font.rows[0xB0], PatternOf(300));
  EXPECT_EQ(font.rows['z'], PatternOf(511));
  EXPECT_EQ(font.rows[0x15], PatternOf(2));  // the section sign the screen shows for 15
}

TEST(ConsoleFont, ACodePointInsideASequenceNamesNoGlyph) {
  for (const bool psf2 : {true, false}) {
    std::vector<TableEntry> table = Table(256, {{4, U'B'}, {9, U'A'}});
    table[4].sequences.push_back({U'A', U'\u0301'});
    const Font font = Parsed(psf2 ? Psf2(256, table) : Psf1(256, table));
    EXPECT_EQ(font.rows['A'], PatternOf(9)) << psf2;
    EXPECT_EQ(font.rows['B'], PatternOf(4)) << psf2;
  }
}

TEST(ConsoleFont, WithoutATableGlyphsAreInCodePageOrder) {
  const Font font = Parsed(Psf1(256, {}));
  for (int c = 1; c < 256; ++c) {
    EXPECT_EQ(font.rows[c], PatternOf(static_cast<std::size_t>(c))) << c;
  }
  EXPECT_TRUE(IsBlank(font.rows[0])) << "character 0 shows a blank";
}

TEST(ConsoleFont, CharacterZeroIsBlankWhateverTheFontHas) {
  const Font font = Parsed(Psf2(4, Table(4, {{1, U' '}, {2, U'\u0000'}})));
  EXPECT_TRUE(IsBlank(font.rows[0]));
  EXPECT_EQ(font.rows[' '], PatternOf(1));
}

TEST(ConsoleFont, PointersComeFromTheirNearNeighboursWhenMissing) {
  const Font font = Parsed(Psf2(4, Table(4, {{1, U'\u25B6'}, {2, U'\u25C0'}})));
  EXPECT_EQ(font.rows[0x10], PatternOf(1));  // right-pointing pointer
  EXPECT_EQ(font.rows[0x11], PatternOf(2));  // left-pointing pointer
}

TEST(ConsoleFont, AMissingGlyphIsVisibleAndTheSameBoxForEveryMissingCode) {
  const Font font = Parsed(Psf2(2, Table(2, {{1, U'A'}})));
  EXPECT_FALSE(IsBlank(font.rows['B']));
  EXPECT_EQ(font.rows['B'], font.rows[0xDB]);
  EXPECT_EQ(font.rows['B'], font.rows[0x01]);
  EXPECT_NE(font.rows['B'], font.rows['A']);
  EXPECT_TRUE(IsBlank(font.rows[' '])) << "a missing space is still blank";
}

TEST(ConsoleFont, RefusesWhatIsNotAnEightByFourteenConsoleFont) {
  EXPECT_EQ(Refusal({}), "not a console font");
  EXPECT_EQ(Refusal({'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}), "not a console font");
  const std::string wrongSize = "the console font is not an 8 x 14 font";
  EXPECT_EQ(Refusal(Psf2(4, {}, 16)), wrongSize);
  EXPECT_EQ(Refusal(Psf2(4, {}, 14, 9)), wrongSize);
  Bytes psf1 = Psf1(256, {});
  psf1[3] = 16;
  EXPECT_EQ(Refusal(psf1), wrongSize);
}

TEST(ConsoleFont, RefusesGlyphDataCutShort) {
  for (Bytes font : {Psf1(256, {}), Psf2(256, {})}) {
    font.pop_back();
    EXPECT_EQ(Refusal(font), "the console font is not an 8 x 14 font");
  }
  Bytes offsetPastTheEnd = Psf2(1, {});
  offsetPastTheEnd[8] = 0xFF;
  EXPECT_EQ(Refusal(offsetPastTheEnd), "the console font is not an 8 x 14 font");
}

TEST(ConsoleFont, ATableCutShortOrMalformedKeepsWhatItNamedBeforeTheCut) {
  Bytes psf2 = Psf2(4, Table(4, {{1, U'A'}, {3, U'\u2588'}}));
  psf2.resize(psf2.size() - 3);  // into the last entry's three-byte code point
  psf2.push_back(0xE2);          // a lead byte with nothing after it
  Font font = Parsed(psf2);
  EXPECT_EQ(font.rows['A'], PatternOf(1));
  EXPECT_NE(font.rows[0xDB], PatternOf(3));

  Bytes psf1 = Psf1(256, Table(256, {{1, U'A'}, {255, U'\u2588'}}));
  psf1.resize(psf1.size() - 3);  // half of the last entry's UCS-2 code is left
  font = Parsed(psf1);
  EXPECT_EQ(font.rows['A'], PatternOf(1));
  EXPECT_NE(font.rows[0xDB], PatternOf(255));
}

}  // namespace
}  // namespace bandscope
