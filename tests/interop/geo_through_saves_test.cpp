// Georeferencing through "Save image.": a GeoTIFF is imported, loaded, cut or
// filtered, saved and exported, and every exported pixel must lie where the source
// pixel that gave its value lies. A save of an image without a sidecar leaves no
// georeferencing under the name; a failed save keeps the old one.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "files/files_script.h"
#include "interop_fixture.h"
#include "ops/ops_scripts.h"
#include "support/step_faults.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace bandscope::testing {
namespace {

constexpr int kWidth = 40;
constexpr int kLines = 30;

// Linear, so that smoothing keeps every inner value, and below 256 over the raster.
double Linear(int, int x, int y) {
  return 3 * x + 4 * y;
}

// The source pixel whose centre the exported pixel (x, y)'s centre falls on.
std::array<double, 2> SourcePixel(const std::array<double, 6>& grid, int x, int y) {
  const double east = grid[0] + (x + 0.5) * grid[1] + (y + 0.5) * grid[2];
  const double north = grid[3] + (x + 0.5) * grid[4] + (y + 0.5) * grid[5];
  return {(east - kUtmGrid[0]) / kUtmGrid[1] - 0.5, (north - kUtmGrid[3]) / kUtmGrid[5] - 0.5};
}

class GeoThroughSaves : public InteropTest {
 protected:
  // SCENE imported from a 40 x 30 GeoTIFF, its bytes kept.
  void ImportScene() {
    WriteRaster(session.dir() / "src.tif", {kWidth, kLines}, Linear);
    ASSERT_TRUE(Import({.source = "src.tif", .name = "SCENE", .noScale = true})) << error;
  }
};

struct OperationCase {
  const char* name;
  std::string keys;  // after SCENE is loaded and displayed, back on the main menu
  int width;
  int lines;
  bool valuesKept;  // each value still that of the source pixel at its place
};

class SavedOperation : public GeoThroughSaves,
                       public ::testing::WithParamInterface<OperationCase> {};

const std::string kSubimage = std::string(kSubimageItem) + "<Space><Enter>x";

TEST_P(SavedOperation, ExportedPixelsLieWhereTheirValuesCameFrom) {
  const OperationCase& c = GetParam();
  ImportScene();
  session.Run(LoadAndDisplay("SCENE") + c.keys + SaveImageKeys("OUT.DAT") + kQuit);
  for (const std::string picture : {"out.tif", "out.png"}) {
    ASSERT_TRUE(Export({.name = "OUT", .output = picture})) << error;
    EXPECT_EQ(warnings.str(), "");
    const RasterContents out = ReadRaster(session.dir() / picture);
    ASSERT_EQ(out.width, c.width) << picture;
    ASSERT_EQ(out.height, c.lines) << picture;
    ASSERT_TRUE(out.geoTransform) << picture;
    EXPECT_EQ((*out.geoTransform)[1], 30.0) << picture;
    EXPECT_EQ((*out.geoTransform)[5], -30.0) << picture;
    // A PNG's world file holds the grid, not the coordinate system.
    if (picture == "out.tif") {
      EXPECT_EQ(EpsgOf(out.projection), kUtmZone33North);
    }
    for (int y = 0; y < out.height; ++y) {
      for (int x = 0; x < out.width; ++x) {
        const auto [sx, sy] = SourcePixel(*out.geoTransform, x, y);
        ASSERT_EQ(sx, std::round(sx)) << picture << " pixel " << x << ", " << y;
        ASSERT_EQ(sy, std::round(sy)) << picture << " pixel " << x << ", " << y;
        // The gradient of this raster is |3 + 4| + |4 - 3| everywhere: only the grid counts.
        const double expected =
            c.valuesKept ? Linear(1, static_cast<int>(sx), static_cast<int>(sy)) : 8.0;
        ASSERT_EQ(out.values[0][static_cast<std::size_t>(y * out.width + x)], expected)
            << picture << " pixel " << x << ", " << y;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Operations, SavedOperation,
    ::testing::Values(OperationCase{"Subimage", kSubimage, 11, 8, true},
                      OperationCase{"SubimageThenSmooth",
                                    kSubimage + std::string(kSmoothItem) + "x", 9, 6, true},
                      OperationCase{"Zoom", std::string(kZoomItem) + "<Space><Enter><Enter><Esc>",
                                    kWidth, kLines, true},
                      // Each gradient stands on the first pixel of the 2 x 2 block it is made of.
                      OperationCase{"Gradients", std::string(kGradientsItem) + "x", kWidth - 1,
                                    kLines - 1, false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(GeoThroughSaves, AnImageWithoutASidecarSavedOverAnImportExportsWithoutPlace) {
  ImportScene();
  session.WriteImage("PLAIN", kLines, kWidth, 0, Pattern);
  session.Run(kPastTitle + LoadImageKeys("PLAIN") + SaveImageKeys("SCENE.DAT") + "<Left>" +
              SaveImageKeys("COPY.DAT") + kQuit);
  EXPECT_FALSE(session.HasFile("COPY.GEO"));
  for (const char* name : {"SCENE", "COPY"}) {
    ASSERT_TRUE(Export({.name = name, .output = "out.tif"})) << error;
    EXPECT_EQ(warnings.str(), "") << name;
    EXPECT_FALSE(ReadRaster(session.dir() / "out.tif").geoTransform) << name;
    EXPECT_EQ(output.str().find("georeferenced"), std::string::npos) << output.str();
  }
}

TEST_F(GeoThroughSaves, AFailedSaveKeepsTheOldGeoreferencing) {
  ImportScene();
  // OUT: another image imported from a grid 1 km further east.
  std::array<double, 6> east = kUtmGrid;
  east[0] += 1000.0;
  WriteRaster(session.dir() / "east.tif", {24, 8, GDT_Byte, 1, east}, Linear);
  ASSERT_TRUE(Import({.source = "east.tif", .name = "OUT", .noScale = true})) << error;
  const std::string before = session.ReadFile("OUT.GEO");
  // The first step of writing the files fails.
  RunFailingAtStep(session, LoadAndDisplay("SCENE") + kSubimage + SaveImageKeys("OUT.DAT"), 1);
  EXPECT_EQ(session.ReadFile("OUT.GEO"), before);
  ASSERT_TRUE(Export({.name = "OUT", .output = "out.tif"})) << error;
  const RasterContents out = ReadRaster(session.dir() / "out.tif");
  EXPECT_EQ(out.width, 24);
  EXPECT_EQ(out.geoTransform, east);
}

}  // namespace
}  // namespace bandscope::testing
