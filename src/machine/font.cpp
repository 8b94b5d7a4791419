// Console fonts come as PSF1 (2-byte header fields, UCS-2 table) or PSF2 (32-byte
// header, UTF-8 table); both map each glyph to the Unicode code points it shows,
// which is how the code-page-437 glyphs are found.
#include "machine/font.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "machine/cp437.h"

namespace bandscope {
namespace {

constexpr std::uint8_t kPsf1Magic[2] = {0x36, 0x04};
constexpr std::uint8_t kPsf1Mode512 = 0x01;
constexpr std::uint8_t kPsf1ModeHasTable = 0x02;
constexpr std::uint8_t kPsf2Magic[4] = {0x72, 0xB5, 0x4A, 0x86};
constexpr std::uint32_t kPsf2HasTable = 0x01;

// Code points the console fonts show under a near neighbour.
char32_t Alternative(char32_t u) {
  switch (u) {
    case U'\u25BA': return U'\u25B6';  // pointers right and left
    case U'\u25C4': return U'\u25C0';
    default: return u;
  }
}

// The glyph the font gives each code point the screen shows (the code page's and their
// near neighbours), the first the font's table names. Only those few are kept, in a
// sorted table, rather than a map of every code point a font names.
class ShownGlyphs {
 public:
  ShownGlyphs() {
    auto end = points_.begin();
    for (int c = 1; c < 256; ++c) {
      const char32_t u = Cp437ToUnicode(static_cast<std::uint8_t>(c));
      *end++ = u;
      *end++ = Alternative(u);
    }
    std::sort(points_.begin(), end);
    count_ = static_cast<std::size_t>(std::unique(points_.begin(), end) - points_.begin());
    glyphs_.fill(kNoGlyph);
  }

  void Offer(char32_t u, std::size_t glyph) {
    const std::optional<std::size_t> place = PlaceOf(u);
    if (place && glyphs_[*place] == kNoGlyph) glyphs_[*place] = glyph;
  }

  std::optional<std::size_t> GlyphOf(char32_t u) const {
    const std::optional<std::size_t> place = PlaceOf(u);
    if (!place || glyphs_[*place] == kNoGlyph) return std::nullopt;
    return glyphs_[*place];
  }

 private:
  static constexpr std::size_t kNoGlyph = static_cast<std::size_t>(-1);
  static constexpr std::size_t kMostPoints = 2 * 255;

  // Where u is among the shown code points, if it is one.
  std::optional<std::size_t> PlaceOf(char32_t u) const {
    const auto end = points_.begin() + static_cast<std::ptrdiff_t>(count_);
    const auto it = std::lower_bound(points_.begin(), end, u);
    if (it == end || *it != u) return std::nullopt;
    return static_cast<std::size_t>(it - points_.begin());
  }

