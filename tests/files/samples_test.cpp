// The committed samples: they load, and their bands differ where the land cover says
// they should, so that stretches, ratios and the scattergram have something to show.
#include <gtest/gtest.h>

#include <filesystem>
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
  const AppState& state = TheAppState();
  EXPECT_EQ(state.displayArea, (DisplayArea{1, 256, 1, 512, 64, 32, 64, 32}));
  EXPECT_FALSE(state.pixelExactDisplay);
  EXPECT_EQ(state.lut[0], 1);
  EXPECT_EQ(state.lut[255], 13);
  for (int i = 0; i < 16; ++i) EXPECT_LT(state.palette[i], 64);

  session.Run(kPastTitle + LoadImageKeys("COAST"));
  EXPECT_TRUE(TheAppState().pixelExactDisplay);
  EXPECT_EQ(TheAppState().imageSize.lineLength, 304);
  EXPECT_EQ(TheAppState().displayArea.lastPixel, 300);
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
