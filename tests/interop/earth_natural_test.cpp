// The Earth scenes through the NATURAL LUT and palette, as `bandscope export` writes
// what the screen shows: the cover that the three bands tell apart comes out in its
// own colours from the red band alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "program_run.h"
#include "support/headless_session.h"
#include "support/png_reader.h"

namespace bandscope::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kEarthScenes = fs::path(BANDSCOPE_BUILD_DIR) / "samples";
const fs::path kSamples = fs::path(BANDSCOPE_SOURCE_DIR) / "assets" / "samples";

struct Shares {
  int pixels = 0;
  int shownRight = 0;
  double Share() const { return pixels == 0 ? 0.0 : static_cast<double>(shownRight) / pixels; }
};

TEST(EarthNatural, WaterVegetationAndDesertShowInTheirColours) {
  if (!fs::exists(kEarthScenes / "EARTH_R.DAT")) {
    GTEST_SKIP() << "the build has no Earth scenes (Debian's xplanet-images)";
  }
  HeadlessSession session;
  for (const char* scene : {"EARTH_R.HDR", "EARTH_R.DAT"}) {
    fs::copy_file(kEarthScenes / scene, session.dir() / scene);
  }
  for (const char* table : {"NATURAL.STR", "NATURAL.PAL"}) {
    fs::copy_file(kSamples / table, session.dir() / table);
  }
  const ProgramRun run = RunIn(session.dir(), BANDSCOPE_BINARY,
                               "export --lut NATURAL.STR --palette NATURAL.PAL EARTH_R shown.png");
  ASSERT_EQ(run.status, 0) << run.err;
  const RgbPicture shown = ReadPngRgb(session.dir() / "shown.png");
  ASSERT_EQ(shown.width, 512);
  ASSERT_EQ(shown.height, 256);

  const std::string red = FileText(kEarthScenes / "EARTH_R.DAT");
  const std::string green = FileText(kEarthScenes / "EARTH_G.DAT");
  const std::string blue = FileText(kEarthScenes / "EARTH_B.DAT");
  ASSERT_EQ(red.size(), 512u * 256u);
  ASSERT_EQ(green.size(), red.size());
  ASSERT_EQ(blue.size(), red.size());
  Shares water, vegetation, desert;
  for (std::size_t i = 0; i < red.size(); ++i) {
    const int r = static_cast<unsigned char>(red[i]);
    const int g = static_cast<unsigned char>(green[i]);
    const int b = static_cast<unsigned char>(blue[i]);
    const int shownR = shown.rgb[3 * i];
    const int shownG = shown.rgb[3 * i + 1];
    const int shownB = shown.rgb[3 * i + 2];
    // The cover as the three bands tell it; pixels bright in all three (salt flats)
    // are left out of the desert.
    if (b > r + 10 && b > g) {
      ++water.pixels;
      water.shownRight += shownB > shownR && shownB >= shownG ? 1 : 0;
    } else if (g > r + 5) {
      ++vegetation.pixels;
      vegetation.shownRight += shownG >= shownR && shownG > shownB ? 1 : 0;
    } else if (r > 150 && std::min(g, b) <= 180) {
      ++desert.pixels;
      // Sand colours, or white where the sand seas fill the red band.
      desert.shownRight += shownR >= shownG && shownG >= shownB ? 1 : 0;
    }
  }
  // Each cover is a large part of the crop: Mediterranean, Europe, Sahara.
  for (const Shares* cover : {&water, &vegetation, &desert}) {
    EXPECT_GT(cover->pixels, 512 * 256 / 6);
  }
  EXPECT_GT(water.Share(), 0.9) << "water in blues";
  EXPECT_GT(vegetation.Share(), 0.85) << "vegetation in greens and olive";
  EXPECT_GT(desert.Share(), 0.9) << "desert in sand colours";
}

}  // namespace
}  // namespace bandscope::testing
