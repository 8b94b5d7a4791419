// Rasters written and read back through GDAL for the import and export tests.
#pragma once

#include <gdal_priv.h>
#include <gtest/gtest.h>
#include <ogr_spatialref.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "interop/gdal_dataset.h"

namespace bandscope::testing {

// A UTM zone 33 north grid of 30 m pixels.
inline constexpr std::array<double, 6> kUtmGrid = {500000.0, 30.0, 0.0, 4200000.0, 0.0, -30.0};
// The EPSG number of WGS 84 / UTM zone 33 north, the system the metres of kUtmGrid are counted in.
inline constexpr int kUtmZone33North = 32633;

// The tests fill this by position, {40, 20} being width and height with the rest by default, so a
// new field belongs at the end.
struct RasterSpec {
  int width = 0;
  int height = 0;
  GDALDataType type = GDT_Byte;
  int bands = 1;
  // Set to nullopt, it leaves the raster without a coordinate system as well as without a
  // geotransform.
  std::optional<std::array<double, 6>> geoTransform = kUtmGrid;
  std::optional<double> noData;
};

// Writes a GeoTIFF (or, for a .png path, a PNG through a copy) whose band b pixel
// (x, y) is value(b, x, y), b 1-based.
template <typename ValueFn>
void WriteRaster(const std::filesystem::path& path, const RasterSpec& layout, ValueFn value) {
  // The driver lookups below find registered drivers only, so this has to come first.
  InitGdal();
  // GDAL's PNG driver can copy a finished dataset but not create one to be filled, so both formats
  // start from a raster in memory.
  GDALDriver* memory = GetGDALDriverManager()->GetDriverByName("MEM");
  DatasetPtr dataset(
      memory->Create("", layout.width, layout.height, layout.bands, layout.type, nullptr));
  std::vector<double> row(static_cast<std::size_t>(layout.width));
  for (int b = 1; b <= layout.bands; ++b) {
    GDALRasterBand* band = dataset->GetRasterBand(b);
    if (layout.noData) band->SetNoDataValue(*layout.noData);
    for (int y = 0; y < layout.height; ++y) {
      for (int x = 0; x < layout.width; ++x) row[static_cast<std::size_t>(x)] = value(b, x, y);
      // The row is handed over as doubles whatever the band's type; GDAL converts, rounding and
      // clamping for integer types.
      EXPECT_EQ(band->RasterIO(GF_Write, 0, y, layout.width, 1, row.data(), layout.width, 1,
                               GDT_Float64, 0, 0, nullptr),
                CE_None);
    }
  }
  if (layout.geoTransform) {
    std::array<double, 6> gt = *layout.geoTransform;
    dataset->SetGeoTransform(gt.data());
    OGRSpatialReference srs;
    srs.importFromEPSG(kUtmZone33North);
    dataset->SetSpatialRef(&srs);
  }
  // The match is case-sensitive: a path ending in .PNG gets a GeoTIFF.
  const bool png = path.extension() == ".png";
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(png ? "PNG" : "GTiff");
  // The owner of the copy is a temporary that ends with this statement, so the file is closed
  // before a caller reads it back. FALSE turns off strict copying: a driver may drop what its
  // format cannot hold.
  DatasetPtr(driver->CreateCopy(path.c_str(), dataset.get(), FALSE, nullptr, nullptr, nullptr));
}

// The defaults double as the answer for a file that did not open: a width of 0 and no bands.
struct RasterContents {
  int width = 0;
  int height = 0;
  int bands = 0;
  // Pixel (x, y) of band b is values[b - 1][y * width + x]: in a raster 40 wide, (3, 2) is element
  // 83.
  std::vector<std::vector<double>> values;  // per band, row after row
  std::optional<std::array<double, 6>> geoTransform;
  std::string projection;
  // Offset and scale are those of band 1 and are not applied to values, which are the numbers as
  // stored.
  double offset = 0.0;
  double scale = 1.0;
  std::optional<double> noData;  // of band 1
};

inline RasterContents ReadRaster(const std::filesystem::path& path) {
  std::string error;
  DatasetPtr dataset = OpenRaster(path.string(), error);
  RasterContents contents;
  if (!dataset) return contents;
  contents.width = dataset->GetRasterXSize();
  contents.height = dataset->GetRasterYSize();
  contents.bands = dataset->GetRasterCount();
  for (int b = 1; b <= contents.bands; ++b) {
    // Both factors are widened before the product, which could otherwise overflow int.
    std::vector<double> values(static_cast<std::size_t>(contents.width) *
                               static_cast<std::size_t>(contents.height));
    EXPECT_EQ(dataset->GetRasterBand(b)->RasterIO(GF_Read, 0, 0, contents.width, contents.height,
                                                  values.data(), contents.width, contents.height,
                                                  GDT_Float64, 0, 0, nullptr),
              CE_None);
    contents.values.push_back(std::move(values));
  }
  std::array<double, 6> gt{};
  // GDAL reports failure for a raster without a geotransform yet still fills in a default one, so
  // the result decides, not the numbers.
  if (dataset->GetGeoTransform(gt.data()) == CE_None) contents.geoTransform = gt;
  const char* wkt = dataset->GetProjectionRef();
  contents.projection = wkt != nullptr ? wkt : "";
  contents.offset = dataset->GetRasterBand(1)->GetOffset();
  contents.scale = dataset->GetRasterBand(1)->GetScale();
  // GetNoDataValue returns a number even for a band that has none; only the flag tells the two
  // apart.
  int hasNoData = 0;
  const double noData = dataset->GetRasterBand(1)->GetNoDataValue(&hasNoData);
  if (hasNoData != 0) contents.noData = noData;
  return contents;
}

// The EPSG code of a WKT coordinate system, 0 when it has none.
inline int EpsgOf(const std::string& wkt) {
  OGRSpatialReference srs;
  if (wkt.empty() || srs.importFromWkt(wkt.c_str()) != OGRERR_NONE) return 0;
  // Adds the code to a recognised system whose WKT carries none. Its result can be ignored, since
  // the null check below covers a system left unidentified.
  srs.AutoIdentifyEPSG();
  // A null key asks for the code of the whole system, not that of its datum or ellipsoid.
  const char* code = srs.GetAuthorityCode(nullptr);
  return code != nullptr ? std::stoi(code) : 0;
}

}  // namespace bandscope::testing
