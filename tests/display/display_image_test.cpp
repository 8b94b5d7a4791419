// "Display image." end to end, and DisplayImage on a hand-made displayed part: which
// pixel slots each path draws, the colour bar, the palette.
#include "display/display_image.h"

#include <gtest/gtest.h>

#include <string>

#include "files/files_script.h"
#include "screen/graphics_services.h"
#include "screen/image_store.h"
#include "screen/text_services.h"

namespace bandscope::testing {
namespace {

const std::string kDisplay = ChooseItem(selection::kDisplayImage);

// Slot of pixel x on screen row r (1-based, as the row-offset table counts).
int Slot(int x, int screenRow) {
  return HeadlessSession::Pixel(kImagePage, x, screenRow - 1);
}

int LevelOfPixel(int line, int pixel) {
  return (line + pixel * 5) % 256;
}

// Lines L = 1..lines of image pixel p = 1..pixels must show at (x0 + p - 1, row0 + L)
// in slot lut[level] & 15.
void ExpectImageAt(int x0, int row0, int lines, int pixels, const Lut& lut) {
  for (int line = 1; line <= lines; ++line) {
    for (int p = 1; p <= pixels; ++p) {
      ASSERT_EQ(Slot(x0 + p - 1, row0 + line), lut[LevelOfPixel(line - 1, p - 1)] & 15)
          << "line " << line << " pixel " << p;
    }
  }
}

void ExpectColourBar(const Lut& lut) {
  for (int k = 0; k < 256; ++k) {
    for (int x = 584; x <= 599; ++x) ASSERT_EQ(Slot(x, 288 - k), lut[k] & 15) << k;
  }
  EXPECT_EQ(Slot(583, 100), 0);
  EXPECT_EQ(Slot(600, 100), 0);
  EXPECT_EQ(Slot(590, 289), 0);
  EXPECT_EQ(Slot(590, 32), 0);
}

TEST(DisplayImage, FullImageOnTheByteAlignedPath) {
  HeadlessSession session;
  session.WriteImage("SCENE", 256, 512, 0, LevelOfPixel);
  EXPECT_EQ(session.Run(kPastTitle + LoadImageKeys("SCENE") + kDisplay), 3);
  const AppState& state = TestSession().state;
  EXPECT_FALSE(state.pixelExactDisplay);
  EXPECT_EQ(TheMachine().video.DisplayedPage(), kImagePage);
  ExpectImageAt(64, 32, 256, 512, state.lut);
  for (int row = 33; row <= 288; ++row) {
    ASSERT_EQ(Slot(63, row), 0);
    ASSERT_EQ(Slot(576, row), 0);
  }
  ExpectColourBar(state.lut);
}

TEST(DisplayImage, FilledRecordsOnThePixelExactPath) {
  HeadlessSession session;
  session.WriteImage("COAST", 200, 304, 4, LevelOfPixel);
  session.Run(kPastTitle + LoadImageKeys("COAST") + kDisplay);
  ASSERT_TRUE(TestSession().state.pixelExactDisplay);
  ExpectImageAt(168, 60, 200, 300, TestSession().state.lut);
  // The fill bytes are not pixels.
  for (int row = 61; row <= 260; ++row) ASSERT_EQ(Slot(468, row), 0);
  ExpectColourBar(TestSession().state.lut);
}

TEST(DisplayImage, NinetySixOfOneHundredPixels) {
  const struct {
    bool pixelExact;
    int shown;
  } cases[] = {{false, 96}, {true, 100}};
  for (const auto& c : cases) {
    HeadlessSession session;
    session.WriteImage("NARROW", 100, 100, 0, LevelOfPixel);
    session.WriteImage("FILLED", 10, 16, 1, LevelOfPixel);
    // A load with fill sets the pixel-exact path, and a later load leaves it set.
    const std::string loads =
        (c.pixelExact ? LoadImageKeys("FILLED") : std::string()) + LoadImageKeys("NARROW");
    session.Run(kPastTitle + loads + kDisplay);
    ASSERT_EQ(TestSession().state.pixelExactDisplay, c.pixelExact);
    ExpectImageAt(272, 110, 100, c.shown, TestSession().state.lut);
    for (int row = 111; row <= 210; ++row) {
      for (int x = 272 + c.shown; x < 272 + 100; ++x) ASSERT_EQ(Slot(x, row), 0) << x;
    }
  }
}

TEST(DisplayImage, LutEntriesAboveFifteenShowTheirLowBits) {
  HeadlessSession session;
  std::vector<std::uint8_t> lut(256);
  for (int g = 0; g < 256; ++g) lut[g] = static_cast<std::uint8_t>(255 - g);  // 16..255 too
  lut[0] = 16;  // an unpainted level shows as slot 0
  session.WriteFile("HIGH.STR", lut);
  session.WriteImage("SCENE", 256, 512, 0, LevelOfPixel);
  session.Run(kPastTitle + LoadImageKeys("SCENE") + LoadLutKeys("HIGH") +
              ChooseItem(selection::kDisplayImage, selection::kLoadLut));
  const Lut& stored = TestSession().state.lut;
  ASSERT_EQ(stored[0], 16);
  ASSERT_EQ(stored[1], 254);
  ExpectImageAt(64, 32, 256, 512, stored);
  ExpectColourBar(stored);
  EXPECT_EQ(Slot(590, 288), 0);
}

TEST(DisplayImage, LoadsThePaletteAndAnyKeyEnds) {
  for (const std::string key : {"<Esc>", "<F1>", "x", "<Up>"}) {
    HeadlessSession session;
    std::vector<std::uint8_t> palette(20);
    for (int i = 0; i < 20; ++i) palette[i] = static_cast<std::uint8_t>(40 + 3 * i);  // to 97
    session.WriteFile("P.PAL", palette);
    session.WriteImage("SCENE", 10, 16, 0, LevelOfPixel);
    session.Run(kPastTitle + LoadImageKeys("SCENE") + LoadPaletteKeys("P") + "<Up*2>" + kDisplay);
    const auto& loaded = TheMachine().video.Palette();
    for (int i = 0; i < 17; ++i) EXPECT_EQ(loaded[i], (40 + 3 * i) & 63) << i;
    // After one key the main menu is back in text mode.
    session.Run(kPastTitle + LoadImageKeys("SCENE") + kDisplay + key);
    EXPECT_FALSE(TheMachine().video.IsGraphics()) << key;
    EXPECT_NE(HeadlessSession::TextRow(6).find("Load image."), std::string::npos) << key;
  }
}

// A displayed part that starts inside the image (as a subimage leaves it): every
// pixel keeps the screen position it has in the full image.
TEST(DisplayImage, PartOfTheImageKeepsItsPlace) {
  ResetMachine();
  AppState& state = TestSession().state;
  state = AppState{};
  for (int r = 1; r <= kScreenRows; ++r)
    state.rowOffsets[r] = static_cast<std::int16_t>(80 * (r - 1));
  constexpr int kWidth = 64;
  std::array<std::uint8_t, kWidth> row{};
  for (int line = 0; line < 40; ++line) {
    for (int p = 0; p < kWidth; ++p) row[p] = static_cast<std::uint8_t>(LevelOfPixel(line, p));
    StoreImageRow(row, line, kWidth);
  }
  state.imageSize = ImageSize{40, kWidth, 16};
  state.pixelExactDisplay = true;
  state.displayArea = DisplayArea{5, 30, 9, 50, 288, 140, 288, 140};
  SetVideoMode(16);
  TheMachine().keyboard.Push(KeyPress{27, 1});
  DisplayImage(state);

  for (int line = 1; line <= 40; ++line) {
    for (int p = 1; p <= kWidth; ++p) {
      const bool shown = line >= 5 && line <= 30 && p >= 9 && p <= 50;
      const int expected = shown ? state.lut[LevelOfPixel(line - 1, p - 1)] & 15 : 0;
      ASSERT_EQ(Slot(288 + p - 1, 140 + line), expected) << line << " " << p;
    }
  }
}

}  // namespace
}  // namespace bandscope::testing
