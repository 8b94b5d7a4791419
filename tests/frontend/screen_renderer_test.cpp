/*
 * Checks at chosen pixels how a Video's text, monochrome and graphics screens turn into colours,
 * and also covers the PNG writer and the blink timing. The fixture's tests set up a Video, render
 * it into a buffer of three bytes per pixel and read single pixels back; the test font lights half
 * of one glyph, so a single cell shows foreground and background. The area test renders 32-bit
 * pixels instead and compares them with a whole render. The PNG tests use real files, and the
 * blink tests work without the fixture.
 */
#include "frontend/render/screen_renderer.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/platform/png_writer.h"
#include "machine/hardware_types.h"
#include "support/png_reader.h"

namespace bandscope {
namespace {

using Rgb = std::array<int, 3>;

constexpr Rgb kBlack = {0, 0, 0};
constexpr Rgb kBlue = {0, 0, 0xAA};
constexpr Rgb kLightGrey = {0xAA, 0xAA, 0xAA};
constexpr Rgb kWhite = {0xFF, 0xFF, 0xFF};
// The standard palette gives slot 14 this same colour, which the graphics test relies on.
constexpr Rgb kYellow = {0xFF, 0xFF, 0x55};  // colour 62

// A font whose glyph 'A' lights the left half of every scan line; all others are empty.
Font TestFont() {
  Font font{};
  // The high bit is the leftmost pixel, so 0xF0 lights columns 0 to 3 and leaves 4 to 7 to the
  // background.
  font.rows['A'].fill(0xF0);
  return font;
}

class Renderer : public ::testing::Test {
 protected:
  Renderer() : rgb_(kScreenRgbBytes) { video_.SetFont(TestFont()); }

  // The default phase has the cursor visible, so tests in which it could get in the way hide it
  // first.
  void Render(BlinkPhase phase = {}) { RenderScreen(video_, phase, rgb_); }

  Rgb At(int x, int y) const {
    // Three bytes per pixel, line after line: (24, 28) lies at 3 * (28 * 640 + 24) = 53832.
    const std::size_t i = 3 * static_cast<std::size_t>(y * kGraphicsWidth + x);
    return {rgb_[i], rgb_[i + 1], rgb_[i + 2]};
  }

