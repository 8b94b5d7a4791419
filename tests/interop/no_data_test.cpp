// No data through import, stats and export: a band of bytes imported with its values
// keeps its no-data pixels at the no-data level and the sidecar says so, stats leaves
// them out and says how many, an export writes the level back as the band's no-data
// value, and a PNG carries its coordinate system in GDAL's auxiliary file beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "interop_fixture.h"
#include "program_run.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace bandscope::testing {
namespace {

constexpr int kWidth = 40;
constexpr int kLines = 30;

struct NoDataCase {
  const char* name;
  double noData;
};

class NoData : public InteropTest, public ::testing::WithParamInterface<NoDataCase> {};

TEST_P(NoData, IsKeptThroughImportStatsAndExport) {
  const double level = GetParam().noData;
  // A hole of no data in the top left quarter, data 10..160 elsewhere.
  const auto value = [level](int, int x, int y) {
    return x < 10 && y < 12 ? level : 10.0 + (3 * x + 2 * y) % 151;
  };
  WriteRaster(session.dir() / "src.tif", {kWidth, kLines, GDT_Byte, 1, kUtmGrid, level}, value);
  ASSERT_TRUE(Import({.source = "src.tif", .name = "SCENE", .noScale = true})) << error;
  EXPECT_NE(output.str().find("no data kept as grey " + std::to_string(int(level))),
            std::string::npos)
      << output.str();
  EXPECT_EQ(SidecarOf("SCENE").noData, int(level));
  const std::string data = session.ReadFile("SCENE.DAT");
  EXPECT_EQ(static_cast<std::uint8_t>(data[0]), level) << "a hole pixel keeps its level";

  // stats: the mean of the data pixels alone, and how many were left out.
  double sum = 0.0;
  int count = 0;
  for (int y = 0; y < kLines; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (x < 10 && y < 12) continue;
      sum += value(1, x, y);
      count += 1;
    }
  }
  const ProgramRun stats = RunIn(session.dir(), BANDSCOPE_BINARY, "stats SCENE");
  ASSERT_EQ(stats.status, 0) << stats.err;
  std::istringstream lines(stats.out);
  std::string labels;
  double mean = 0.0;
  std::getline(lines, labels);
  lines >> mean;
  EXPECT_NEAR(mean, sum / count, 1e-3) << stats.out;
  EXPECT_NE(
      stats.out.find("120 pixels of no data (grey " + std::to_string(int(level)) + ") left out"),
      std::string::npos)
      << stats.out;

  ASSERT_TRUE(Export({.name = "SCENE", .output = "out.tif"})) << error;
  const RasterContents tif = ReadRaster(session.dir() / "out.tif");
  EXPECT_EQ(tif.noData, level);
  EXPECT_EQ(tif.values[0][0], level);

  ASSERT_TRUE(Export({.name = "SCENE", .output = "out.png"})) << error;
  ASSERT_TRUE(session.HasFile("out.png.aux.xml"));
  const std::string aux = session.ReadFile("out.png.aux.xml");
  EXPECT_NE(aux.find("WGS 84 / UTM zone 33N"), std::string::npos) << aux;
  // The PNG holds its no-data level itself (as its transparent grey).
  EXPECT_EQ(ReadRaster(session.dir() / "out.png").noData, level);
  // A picture without either leaves no old auxiliary file behind.
  session.WriteImage("PLAIN", 4, 8, 0, [](int, int) { return 3; });
  ASSERT_TRUE(Export({.name = "PLAIN", .output = "out.png"})) << error;
  EXPECT_FALSE(session.HasFile("out.png.aux.xml"));
}

INSTANTIATE_TEST_SUITE_P(Levels, NoData,
                         ::testing::Values(NoDataCase{"Zero", 0.0}, NoDataCase{"Seven", 7.0}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(InteropTest, AStretchedImportLeavesNoDataAmongTheDataAndStatsCountsEveryPixel) {
  const auto value = [](int, int x, int y) { return x < 5 ? -9999.0 : 100.0 * x + y; };
  WriteRaster(session.dir() / "dem.tif", {kWidth, kLines, GDT_Float32, 1, kUtmGrid, -9999.0},
              value);
  ASSERT_TRUE(Import({.source = "dem.tif", .name = "DEM"})) << error;
  EXPECT_FALSE(SidecarOf("DEM").noData);
  const ProgramRun stats = RunIn(session.dir(), BANDSCOPE_BINARY, "stats DEM");
  EXPECT_EQ(stats.out.find("no data"), std::string::npos) << stats.out;
  ASSERT_TRUE(Export({.name = "DEM", .output = "out.tif"})) << error;
  EXPECT_FALSE(ReadRaster(session.dir() / "out.tif").noData);
}

}  // namespace
}  // namespace bandscope::testing