  std::array<char32_t, kMostPoints> points_{};
  std::array<std::size_t, kMostPoints> glyphs_{};
  std::size_t count_ = 0;
};

struct ParsedFont {
  std::vector<std::uint8_t> glyphs;  // glyphCount x kGlyphHeight rows
  ShownGlyphs glyphOf;
};

std::uint32_t Le32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Decodes one UTF-8 sequence at p (before end); returns 0 at a malformed byte.
char32_t DecodeUtf8(const std::uint8_t*& p, const std::uint8_t* end) {
  const std::uint8_t lead = *p++;
  int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
  char32_t u = extra == 0 ? lead : lead & (0x3F >> extra);
  for (; extra > 0; --extra) {
    if (p >= end || (*p & 0xC0) != 0x80) return 0;
    u = (u << 6) | (*p++ & 0x3F);
  }
  return u;
}

bool Parse(std::span<const std::uint8_t> data, ParsedFont& font, std::string& error) {
  std::size_t count = 0;
  std::size_t height = 0;
  std::size_t offset = 0;
  std::size_t bytesPerGlyph = 0;
  bool hasTable = false;
  bool psf2 = false;
  if (data.size() >= 4 && std::memcmp(data.data(), kPsf1Magic, 2) == 0) {
    count = (data[2] & kPsf1Mode512) ? 512 : 256;
    hasTable = (data[2] & kPsf1ModeHasTable) != 0;
    height = bytesPerGlyph = data[3];
    offset = 4;
  } else if (data.size() >= 32 && std::memcmp(data.data(), kPsf2Magic, 4) == 0) {
    psf2 = true;
    offset = Le32(&data[8]);
    hasTable = (Le32(&data[12]) & kPsf2HasTable) != 0;
    count = Le32(&data[16]);
    bytesPerGlyph = Le32(&data[20]);
    height = Le32(&data[24]);
    if (Le32(&data[28]) != kGlyphWidth) height = 0;
  } else {
    error = "not a console font";
    return false;
  }
  if (height != kGlyphHeight || bytesPerGlyph != kGlyphHeight || offset > data.size() ||
      count > (data.size() - offset) / bytesPerGlyph) {
    error = "the console font is not an 8 x 14 font";
    return false;
  }
  font.glyphs.assign(data.begin() + static_cast<std::ptrdiff_t>(offset),
                     data.begin() + static_cast<std::ptrdiff_t>(offset + count * bytesPerGlyph));
  if (!hasTable) {
    // Character 0 is always drawn blank; its code point is the space's, whose glyph is 32.
    for (std::size_t g = 1; g < count && g < 256; ++g) {
      font.glyphOf.Offer(Cp437ToUnicode(static_cast<std::uint8_t>(g)), g);
    }
    return true;
  }
  const std::uint8_t* p = data.data() + offset + count * bytesPerGlyph;
  const std::uint8_t* end = data.data() + data.size();
  for (std::size_t g = 0; g < count && p < end; ++g) {
    bool inSequence = false;  // only single code points name a glyph
    if (psf2) {
      while (p < end && *p != 0xFF) {
        if (*p == 0xFE) {
          inSequence = true;
          ++p;
          continue;
        }
        const char32_t u = DecodeUtf8(p, end);
        if (!inSequence && u != 0) font.glyphOf.Offer(u, g);
      }
      ++p;
    } else {
      while (p + 1 < end) {
        const char32_t u = p[0] | (p[1] << 8);
        p += 2;
        if (u == 0xFFFF) break;
        if (u == 0xFFFE)
          inSequence = true;
        else if (!inSequence)
          font.glyphOf.Offer(u, g);
      }
    }
  }
  return true;
}

// The few glyphs the console fonts lack are drawn here; an empty box stands in for any
// other, so a missing glyph is visible rather than blank.
std::array<std::uint8_t, kGlyphHeight> DrawnGlyph(char32_t u) {
  using Rows = std::array<std::uint8_t, kGlyphHeight>;
  switch (u) {
    case U' ': return Rows{};
    case U'\u2302': return Rows{0, 0, 0, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xC6, 0xFE, 0, 0, 0, 0};
    case U'\u20A7':
      return Rows{0, 0xF8, 0xCC, 0xCC, 0xF8, 0xC4, 0xCC, 0xDE, 0xCC, 0xCC, 0xC6, 0, 0, 0};
    case U'\u2310': return Rows{0, 0, 0, 0, 0, 0xFE, 0xC0, 0xC0, 0xC0, 0xC0, 0, 0, 0, 0};
    case U'\u221E': return Rows{0, 0, 0, 0, 0x7E, 0xDB, 0xDB, 0xDB, 0x7E, 0, 0, 0, 0, 0};
    case U'\u2229': return Rows{0, 0, 0x7C, 0xC6, 0xC6, 0xC6, 0xC6, 0xC6, 0xC6, 0xC6, 0, 0, 0, 0};
    case U'\u2261': return Rows{0, 0, 0, 0xFE, 0, 0, 0xFE, 0, 0, 0xFE, 0, 0, 0, 0};
    case U'\u207F': return Rows{0, 0xD8, 0x6C, 0x6C, 0x6C, 0x6C, 0, 0, 0, 0, 0, 0, 0, 0};
    default: return Rows{0, 0, 0x7E, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x7E, 0, 0, 0, 0};
  }
}

}  // namespace

std::optional<Font> ParseConsoleFont(std::span<const std::uint8_t> bytes, std::string& error) {
  ParsedFont parsed;
  if (!Parse(bytes, parsed, error)) return std::nullopt;
  Font font;
  for (int c = 0; c < 256; ++c) {
    const char32_t u = Cp437ToUnicode(static_cast<std::uint8_t>(c));
    std::optional<std::size_t> glyph = parsed.glyphOf.GlyphOf(u);
    if (!glyph) glyph = parsed.glyphOf.GlyphOf(Alternative(u));
    if (c != 0 && glyph) {
      std::memcpy(font.rows[c].data(), &parsed.glyphs[*glyph * kGlyphHeight], kGlyphHeight);
    } else {
      font.rows[c] = DrawnGlyph(c == 0 ? U' ' : u);
    }
  }
  return font;
}

}  // namespace bandscope