  Video video_;
  std::vector<std::uint8_t> rgb_;
};

TEST_F(Renderer, TextCellShowsGlyphInForegroundOnBackgroundThroughPalette) {
  video_.SetCursorVisible(false);
  // In attribute 0x1F the low four bits are the foreground, slot 15, and the bits above them the
  // background, slot 1. Row 2, column 3 puts the cell's corner at (24, 28).
  video_.WriteCharacter(0, 2, 3, 'A', 0x1F);
  Render();
  const int left = 3 * kGlyphWidth;
  const int top = 2 * kGlyphHeight;
  EXPECT_EQ(At(left, top), kWhite);
  EXPECT_EQ(At(left + 3, top + 13), kWhite);
  EXPECT_EQ(At(left + 4, top), kBlue);
  EXPECT_EQ(At(left + 7, top + 13), kBlue);
  EXPECT_EQ(At(left + 8, top), kBlack);  // the next cell is a default blank

  // The palette recolours text at once: slot 15 now shows colour 62.
  PaletteRegisters palette = kStandardPalette;
  palette[15] = 62;
  video_.SetPalette(palette);
  Render();
  EXPECT_EQ(At(left, top), kYellow);
}

TEST_F(Renderer, BlinkingTextHidesItsGlyphInTheOffPhase) {
  video_.SetCursorVisible(false);
  // 0x9F is 0x1F with the blink bit set. The neighbour without that bit shows that the off phase
  // leaves steady text alone.
  video_.WriteCharacter(0, 0, 0, 'A', 0x9F);
  video_.WriteCharacter(0, 0, 1, 'A', 0x1F);
  Render(BlinkPhase{false, true});
  EXPECT_EQ(At(0, 0), kBlue);  // background only; bit 7 is not part of it
  EXPECT_EQ(At(kGlyphWidth, 0), kWhite);
  Render(BlinkPhase{true, true});
  EXPECT_EQ(At(0, 0), kWhite);
}

TEST_F(Renderer, CursorFillsTheBottomTwoScanLinesWhenShown) {
  video_.WriteCharacter(0, 5, 10, ' ', 0x1E);
  video_.SetCursor(0, 5, 10);
  const int left = 10 * kGlyphWidth + 6;
  const int top = 5 * kGlyphHeight;
  const Rgb cursorColour = {0xFF, 0xFF, 0x55};  // slot 14
  Render();
  EXPECT_EQ(At(left, top + 11), kBlue);
  EXPECT_EQ(At(left, top + 12), cursorColour);
  EXPECT_EQ(At(left, top + 13), cursorColour);
  Render(BlinkPhase{true, false});
  EXPECT_EQ(At(left, top + 13), kBlue);
  video_.SetCursorVisible(false);
  Render();
  EXPECT_EQ(At(left, top + 13), kBlue);
}

// An area renders its own scan lines across the whole cells it touches, and no others,
// so that a cursor's blink writes two lines of its cell.
TEST_F(Renderer, AnAreaRendersItsScanLinesAcrossTheCellsItTouches) {
  video_.WriteCharacter(0, 3, 0, 'A', 0x1E);
  video_.WriteCharacter(0, 4, 0, 'A', 0x1E);
  video_.WriteCharacter(0, 5, 10, 'A', 0x1E);
  video_.SetCursor(0, 5, 10);
  // The whole render is the reference for pixels inside an area; those outside must keep the
  // filler value.
  std::vector<std::uint32_t> full(kScreenPixels);
  RenderScreenArea(video_, {}, PixelLayout{}, kWholeScreen, full);
  struct Case {
    const char* name;
    ScreenRect area;
    ScreenRect rendered;  // whole cells wide, the area's lines high
  };
  const Case cases[] = {
      {"a cursor's two lines",
       {10 * kGlyphWidth, 5 * kGlyphHeight + kCursorFirstScanLine, kGlyphWidth, 2},
       {10 * kGlyphWidth, 5 * kGlyphHeight + kCursorFirstScanLine, kGlyphWidth, 2}},
      {"a pixel's column over two rows of cells",
       {3, 3 * kGlyphHeight + 10, 1, 6},
       {0, 3 * kGlyphHeight + 10, kGlyphWidth, 6}},
  };
  constexpr std::uint32_t kUntouched = 0xDEADBEEF;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint32_t> pixels(kScreenPixels, kUntouched);
    RenderScreenArea(video_, {}, PixelLayout{}, c.area, pixels);
    const ScreenRect r = c.rendered;
    for (int y = 0; y < kGraphicsHeight; ++y) {
      for (int x = 0; x < kGraphicsWidth; ++x) {
        const bool inside = x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
        const std::size_t i = static_cast<std::size_t>(y * kGraphicsWidth + x);
        ASSERT_EQ(pixels[i], inside ? full[i] : kUntouched) << "at (" << x << ", " << y << ")";
      }
    }
  }
}

TEST_F(Renderer, OnlyTheDisplayedPageIsShown) {
  video_.SetCursorVisible(false);
  video_.WriteCharacter(1, 0, 0, 'A', 0x0F);
  Render();
  EXPECT_EQ(At(0, 0), kBlack);
  video_.SetDisplayedPage(1);
  Render();
  EXPECT_EQ(At(0, 0), kWhite);
}

TEST_F(Renderer, MonochromeModeShowsGreyWhiteAndInverseIgnoringThePalette) {
  video_.SetMode(kMonochromeMode, true);
  video_.SetCursorVisible(false);
  PaletteRegisters palette = kStandardPalette;
  // Slots 7 and 15 now stand for blue, so blue would appear if monochrome mode looked at the
  // palette.
  palette[7] = 1;
  palette[15] = 1;
  video_.SetPalette(palette);
  video_.WriteCharacter(0, 0, 0, 'A', 0x07);
  video_.WriteCharacter(0, 0, 1, 'A', 0x0F);
  // 0x70 is inverse: the lit half of the glyph is black and the rest light grey.
  video_.WriteCharacter(0, 0, 2, 'A', 0x70);
  Render();
  EXPECT_EQ(At(0, 0), kLightGrey);
  EXPECT_EQ(At(4, 0), kBlack);
  EXPECT_EQ(At(kGlyphWidth, 0), kWhite);
  EXPECT_EQ(At(2 * kGlyphWidth, 0), kBlack);
  EXPECT_EQ(At(2 * kGlyphWidth + 4, 0), kLightGrey);
}

TEST_F(Renderer, GraphicsModeShowsEachSlotThroughThePalette) {
  video_.SetMode(kGraphicsMode, true);
  video_.Graphics(0)[0] = 14;
  // The last pixel of the page, index 349 * 640 + 639 = 223999.
  video_.Graphics(0)[349 * kGraphicsWidth + 639] = 1;
  // Written to the page not shown, so (0, 0) keeps page 0's colour until the displayed page
  // changes.
  video_.Graphics(1)[0] = 15;
  Render();
  EXPECT_EQ(At(0, 0), kYellow);
  EXPECT_EQ(At(639, 349), kBlue);
  EXPECT_EQ(At(1, 0), kBlack);
  video_.SetDisplayedPage(1);
  Render();
  EXPECT_EQ(At(0, 0), kWhite);
}

TEST(PngWriter, WritesRgbThatReadsBackExactlyAndLeavesNoTemporary) {
  const auto dir = std::filesystem::temp_directory_path() / "bandscope-png-test";
  std::filesystem::create_directories(dir);
  const auto path = dir / "shot.png";
  std::vector<std::uint8_t> pixels(3 * 4 * 2);
  // The 24 bytes run from 0 to 230 without wrapping, all different, so swapped channels, pixels or
  // lines would show.
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 10);
  std::string error;
  ASSERT_TRUE(WritePng(path, 4, 2, 3, pixels, error)) << error;
  const testing::RgbPicture picture = testing::ReadPngRgb(path);
  EXPECT_EQ(picture.rgb, pixels);
  EXPECT_EQ(picture.width, 4);
  EXPECT_EQ(picture.height, 2);
  EXPECT_FALSE(std::filesystem::exists(dir / "shot.png.part"));
  std::filesystem::remove_all(dir);
}

