// The committed samples: they load, and their bands differ where the land cover says
// they should, so that stretches, ratios and the scattergram have something to show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "files/files_script.h"

namespace bandscope::testing {
namespace {

const std::filesystem::path kSamples = std::filesystem::path(BANDSCOPE_ASSET_DIR) / "samples";

void CopySamples(const HeadlessSession& session) {
  for (const auto& entry : std::filesystem::directory_iterator(kSamples)) {
    std::filesystem::copy_file(entry.path(), session.dir() / entry.path().filename());
  }
}

TEST(Samples, LoadThroughTheDialogs) {
  HeadlessSession session;
  CopySamples(session);
  session.Run(kPastTitle + LoadImageKeys("scene_n") + LoadLutKeys("nirslice") + "<Up>" +
              LoadPaletteKeys("landuse"));
  const AppState& state = TestSession().state;
  EXPECT_EQ(state.displayArea, (DisplayArea{1, 256, 1, 512, 64, 32, 64, 32}));
  EXPECT_FALSE(state.pixelExactDisplay);
  EXPECT_EQ(state.lut[0], 1);
  EXPECT_EQ(state.lut[255], 13);
  for (int i = 0; i < 16; ++i) EXPECT_LT(state.palette[i], 64);

  session.Run(kPastTitle + LoadImageKeys("COAST"));
  EXPECT_TRUE(TestSession().state.pixelExactDisplay);
  EXPECT_EQ(TestSession().state.imageSize.lineLength, 304);
  EXPECT_EQ(TestSession().state.displayArea.lastPixel, 300);
}

// A palette value's level 0..3 of red, green or blue (bits 32 r, 16 g, 8 b of one
// third, 4 R, 2 G, 1 B of two thirds).
int Level(std::uint8_t colour, int primaryBit) {
  return ((colour & primaryBit) != 0 ? 2 : 0) + ((colour & (primaryBit << 3)) != 0 ? 1 : 0);
}

TEST(Samples, NaturalTablesGiveEachGreyLevelRangeItsOwnColour) {
  HeadlessSession session;
  CopySamples(session);
  session.Run(kPastTitle + LoadLutKeys("natural") + "<Up>" + LoadPaletteKeys("natural"));
  const AppState& state = TestSession().state;
  ASSERT_NE(state.lut, InitialLut());
  ASSERT_NE(state.palette, kInitialPalette);
  // The slots follow the grey levels, darkest first, and every one is used.
  EXPECT_EQ(state.lut[0], 0);
  EXPECT_EQ(state.lut[255], 15);
  for (int g = 1; g < 256; ++g) {
    EXPECT_TRUE(state.lut[g] == state.lut[g - 1] || state.lut[g] == state.lut[g - 1] + 1) << g;
  }
  std::set<int> colours;
  for (int slot = 0; slot < 16; ++slot) {
    EXPECT_LT(state.palette[slot], 64);
    colours.insert(state.palette[slot]);
  }
  EXPECT_EQ(colours.size(), 16u);
  // Dark levels (water) in blue, the brightest in white.
  const std::uint8_t darkest = state.palette[state.lut[0]];
  EXPECT_GT(Level(darkest, 1), std::max(Level(darkest, 4), Level(darkest, 2)));
  EXPECT_EQ(state.palette[state.lut[255]], 63);
}

TEST(Samples, GreyPaletteIsTheNearestGreyToAnEvenRamp) {
  HeadlessSession session;
  CopySamples(session);
  session.Run(kPastTitle + LoadPaletteKeys("grey"));
  const AppState& state = TestSession().state;
  for (int slot = 0; slot < 16; ++slot) {
    SCOPED_TRACE("slot " + std::to_string(slot));
    const std::uint8_t colour = state.palette[slot];
    const int level = Level(colour, 4);
    EXPECT_EQ(Level(colour, 2), level);
    EXPECT_EQ(Level(colour, 1), level);
    // level / 3 of white is within half a level of slot / 15.
    EXPECT_LE(std::abs(2 * (5 * level - slot)), 5);
  }
  EXPECT_EQ(state.palette[0], 0);
  EXPECT_EQ(state.palette[15], 63);
}

TEST(Samples, BandsTellTheCoverApart) {
  HeadlessSession session;
  CopySamples(session);
  const std::string red = session.ReadFile("SCENE_R.DAT");
  const std::string nir = session.ReadFile("SCENE_N.DAT");
  ASSERT_EQ(red.size(), 512u * 256u);
  ASSERT_EQ(nir.size(), red.size());
  int water = 0, vegetation = 0, cloud = 0, soilOrTown = 0;
  for (std::size_t i = 0; i < red.size(); ++i) {
    const int r = static_cast<unsigned char>(red[i]);
    const int n = static_cast<unsigned char>(nir[i]);
    if (n < 25 && r < 40) ++water;
    if (n > 3 * r && n > 90) ++vegetation;
    if (r > 200 && n > 200) ++cloud;
    if (r > 80 && r < 190 && n * 10 > r * 8 && n * 10 < r * 14) ++soilOrTown;
  }
  const double total = static_cast<double>(red.size());
  EXPECT_GT(water / total, 0.03);
  EXPECT_LT(water / total, 0.2);
  EXPECT_GT(vegetation / total, 0.3);
  EXPECT_GT(cloud / total, 0.01);
  EXPECT_LT(cloud / total, 0.08);
  EXPECT_GT(soilOrTown / total, 0.08);
}

}  // namespace
}  // namespace bandscope::testing
