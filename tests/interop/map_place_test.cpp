// The cursor on the map: for an imported GeoTIFF the read-out's pixel has its centre in
// the source's coordinates exactly where GDAL puts that source pixel's centre, through a
// window of the import, a subimage and a smoothing, and its grey level stands for the
// source value there; a transect measures its distance in map units.
#include <gdal.h>
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "interop_fixture.h"
#include "ops/ops_scripts.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace bandscope::testing {
namespace {

using nlohmann::json;

constexpr int kWidth = 40;
constexpr int kLines = 30;
constexpr double kMetre = 1e-6;

// Linear, so that smoothing keeps every inner value, and below 256 over the raster.
double Linear(int, int x, int y) {
  return 3 * x + 4 * y;
}

const std::string kSubimageThenSmooth =
    std::string(kSubimageItem) + "<Space><Enter>x" + std::string(kSmoothItem) + "x";

struct PlaceCase {
  const char* name;
  std::optional<PixelWindow> window;
  std::optional<ValueRange> range;
};

class MapPlace : public InteropTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(MapPlace, TheReadoutsPixelLiesWhereGdalPutsItsSourcePixel) {
  const PlaceCase& c = GetParam();
  WriteRaster(session.dir() / "src.tif", {kWidth, kLines}, Linear);
  ASSERT_TRUE(Import({.source = "src.tif",
                      .name = "SCENE",
                      .window = c.window,
                      .range = c.range,
                      .noScale = !c.range}))
      << error;
  ASSERT_EQ(session.Run(LoadAndDisplay("SCENE") + kSubimageThenSmooth + std::string(kCursorItem) +
                        MoveCorner(2, 1) + "<Shot s>"),
            3)
      << session.Errors();
  const json shot = json::parse(session.ReadFile("s.json"));
  const json& where = shot["where"];
  ASSERT_TRUE(where.is_object()) << shot.dump();
  // The pixel as the read-out's boxes show it, and the source pixel it came from.
  const int x = where["x"];
  const int y = where["y"];
  EXPECT_EQ(TextAt(23, 18, 3), (x < 100 ? " " : "") + std::to_string(x));
  const int sourceX = x - 1 + (c.window ? c.window->x : 0);
  const int sourceY = y - 1 + (c.window ? c.window->y : 0);
  const double source = Linear(1, sourceX, sourceY);
  double east = 0.0;
  double north = 0.0;
  std::array<double, 6> grid = kUtmGrid;
  GDALApplyGeoTransform(grid.data(), sourceX + 0.5, sourceY + 0.5, &east, &north);
  EXPECT_NEAR(where["east"].get<double>(), east, kMetre);
  EXPECT_NEAR(where["north"].get<double>(), north, kMetre);
  EXPECT_EQ(where["crs"], "WGS 84 / UTM zone 33N");
  if (c.range) {
    // Half a grey step of the range either side of the source value.
    const double step = (c.range->high - c.range->low) / 255.0;
    EXPECT_NEAR(where["value"].get<double>(), source, step / 2 + 1e-9);
  } else {
    EXPECT_EQ(where["grey"], source);
    EXPECT_FALSE(where.contains("value"));
  }
  EXPECT_NE(shot["status"].get<std::string>().find(" - E "), std::string::npos) << shot["status"];
  EXPECT_EQ(shot["values"]["rows"][0][4], where["east"]);
}

INSTANTIATE_TEST_SUITE_P(Imports, MapPlace,
                         ::testing::Values(PlaceCase{"Whole", {}, {}},
                                           PlaceCase{"Window", PixelWindow{5, 4, 30, 24}, {}},
                                           PlaceCase{"Range", {}, ValueRange{0.0, 510.0}}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(MapPlace, ATransectMeasuresItsPointsAlongTheMap) {
  WriteRaster(session.dir() / "src.tif", {kWidth, kLines}, Linear);
  ASSERT_TRUE(Import({.source = "src.tif", .name = "SCENE", .noScale = true})) << error;
  // The 40 x 30 image at (304, 145): its start corners (317, 155) and (327, 162) ten
  // points apart.
  ASSERT_EQ(
      session.Run(LoadAndDisplay("SCENE") + std::string(kTransectItem) + "<Space><Enter><Shot s>"),
      3)
      << session.Errors();
  const json values = json::parse(session.ReadFile("s.json"))["values"];
  ASSERT_EQ(values["columns"],
            json::array({"transect", "point", "x", "y", "grey", "east", "north", "distance"}))
      << values.dump();
  ASSERT_EQ(values["rows"].size(), 10u);
  const json& first = values["rows"][0];
  for (const json& row : values["rows"]) {
    const int x = row[2];
    const int y = row[3];
    EXPECT_EQ(row[4], Linear(1, x - 1, y - 1));
    EXPECT_NEAR(row[5].get<double>(), kUtmGrid[0] + (x - 0.5) * kUtmGrid[1], kMetre);
    EXPECT_NEAR(row[6].get<double>(), kUtmGrid[3] + (y - 0.5) * kUtmGrid[5], kMetre);
    const double across = (x - first[2].get<int>()) * kUtmGrid[1];
    const double down = (y - first[3].get<int>()) * kUtmGrid[5];
    EXPECT_NEAR(row[7].get<double>(), std::hypot(across, down), kMetre);
  }
}

}  // namespace
}  // namespace bandscope::testing