TEST(PngWriter, RefusesPixelsThatDoNotMatchTheSizeAndUnwritablePaths) {
  std::string error;
  // A 2 by 2 picture with one channel needs 4 bytes, so 5 must be refused.
  const std::vector<std::uint8_t> pixels(5);
  EXPECT_FALSE(WritePng("unused.png", 2, 2, 1, pixels, error));
  EXPECT_FALSE(error.empty());
  error.clear();
  // The size is right this time, which leaves the path as the reason to fail.
  const std::vector<std::uint8_t> grey(4);
  EXPECT_FALSE(WritePng("/nonexistent-folder/x.png", 2, 2, 1, grey, error));
  EXPECT_FALSE(error.empty());
}

TEST(BlinkPhase, CursorBlinksTwiceAsFastAsText) {
  // Pairs of text and cursor: the cursor changes at each step, text at every second one, and the
  // cycle repeats after four.
  const std::vector<std::pair<bool, bool>> expected = {
      {true, true}, {true, false}, {false, true}, {false, false}, {true, true}};
  for (std::size_t step = 0; step < expected.size(); ++step) {
    // The extra millisecond puts the time just inside the step's interval and not on its edge.
    const BlinkPhase p = BlinkPhaseAt(step * kCursorBlinkMs + 1);
    EXPECT_EQ(p.blinkingTextVisible, expected[step].first) << step;
    EXPECT_EQ(p.cursorVisible, expected[step].second) << step;
  }
}

TEST(BlinkPhase, OnlyATextCursorOrABlinkingCharacterNeedsBlinkRedraws) {
  Video video;
  video.SetMode(kTextMode, true);
  video.SetCursorVisible(true);
  EXPECT_TRUE(ScreenBlinks(video));
  video.SetCursorVisible(false);
  EXPECT_FALSE(ScreenBlinks(video));
  // The last cell of the page, so a search for blinking characters that stops early would miss it.
  video.WriteCharacter(0, 24, 79, 'x', 0x8E);
  EXPECT_TRUE(ScreenBlinks(video));
  video.WriteCharacter(0, 24, 79, 'x', 0x0E);
  EXPECT_FALSE(ScreenBlinks(video));
  // The cursor is switched on again, so graphics mode alone must be what stops the blinking.
  video.SetCursorVisible(true);
  video.SetMode(kGraphicsMode, true);
  EXPECT_FALSE(ScreenBlinks(video));
}

}  // namespace
}  // namespace bandscope
